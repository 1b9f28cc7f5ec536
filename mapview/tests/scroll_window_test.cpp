/*
 * Exercises the scroll window's position arithmetic, scroll requests, edge scrolling, cursor
 * choice and mouse delivery with no map behind it. One subclass replaces the drawing hooks with
 * recorders and supplies the cursor, screen and minimised state, so a test sets those inputs,
 * makes a request and compares the ordered strings it left behind. Positions count columns and
 * rows, while the recorded distances are pixels. A second subclass writes down the mouse handlers
 * in the same way, fed by Qt events sent straight to the widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "mapview/scroll_window.h"

namespace {

// Records what the scroll window asks of the layers above, and answers its
// questions about the screen and the cursor.
class RecordingScroll : public CScrollWindow {
public:
    RecordingScroll() { resize(200, 100); }
    void ScrollImageX(int dx) override { calls.push_back("imageX " + std::to_string(dx)); }
    void ScrollImageY(int dy) override { calls.push_back("imageY " + std::to_string(dy)); }
    void ShowScrolledStripX(int dx) override { calls.push_back("stripX " + std::to_string(dx)); }
    void ShowScrolledStripY(int dy) override { calls.push_back("stripY " + std::to_string(dy)); }
    void Redraw() override { calls.push_back("redraw"); }
    // Notes the size before passing it on, so sizes.back() is the latest size reported and the
    // base class still does its own resize work.
    void OnSize(int type, int cx, int cy) override {
        sizes.push_back({cx, cy});
        CScrollWindow::OnSize(type, cx, cy);
    }

    // The default lies well inside the 1024 x 768 screen, so a timer tick scrolls nothing until a
    // test moves the cursor to an edge.
    QPoint cursorAt{500, 400};
    QSize screen{1024, 768};
    bool minimized = false;
    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> sizes;

protected:
    QPoint CursorScreenPos() const override { return cursorAt; }
    QSize ScreenSize() const override { return screen; }
    bool IsParentMinimized() const override { return minimized; }
};

struct Counter {
    void Count() { ++count; }
    int count = 0;
};

// Columns are 32 pixels wide with positions 0 to 20, rows 15 pixels high with positions 0 to 10.
// The listener counts notifications; the tests expect one for a completed move, however far it
// goes.
struct Fixture {
    Fixture() {
        window.SetHorzStep(32, 20);
        window.SetVertStep(15, 10);
        window.SetScrollListener(std::make_unique<CMemberCallback<Counter, void()>>(&listener, &Counter::Count));
    }
    RecordingScroll window;
    Counter listener;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(ScrollWindow, PositionsAreClampedToTheRange) {
    const struct {
        int range;
        int pos;
        int expected;
    } cases[] = {{10, 4, 4}, {10, 15, 10}, {10, 10, 10}, {10, -3, 0}, {0, 5, 0}, {0, -1, 0}};
    for (const auto& c : cases) {
        // A new window per case keeps the position left by one case from hiding a wrong clamp in
        // the next.
        RecordingScroll w;
        w.SetVertStep(15, c.range);
        w.SetVertPos(c.pos);
        EXPECT_EQ(w.VertPos(), c.expected) << c.range << " " << c.pos;
        w.SetHorzStep(32, c.range);
        w.SetHorzScrollPos(c.pos);
        EXPECT_EQ(w.HorzPos(), c.expected) << c.range << " " << c.pos;
    }
    // A smaller range pulls the position in; a negative one is 0; the page is
    // the client size over the step.
    RecordingScroll w;
    w.SetVertStep(15, 10);
    w.SetVertScrollPos(8);
    // Position 8 no longer fits the new range of 5, so changing the range alone must move it to 5.
    w.SetVertStep(10, 5);
    EXPECT_EQ(w.VertPos(), 5);
    w.SetVertStep(10, -4);
    EXPECT_EQ(w.VertRange(), 0);
    EXPECT_EQ(w.VertPos(), 0);
    // A step of 0 is raised to 1, which keeps the step usable as the divisor of the page size.
    w.SetVertStep(0, 3);
    EXPECT_EQ(w.VertStep(), 1);
    w.SetHorzStep(7, 0);
    EXPECT_EQ(w.HorzPage(), w.ClientWidth() / 7);
}

// The distance is (old - new) times the step: row 5 to 9 gives -4 * 15 = -60, column 3 to 0 gives
// 3 * 32 = 96. The image moves first and the uncovered strip is shown after it. A change on both
// axes is one redraw instead of two scrolls.
TEST(ScrollWindow, OneStepScrollsByPixelsAndJumpsRepaintOnce) {
    const struct {
        int column;
        int row;
        Calls calls;
        int listened;
    } cases[] = {
        {3, 5, {}, 0},                                    // where it is: nothing
        {3, 6, {"imageY -15", "stripY -15"}, 1},          // one row down
        {3, 4, {"imageY 15", "stripY 15"}, 1},            // one row up
        {4, 5, {"imageX -32", "stripX -32"}, 1},          // one column right
        {3, 9, {"imageY -60", "stripY -60"}, 1},          // same column, further
        {0, 5, {"imageX 96", "stripX 96"}, 1},            // same row, further
        {7, 8, {"redraw"}, 1},                            // both: one repaint
        {99, 99, {"redraw"}, 1},                          // cut to the ranges
    };
    for (const auto& c : cases) {
        Fixture f;
        // These setters place the window silently: the first case expects no recorded calls and a
        // count of 0 after them.
        f.window.SetHorzScrollPos(3);
        f.window.SetVertScrollPos(5);
        f.window.ScrollTo(c.column, c.row);
        EXPECT_EQ(f.window.calls, c.calls) << c.column << "," << c.row;
        EXPECT_EQ(f.listener.count, c.listened) << c.column << "," << c.row;
    }
    Fixture f;
    f.window.ScrollTo(99, 99);
    EXPECT_EQ(f.window.HorzPos(), 20);
    EXPECT_EQ(f.window.VertPos(), 10);
}

// Each request starts from row 5. EndScroll leaves the position alone even though it carries a
// thumb value of 9.
TEST(ScrollWindow, ScrollBarRequestsMoveThePosition) {
    const struct {
        ScrollCode code;
        int thumb;
        int expected;
    } cases[] = {
        {ScrollCode::LineUp, 0, 4},        {ScrollCode::LineDown, 0, 6},     {ScrollCode::PageUp, 0, 0},
        {ScrollCode::ThumbPosition, 7, 7}, {ScrollCode::ThumbTrack, 8, 8},   {ScrollCode::Top, 0, 0},
        {ScrollCode::Bottom, 0, 10},       {ScrollCode::EndScroll, 9, 5},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.window.SetVertScrollPos(5);
        f.window.OnVScroll(c.code, c.thumb);
        EXPECT_EQ(f.window.VertPos(), c.expected) << static_cast<int>(c.code);
    }
    // PageDown stands apart because its distance depends on the client height. A range of 50
    // leaves room for a whole page from row 0, so the result equals the page without being
    // clamped.
    Fixture f;
    f.window.SetVertStep(10, 50);
    ASSERT_GT(f.window.VertPage(), 1);
    f.window.OnVScroll(ScrollCode::PageDown, 0);
    EXPECT_EQ(f.window.VertPos(), f.window.VertPage());
    EXPECT_TRUE(f.window.IsThumbTracking());
}

// Only the outermost pixel counts as an edge: 0 on the left and top, 1023 and 767 on the right and
// bottom, while (1, 1) does nothing. One tick scrolls along one axis at most, so in a corner the
// earlier direction wins, as at (0, 767), where left beats down.
TEST(ScrollWindow, EdgeScrollGoesLeftUpRightDownInThatOrder) {
    const struct {
        QPoint cursor;
        Calls calls;
    } cases[] = {
        {{0, 0}, {"imageX 32", "stripX 32"}},        // top-left corner: left only
        {{0, 767}, {"imageX 32", "stripX 32"}},
        {{500, 0}, {"imageY 15", "stripY 15"}},
        {{1023, 0}, {"imageY 15", "stripY 15"}},     // top-right corner: up
        {{1023, 767}, {"imageX -32", "stripX -32"}},  // bottom-right corner: right
        {{500, 767}, {"imageY -15", "stripY -15"}},
        {{500, 400}, {}},
        {{1, 1}, {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Position 5 leaves room to scroll in both directions on both axes, so an empty record
        // cannot come from a range limit.
        f.window.SetHorzScrollPos(5);
        f.window.SetVertScrollPos(5);
        f.window.SetAutoScroll(true);
        f.window.cursorAt = c.cursor;
        f.window.OnTimer(1);
        EXPECT_EQ(f.window.calls, c.calls) << c.cursor.x() << "," << c.cursor.y();
    }
    // The cursor stays in the left edge throughout, so each tick would scroll if its one blocking
    // condition were lifted: auto-scroll off, a timer other than 1, then a minimised parent.
    Fixture f;
    f.window.SetHorzScrollPos(5);
    f.window.cursorAt = {0, 0};
    f.window.OnTimer(1);  // auto-scroll off
    f.window.SetAutoScroll(true);
    f.window.OnTimer(0);  // another timer
    f.window.minimized = true;
    f.window.OnTimer(1);
    EXPECT_TRUE(f.window.calls.empty());
}

TEST(ScrollWindow, AutoScrollHidesTheBarsAndRunsTimerOne) {
    Fixture f;
    f.window.Create(nullptr, QRect(0, 0, 200, 100));
    const QList<QScrollBar*> bars = f.window.findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_TRUE(bars[0]->isVisible() && bars[1]->isVisible());
    // A visible vertical bar takes its width out of the client area; hiding it below must give the
    // full 200 x 100 back and report that size through OnSize.
    EXPECT_LT(f.window.ClientWidth(), 200);
    f.window.SetAutoScroll(true);
    EXPECT_TRUE(f.window.IsTimerRunning(1));
    EXPECT_FALSE(bars[0]->isVisible() || bars[1]->isVisible());
    EXPECT_EQ(f.window.GetClientRect(), (platform::gdi::Rect{0, 0, 200, 100}));
    EXPECT_EQ(f.window.sizes.back(), (std::pair<int, int>{200, 100}));
    f.window.SetAutoScroll(false);
    EXPECT_FALSE(f.window.IsTimerRunning(1));
    EXPECT_TRUE(bars[0]->isVisible());
    // The bar's own steps arrive as scroll requests.
    QScrollBar* vertical = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
    // The bar is picked by orientation because the order of the children is not relied on. A count
    // of 1 shows that writing the new value back to the bar does not start a second scroll.
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.window.VertPos(), 1);
    EXPECT_EQ(vertical->value(), 1);
    EXPECT_EQ(f.listener.count, 1);
}

TEST(ScrollWindow, CursorModesSwitchTheCursorShown) {
    RecordingScroll w;
    w.SetCursorMode(1);
    EXPECT_FALSE(w.testAttribute(Qt::WA_SetCursor));  // no cursor loaded yet
    w.SetModeCursor(0, QCursor(Qt::CrossCursor));
    // Mode 1 is already current, so loading its cursor shows it at once; the cursor loaded for
    // mode 0 waits until that mode is chosen.
    w.SetModeCursor(1, QCursor(Qt::SizeAllCursor));
    EXPECT_EQ(w.cursor().shape(), Qt::SizeAllCursor);
    w.SetCursorMode(0);
    EXPECT_EQ(w.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(w.CursorMode(), 0);
}

namespace {

class MouseRecorder : public CScrollWindow {
public:
    MouseRecorder() { resize(200, 100); }
    // Writes "name keys x,y", so one string comparison checks the handler, the key flags and the
    // point together.
    void Record(const char* what, unsigned keys, platform::gdi::Point p) {
        calls.push_back(std::string(what) + " " + std::to_string(keys) + " " + std::to_string(p.x) + "," +
                        std::to_string(p.y));
    }
    void OnLButtonDown(unsigned k, platform::gdi::Point p) override { Record("ldown", k, p); }
    void OnLButtonUp(unsigned k, platform::gdi::Point p) override { Record("lup", k, p); }
    void OnLButtonDblClk(unsigned k, platform::gdi::Point p) override { Record("ldbl", k, p); }
    void OnRButtonDown(unsigned k, platform::gdi::Point p) override { Record("rdown", k, p); }
    void OnRButtonUp(unsigned k, platform::gdi::Point p) override { Record("rup", k, p); }
    void OnMouseMove(unsigned k, platform::gdi::Point p) override { Record("move", k, p); }
    std::vector<std::string> calls;
};

// Delivers the event synchronously, so the handler has run on return. The buttons argument is the
// state after the event, which is why the releases pass NoButton.
void Send(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, buttons, mods);
    QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(ScrollWindow, MouseMessagesArriveInTheWindowsOrderWithTheirKeys) {
    MouseRecorder w;
    // Qt drops moves with no button held for a widget without mouse tracking, so the first
    // expected entry depends on this.
    EXPECT_TRUE(w.hasMouseTracking());
    const QPoint at(30, 40);
    Send(w, QEvent::MouseMove, QPoint(5, 6), Qt::NoButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    Send(w, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
    // Key flags add up: left 1 + Shift 4 = 5, right 2 + Alt 32 = 34, Control alone 8. A double
    // click takes the place of the second press, and a release still follows it.
    EXPECT_EQ(w.calls, (Calls{"move 0 5,6", "ldown 5 30,40", "lup 0 30,40", "ldbl 1 30,40", "lup 0 30,40",
                              "rdown 34 30,40", "rup 8 30,40"}));
}
