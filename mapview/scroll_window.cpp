/*
 * Turns scroll requests from bars, callers and a screen-edge timer into positions counted in whole
 * steps on two axes. A request passes through OnVScroll or OnHScroll, is clamped, and moves the
 * image and the screen pixels together before the uncovered strip is shown; a jump on both axes
 * redraws everything instead. The axis structs hold the true state, and the Qt bars mirror it with
 * their signals blocked. The invalid region collects what still has to be painted until
 * UpdateWindow forces it out. A change in bar visibility alters the client area and is reported
 * through OnSize.
 */
#include "mapview/scroll_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

using platform::gdi::Rect;

namespace {

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// The bars are child widgets, so Qt deletes them with the window; they stay hidden until a step
// call gives them a range.
CScrollWindow::CScrollWindow(QWidget* parent) : QWidget(parent) {
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {vbar_, hbar_}) {
        bar->setCursor(Qt::ArrowCursor);
        bar->setRange(0, 0);
        bar->hide();
    }
    // actionTriggered reports what the user does to a bar, while a setValue from our side emits no
    // such signal, so a position we set is not taken for a new request.
    connect(vbar_, &QScrollBar::actionTriggered, this, [this](int action) { BarAction(true, action); });
    connect(hbar_, &QScrollBar::actionTriggered, this, [this](int action) { BarAction(false, action); });
    // Qt then leaves the background unerased before a paint, so whoever paints has to cover the
    // whole region.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CScrollWindow::~CScrollWindow() = default;

// The geometry is set before OnCreate so that an override can already measure the client area.
// show comes last, since setParent hides a widget and a failed OnCreate has to leave it hidden.
bool CScrollWindow::Create(QWidget* parent, const QRect& rect) {
    if (parent != parentWidget()) setParent(parent);
    setGeometry(rect);
    if (OnCreate() == -1) return false;
    show();
    return true;
}

int CScrollWindow::OnCreate() {
    SyncBars();
    return 0;
}

void CScrollWindow::OnSize(int, int, int) {}

// ---- steps and positions ---------------------------------------------------------

namespace {

int ClampPos(int pos, int range) {
    if (std::min(pos, range) <= 0) return 0;
    return pos >= range ? range : pos;
}

}  // namespace

// Cutting the position neither scrolls nor calls the listener, so showing the new state is left to
// the caller. The page is rounded down: a client of 500 pixels with a step of 36 gives 13 steps.
void CScrollWindow::SetAxisStep(ScrollAxis& axis, int step, int range, int client, bool vertical) {
    axis.step = std::max(1, step);
    axis.range = std::max(0, range);
    if (axis.pos > axis.range) axis.pos = axis.range;
    axis.page = client / axis.step;
    // With auto-scroll on the bars are hidden and their ranges may go stale; SetAutoScroll(false)
    // brings them up to date through SyncBars.
    if (!autoScroll_) SetBarRange(vertical);
}

void CScrollWindow::SetHorzStep(int step, int range) { SetAxisStep(horz_, step, range, ClientWidth(), false); }
void CScrollWindow::SetVertStep(int step, int range) { SetAxisStep(vert_, step, range, ClientHeight(), true); }

// The order matters: the position is stored first so that the hooks see the new scroll offset, the
// image moves before the screen pixels, and the strip is shown after ScrollWindow has marked it
// invalid. An unchanged position returns early, with no drawing and no call to the listener.
void CScrollWindow::SetAxisPos(int pos, bool vertical) {
    ScrollAxis& axis = vertical ? vert_ : horz_;
    pos = ClampPos(pos, axis.range);
    if (pos == axis.pos) return;
    // Positive when the position falls, since the picture then moves right or down: with step 36,
    // going from 4 to 6 gives -72, a move of 72 pixels up or left.
    const int d = axis.step * (axis.pos - pos);
    axis.pos = pos;
    if (vertical) {
        ScrollImageY(d);
        ScrollWindow(0, d);
        ShowScrolledStripY(d);
    } else {
        ScrollImageX(d);
        ScrollWindow(d, 0);
        ShowScrolledStripX(d);
    }
    NotifyListener();
    SetBarThumb(vertical);
}

void CScrollWindow::SetVertPos(int pos) { SetAxisPos(pos, true); }
void CScrollWindow::SetHorzPos(int pos) { SetAxisPos(pos, false); }

void CScrollWindow::SetHorzScrollPos(int pos) {
    horz_.pos = ClampPos(pos, horz_.range);
    SetBarThumb(false);
}

void CScrollWindow::SetVertScrollPos(int pos) {
    vert_.pos = ClampPos(pos, vert_.range);
    SetBarThumb(true);
}

// A move on one axis goes through the scroll handlers, so their overrides see it; a diagonal jump
// bypasses them and sets both positions directly. An unchanged target takes the column branch,
// where SetAxisPos returns early and UpdateWindow paints what was still pending.
void CScrollWindow::ScrollTo(int column, int row) {
    column = std::max(0, std::min(column, horz_.range));
    row = std::max(0, std::min(row, vert_.range));
    if (column == horz_.pos && row == vert_.pos + 1) return LineDown();
    if (column == horz_.pos && row == vert_.pos - 1) return LineUp();
    if (row == vert_.pos && column == horz_.pos + 1) return LineRight();
    if (row == vert_.pos && column == horz_.pos - 1) return LineLeft();
    if (column == horz_.pos) {
        OnVScroll(ScrollCode::ThumbPosition, row);
        UpdateWindow();
        return;
    }
    if (row == vert_.pos) {
        OnHScroll(ScrollCode::ThumbPosition, column);
        UpdateWindow();
        return;
    }
    horz_.pos = column;
    vert_.pos = row;
    SetBarThumb(false);
    SetBarThumb(true);
    Redraw();
    InvalidateRect(nullptr);
    UpdateWindow();
    NotifyListener();
}

void CScrollWindow::LineUp() {
    OnVScroll(ScrollCode::LineUp, 0);
    UpdateWindow();
}
void CScrollWindow::LineDown() {
    OnVScroll(ScrollCode::LineDown, 0);
    UpdateWindow();
}
void CScrollWindow::LineLeft() {
    OnHScroll(ScrollCode::LineUp, 0);
    UpdateWindow();
}
void CScrollWindow::LineRight() {
    OnHScroll(ScrollCode::LineDown, 0);
    UpdateWindow();
}

// The result may lie outside the range, for example -1 for a line up at 0; SetAxisPos clamps it.
// No value means the request moves nothing.
std::optional<int> CScrollWindow::RequestedPos(const ScrollAxis& axis, ScrollCode code, int thumb) const {
    switch (code) {
    case ScrollCode::LineUp: return axis.pos - 1;
    case ScrollCode::LineDown: return axis.pos + 1;
    case ScrollCode::PageUp: return axis.pos - axis.page;
    case ScrollCode::PageDown: return axis.pos + axis.page;
    case ScrollCode::ThumbPosition: return thumb;
    case ScrollCode::ThumbTrack: return thumbTracking_ ? std::optional<int>(thumb) : std::nullopt;
    case ScrollCode::Top: return 0;
    case ScrollCode::Bottom: return axis.range;
    case ScrollCode::EndScroll: return std::nullopt;
    }
    return std::nullopt;
}

void CScrollWindow::OnVScroll(ScrollCode code, int thumb) {
    if (const auto pos = RequestedPos(vert_, code, thumb)) SetVertPos(*pos);
}

void CScrollWindow::OnHScroll(ScrollCode code, int thumb) {
    if (const auto pos = RequestedPos(horz_, code, thumb)) SetHorzPos(*pos);
}

void CScrollWindow::SetAutoScroll(bool on) {
    autoScroll_ = on;
    if (on) {
        SetTimer(1, 50);
    } else {
        KillTimer(1);
        SyncBars();
    }
    // Needed when switching on: it takes the bars away, and the client area that grows by this is
    // reported through OnSize.
    LayoutBars();
}

void CScrollWindow::SetModeCursor(int mode, const QCursor& cursor) {
    if (mode < 0 || mode > 1) return;
    cursors_[mode] = cursor;
    ApplyCursor();
}

void CScrollWindow::SetCursorMode(int mode) {
    if (mode < 0 || mode > 1) return;
    cursorMode_ = mode;
    ApplyCursor();
}

void CScrollWindow::ApplyCursor() {
    if (cursors_[cursorMode_])
        setCursor(*cursors_[cursorMode_]);
    else
        unsetCursor();
}

void CScrollWindow::SetScrollListener(std::unique_ptr<CNotifyCallback> listener) { listener_ = std::move(listener); }

void CScrollWindow::NotifyListener() {
    if (listener_) listener_->Invoke();
}

void CScrollWindow::ScrollImageX(int) {}
void CScrollWindow::ScrollImageY(int) {}
void CScrollWindow::ShowScrolledStripX(int) {}
void CScrollWindow::ShowScrolledStripY(int) {}
void CScrollWindow::Redraw() {}

// ---- edge scroll -----------------------------------------------------------------

void CScrollWindow::OnTimer(int id) {
    if (id != 1 || !autoScroll_ || IsParentMinimized()) return;
    const QSize screen = ScreenSize();
    const QPoint p = CursorScreenPos();
    // The tests form one chain, so a corner scrolls on one axis per tick, the left edge first. At
    // the end of the range the clamped position is unchanged and the tick moves nothing.
    if (p.x() < 1)
        LineLeft();
    else if (p.y() < 1)
        LineUp();
    else if (p.x() >= screen.width() - 1)
        LineRight();
    else if (p.y() >= screen.height() - 1)
        LineDown();
}

// On a screen that starts at x = 1920 a global 1920 becomes 0, so the edge tests work there as on
// the first screen.
QPoint CScrollWindow::CursorScreenPos() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return QCursor::pos() - (s ? s->geometry().topLeft() : QPoint());
}

QSize CScrollWindow::ScreenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

bool CScrollWindow::IsParentMinimized() const {
    const QWidget* top = window();
    return top && top->isMinimized();
}

// ---- scroll bars -------------------------------------------------------------------

void CScrollWindow::BarAction(bool vertical, int action) {
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    ScrollCode code = ScrollCode::EndScroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
    case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
    case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
    case QAbstractSlider::SliderMove: code = ScrollCode::ThumbTrack; break;
    default: return;
    }
    // Qt has already moved the slider position when this signal arrives, so for a drag it holds
    // the requested position; RequestedPos ignores it for the other codes passed here.
    const int thumb = bar->sliderPosition();
    if (vertical)
        OnVScroll(code, thumb);
    else
        OnHScroll(code, thumb);
    // The bar shows our position, not the one it computed itself.
    const QSignalBlocker block(bar);
    // Qt copies the slider position into the value after this signal, so writing ours back here
    // makes the bar settle on the clamped position.
    bar->setSliderPosition(vertical ? vert_.pos : horz_.pos);
}

void CScrollWindow::SyncBars() {
    SetBarRange(false);
    SetBarRange(true);
    SetBarThumb(false);
    SetBarThumb(true);
}

void CScrollWindow::SetBarRange(bool vertical) {
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    const QSignalBlocker block(bar);
    bar->setRange(0, vertical ? vert_.range : horz_.range);
    bar->setPageStep(std::max(1, vertical ? vert_.page : horz_.page));
    LayoutBars();
}

void CScrollWindow::SetBarThumb(bool vertical) {
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    const QSignalBlocker block(bar);
    bar->setValue(vertical ? vert_.pos : horz_.pos);
}

// The client size is stored and laying_ is cleared before OnSize runs, because an override may set
// new steps and so get back here; that inner call lays out afresh, and the chain stops once the
// size no longer changes.
void CScrollWindow::LayoutBars() {
    if (laying_) return;
    laying_ = true;
    // A bar with nothing to scroll is not shown, as the system does.
    const bool showV = !autoScroll_ && vert_.range > 0;
    const bool showH = !autoScroll_ && horz_.range > 0;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int w = width() - (showV ? extent : 0);
    const int h = height() - (showH ? extent : 0);
    vbar_->setVisible(showV);
    hbar_->setVisible(showH);
    if (showV) vbar_->setGeometry(w, 0, extent, h);
    if (showH) hbar_->setGeometry(0, h, w, extent);
    const QSize client(std::max(0, w), std::max(0, h));
    laying_ = false;
    if (client != lastClient_) {
        lastClient_ = client;
        OnSize(0, client.width(), client.height());
    }
}

// ---- window services -------------------------------------------------------------

Rect CScrollWindow::GetClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

// Works from the range, by the same rule as LayoutBars, so the result holds before the bars have
// been laid out. Change both together.
int CScrollWindow::ClientWidth() const {
    const bool showV = !autoScroll_ && vert_.range > 0;
    return std::max(0, width() - (showV ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0));
}

int CScrollWindow::ClientHeight() const {
    const bool showH = !autoScroll_ && horz_.range > 0;
    return std::max(0, height() - (showH ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0));
}

// The part that was still invalid moves along with the pixels it belongs to, and the uncovered
// strip is added. For a client 100 wide, dx = -36 gives a strip from 64 to 100; a distance beyond
// the client is cut to the whole of it.
void CScrollWindow::ScrollWindow(int dx, int dy) {
    const Rect client = GetClientRect();
    if (client.IsEmpty()) return;
    if (isVisible()) scroll(dx, dy, ToQRect(client));
    // What comes into view is invalid until someone shows it.
    Rect strip = client;
    if (dx > 0) strip.right = dx;
    if (dx < 0) strip.left = client.right + dx;
    if (dy > 0) strip.bottom = dy;
    if (dy < 0) strip.top = client.bottom + dy;
    invalid_ = invalid_.translated(dx, dy).intersected(ToQRect(client)) + ToQRect(strip.Intersect(client));
}

void CScrollWindow::InvalidateRect(const Rect* rect) {
    const QRect r = rect ? ToQRect(*rect) : ToQRect(GetClientRect());
    invalid_ += r;
    update(r);
}

void CScrollWindow::ValidateRect(const Rect* rect) {
    if (rect)
        invalid_ -= ToQRect(*rect);
    else
        invalid_ = QRegion();
}

void CScrollWindow::UpdateWindow() {
    if (invalid_.isEmpty()) return;
    // Emptied before repaint, which paints at once, so a nested call during painting does not
    // paint the same region again. For a hidden window the region is dropped, as Qt paints the
    // window in full when it is shown.
    const QRegion r = invalid_;
    invalid_ = QRegion();
    if (isVisible()) repaint(r);
}

void CScrollWindow::SetTimer(int id, int milliseconds) { timers_.Set(id, milliseconds); }

void CScrollWindow::KillTimer(int id) { timers_.Kill(id); }

void CScrollWindow::resizeEvent(QResizeEvent*) {
    lastClient_ = QSize(-1, -1);  // a resize always reaches OnSize
    LayoutBars();
}

void CScrollWindow::paintEvent(QPaintEvent* event) { invalid_ -= event->region(); }

// ---- mouse -----------------------------------------------------------------

namespace {

// Qt's buttons() holds the state after the event, so the button just pressed is included and the
// one just released is not.
unsigned KeysOf(const QMouseEvent* event) {
    unsigned keys = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) keys |= kMkLButton;
    if (buttons & Qt::RightButton) keys |= kMkRButton;
    if (buttons & Qt::MiddleButton) keys |= kMkMButton;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier) keys |= kMkShift;
    if (mods & Qt::ControlModifier) keys |= kMkControl;
    if (mods & Qt::AltModifier) keys |= kMkAlt;
    return keys;
}

platform::gdi::Point PointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

void CScrollWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(KeysOf(event), PointOf(event));
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(KeysOf(event), PointOf(event));
    // Accepted for the middle button too, though it has no handler, so Qt does not pass the press
    // on to the parent.
    event->accept();
}

void CScrollWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(KeysOf(event), PointOf(event));
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(KeysOf(event), PointOf(event));
    event->accept();
}

void CScrollWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not a second press (Qt's default would make it one).
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(KeysOf(event), PointOf(event));
    else if (event->button() == Qt::RightButton)
        OnRButtonDblClk(KeysOf(event), PointOf(event));
    event->accept();
}

void CScrollWindow::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(KeysOf(event), PointOf(event));
    event->accept();
}

void CScrollWindow::OnLButtonDown(unsigned, platform::gdi::Point) {}
void CScrollWindow::OnLButtonUp(unsigned, platform::gdi::Point) {}
void CScrollWindow::OnLButtonDblClk(unsigned, platform::gdi::Point) {}
void CScrollWindow::OnRButtonDown(unsigned, platform::gdi::Point) {}
void CScrollWindow::OnRButtonUp(unsigned, platform::gdi::Point) {}
void CScrollWindow::OnRButtonDblClk(unsigned, platform::gdi::Point) {}
void CScrollWindow::OnMouseMove(unsigned, platform::gdi::Point) {}
