#pragma once
// The front end's one window: full screen, black around the centred
// 640 x 480 picture, with the screen-switch timer.
#include <QImage>
#include <QWidget>

#include "platform/ui/id_timers.h"

namespace frontend {

class FrontEndWindow : public QWidget {
public:
    FrontEndWindow();
    ~FrontEndWindow() override;
    const QImage& Frame() const { return frame_; }
    void StartScreenTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    platform::ui::IdTimers timers_;
    QImage frame_;
    bool shown_ = false;
};

// Creates, shows and stores the window in g_mainWindow, with its icon,
// cursor and timer; false when it cannot be created.
bool CreateMainWindow();

}  // namespace frontend
