/*
 * Centres windows and shows a small notice that is already painted when the caller goes on with
 * blocking work. ShowNow places the dialog, shows it, and then forces painting and one round of
 * event handling, because no event loop may run for a while.
 */
#include "platform/ui/wait_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/core/codepage.h"

namespace platform::ui {

void CenterDialog(QWidget* window) {
    if (!window) return;
    QWidget* parent = window->parentWidget();
    QRect area;
    if (parent) {
        // The parent may be a widget deep inside a window; the centre is that of its top-level
        // window.
        parent = parent->window();
        area = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    } else {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    }
    QSize size = window->frameGeometry().size();
    // A window not yet shown may not have its final size, so the larger of hint and current size
    // counts.
    if (!window->isVisible()) size = window->sizeHint().expandedTo(window->size());
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

WaitDialog::WaitDialog(QWidget* parent, std::string_view caption, std::string_view text)
    : QDialog(parent), label_(new QLabel(QString::fromStdString(Cp1252ToUtf8(text)), this)) {
    setModal(false);
    setWindowTitle(QString::fromStdString(Cp1252ToUtf8(caption)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(label_);
    adjustSize();
}

void WaitDialog::ShowNow() {
    CenterDialog(this);
    show();
    raise();
    repaint();
    // Once, so that the window system maps and paints it before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString WaitDialog::Text() const { return label_->text(); }

}  // namespace platform::ui
