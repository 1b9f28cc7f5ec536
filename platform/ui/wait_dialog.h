#pragma once
// The wait cursor and the modeless "Please Wait" dialogs shown during long
// work, and the centring every dialog of the programs does when it opens.
#include <QApplication>
#include <QDialog>
#include <string_view>

class QLabel;

namespace platform::ui {

// Centres a window on its parent window, or on the screen when it has none.
void CenterDialog(QWidget* window);

// A modeless dialog with a caption and one line of static text. It is shown
// and painted at once, so that it is seen before long work that does not
// return to the event loop starts.
class WaitDialog : public QDialog {
public:
    // Texts are Windows-1252 bytes.
    WaitDialog(QWidget* parent, std::string_view caption, std::string_view text);
    void ShowNow();
    QString Text() const;

private:
    QLabel* label_;
};

// The wait cursor for as long as the object lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform::ui
