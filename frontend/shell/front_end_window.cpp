/*
 * Translates Qt events into calls to the shell: the timer goes to HandleTimer, the left mouse
 * button to the dispatchers, and a paint to the hooks and then the frame composition. The last
 * composed frame is kept in frame_, so the window can repaint while a handler blocks new ones.
 * CreateMainWindow prepares the origin and g_mainWindow before showing the window; closing it ends
 * the event loop and deletes the window.
 */
#include "frontend/shell/front_end_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "frontend/shell/front_end.h"

namespace frontend {

FrontEndWindow::FrontEndWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), timers_([](int id) {
    if (id == kScreenSwitchTimer) HandleTimer();
}) {
    setWindowTitle("Zendrel");
    setWindowIcon(QIcon(":/IDI_ICON1"));
    QPixmap cursor(":/IDC_CURSOR1");
    if (!cursor.isNull()) setCursor(QCursor(cursor, 0, 0));
    // Qt no longer clears the background, so paintEvent must cover the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

FrontEndWindow::~FrontEndWindow() {
    // The test keeps a window that is destroyed late from clearing the pointer to another one.
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

void FrontEndWindow::StartScreenTimer() { timers_.Set(kScreenSwitchTimer, kScreenSwitchMilliseconds); }

void FrontEndWindow::paintEvent(QPaintEvent*) {
    RunPaintHooks();
    ComposeFrontEndFrame(frame_);  // while a handler runs, the last frame again
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!frame_.isNull()) painter.drawImage(QPoint(g_screenOriginX, g_screenOriginY), frame_);
}

void FrontEndWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) DispatchMouseDown(event->position().x(), event->position().y());
}

void FrontEndWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) DispatchMouseUp(event->position().x(), event->position().y());
}

// The window takes no double clicks: the second press is a press like any other.
void FrontEndWindow::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// A 1366 x 768 window gives the origin (363, 144). A window smaller than the picture gives a
// negative origin and cuts off the picture's edges evenly.
void FrontEndWindow::resizeEvent(QResizeEvent*) {
    g_screenOriginX = width() / 2 - kPictureWidth / 2;
    g_screenOriginY = height() / 2 - kPictureHeight / 2;
    update();
}

void FrontEndWindow::showEvent(QShowEvent*) {
    // Qt can send further show events, for example after the window was hidden.
    if (shown_) return;
    shown_ = true;
    // The intro and the music belong to the first paint; a queued call runs
    // them once the window is up, outside the paint event.
    QTimer::singleShot(0, this, [this] {
        RunPaintHooks();
        update();
    });
}

void FrontEndWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::restoreOverrideCursor();
    // Stops the ticks before the window goes away; with g_mainWindow cleared as well, later
    // repaint or close requests do nothing.
    timers_.KillAll();
    if (g_mainWindow == this) g_mainWindow = nullptr;
    // The window is still handling its own event, so it cannot be deleted directly.
    deleteLater();
    QCoreApplication::exit(0);
}

bool CreateMainWindow() {
    auto* window = new FrontEndWindow();
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, kPictureWidth, kPictureHeight);
    // A first estimate from the free desktop area; resizeEvent corrects it to the real full-screen
    // size.
    g_screenOriginX = area.width() / 2 - kPictureWidth / 2;
    g_screenOriginY = area.height() / 2 - kPictureHeight / 2;
    window->setGeometry(area);
    g_mainWindow = window;
    window->showFullScreen();
    window->activateWindow();
    window->setFocus();
    window->StartScreenTimer();
    return true;
}

}  // namespace frontend
