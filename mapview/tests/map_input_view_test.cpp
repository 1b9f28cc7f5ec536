/*
 * Checks how the map input view answers mouse handlers, scrolling, icon set requests, centring and
 * painting under another window. Each test reads a blank map, creates a window on it and calls the
 * view's handlers directly, without a message loop. Where the order of callbacks matters, an
 * EventLog turns each callback into a short string, and the test compares the whole list, so an
 * extra or missing event fails as surely as a wrong one.
 */
#include "mapview/map_input_view.h"

#include <gtest/gtest.h>

#include "mapview/tests/map_fixture.h"

using namespace mapview_testing;
using platform::gdi::Point;
using platform::gdi::Rgb;

namespace {

// The callbacks carry no arguments, so the methods ask the view for its state while the callback
// runs. An entry therefore shows the hex or scroll position the view held at that moment, not the
// one it ended with.
struct EventLog {
    std::vector<std::string> events;
    // Must be set before a callback that reads it can run; Install does so, or a test sets it by
    // hand.
    CMapInputView* view = nullptr;
    void Press() { events.push_back("press " + Hex(view->GetHotSpot())); }
    void Double() { events.push_back("double"); }
    void Right() { events.push_back("right " + Hex(view->GetHoverHex())); }
    void Alt() { events.push_back("alt " + Hex(view->GetHoverHex())); }
    void Release() { events.push_back("release " + Hex(view->GetHoverHex())); }
    void Hover() { events.push_back("hover " + Hex(view->GetHoverHex())); }
    void Target() { events.push_back("target " + Hex(view->GetTargetHex())); }
    void Scrolled() { events.push_back(std::to_string(view->HorzPos()) + "," + std::to_string(view->VertPos())); }
    static std::string Hex(HexPos h) { return std::to_string(h.column) + "," + std::to_string(h.row); }
    void Install(CMapInputView& v) {
        view = &v;
        using CB = CMemberCallback<EventLog, void()>;
        v.SetCallback(CMapInputView::kLeftPress, std::make_unique<CB>(this, &EventLog::Press));
        v.SetCallback(CMapInputView::kDoubleClick, std::make_unique<CB>(this, &EventLog::Double));
        v.SetCallback(CMapInputView::kRightPress, std::make_unique<CB>(this, &EventLog::Right));
        v.SetCallback(CMapInputView::kRightPressAlt, std::make_unique<CB>(this, &EventLog::Alt));
        v.SetCallback(CMapInputView::kLeftReleaseElsewhere, std::make_unique<CB>(this, &EventLog::Release));
        v.SetCallback(CMapInputView::kHover, std::make_unique<CB>(this, &EventLog::Hover));
        v.SetCallback(CMapInputView::kTargetChange, std::make_unique<CB>(this, &EventLog::Target));
    }
};

class MapInput : public ::testing::Test {
protected:
    void SetUp() override { mapview::ResetDrawingMessages(); }
    platform::testing::ScopedTempDir dir_{true};
    mapview::RecordedDrawingMessages messages_;
    CHexMap map_;
};

// Client points of hex centres in 2D Normal (no scrolling).
constexpr Point kHex00{26, 45}, kHex21{78, 75}, kHex31{104, 60};

}  // namespace

TEST_F(MapInput, CallbackOrder) {
    ReadMap(map_, {Rows(10, 10)});
    EventLog log;
    {
        // The inner block destroys the view before the log that its callbacks point to.
        CreatedView<CMapInputView> v(200, 200, &map_);
        log.Install(v.view);
        v.view.OnLButtonDown(kMkLButton, kHex21);  // moves the hot spot, then reports
        v.view.OnLButtonUp(0, kHex21);             // on the hot spot: nothing
        v.view.OnLButtonDblClk(kMkLButton, kHex21);
        v.view.OnLButtonUp(0, kHex21);
        v.view.OnRButtonDown(kMkRButton | kMkAlt, kHex31);
        v.view.OnRButtonDown(kMkRButton, kHex00);
        v.view.OnLButtonDown(kMkLButton, kHex21);
        v.view.OnLButtonUp(0, kHex31);  // released on another hex
        // The release before this one used up the press, so this one is silent although it lies
        // off the hot spot (2, 1).
        v.view.OnLButtonUp(0, kHex00);  // no press before it
        // The hover switch is still off, so the move logs nothing. Once it is on, an event comes
        // only when the pointer enters another hex.
        v.view.OnMouseMove(0, kHex31);
        v.view.hoverSwitch = true;
        v.view.OnMouseMove(0, {kHex31.x + 2, kHex31.y + 1});  // the same hex
        v.view.OnMouseMove(0, kHex00);
        v.view.OnMouseMove(0, kHex21);  // 2D: no target tracking
        v.view.ToggleTargetTracking();
        // Tracking is now on but the mode is still 2D, so this move gives a hover and no target.
        v.view.OnMouseMove(0, kHex31);
        EXPECT_EQ(log.events, (std::vector<std::string>{"press 2,1", "double", "alt 3,1", "right 0,0", "press 2,1",
                                                        "release 3,1", "hover 0,0", "hover 2,1", "hover 3,1"}));
        // In 3D with tracking on, the target follows the hexes.
        v.view.SetViewMode(kView3DNormal);
        log.events.clear();
        v.view.OnMouseMove(0, {150, 200});
        v.view.OnMouseMove(0, {152, 201});
        // Both points lie in one hex, so two moves give one pair of events, hover before target.
        EXPECT_EQ(log.events, (std::vector<std::string>{"hover " + EventLog::Hex(v.view.GetHoverHex()),
                                                        "target " + EventLog::Hex(v.view.GetHoverHex())}));
    }
}

TEST_F(MapInput, PressOnTheHotSpotRedrawsNothing) {
    ReadMap(map_, {Rows(10, 10)});
    CreatedView<CMapInputView> v(200, 200, &map_);
    EventLog log;
    log.Install(v.view);
    // The hot spot starts on (0, 0), so this press moves nothing, yet the callback still runs.
    v.view.OnLButtonDown(kMkLButton, kHex00);
    EXPECT_EQ(log.events, (std::vector<std::string>{"press 0,0"}));
    EXPECT_TRUE(v.recorder.repaints.empty());
    v.view.OnLButtonDown(kMkLButton, kHex21);
    EXPECT_EQ(v.recorder.repaints.size(), 2u);  // old and new hex
}

TEST_F(MapInput, SmoothScrollStepsColumnsThenRows) {
    ReadMap(map_, {Rows(20, 20)});
    CreatedView<CMapInputView> v(200, 200, &map_);  // visible 6 x 4
    EventLog log;
    // Only the scroll listener is wanted here, so the view is set without Install.
    log.view = &v.view;
    v.view.SetScrollListener(std::make_unique<CMemberCallback<EventLog, void()>>(&log, &EventLog::Scrolled));
    // The hex is put half a view from the top left: 8 - 6 / 2 = 5 and 4 - 4 / 2 = 2. Every step
    // notifies the listener, giving five column steps and then two row steps.
    v.view.ScrollToHex(8, 4, true);  // to (5, 2)
    EXPECT_EQ(log.events, (std::vector<std::string>{"1,0", "2,0", "3,0", "4,0", "5,0", "5,1", "5,2"}));
    log.events.clear();
    v.view.ScrollToHex(30, 30, true);  // beyond the map: clamped to the ranges
    // The last positions are 20 - 6 = 14 columns and 20 - 4 = 16 rows. From (5, 2) that takes 9
    // column steps and 14 row steps.
    EXPECT_EQ(log.events.back(), "14,16");
    EXPECT_EQ(log.events.size(), 9u + 14u);
    log.events.clear();
    v.view.smoothScroll = false;
    v.view.ScrollToHex(0, 0, true);
    // Without smooth scrolling the view jumps at once and notifies a single time.
    EXPECT_EQ(log.events, (std::vector<std::string>{"0,0"}));
    // The quarter rule: a hex near the right edge ends a quarter from it.
    int h, vv;
    v.view.KeepHexInView(6, 2, h, vv);
    // From position 0 the view shows columns 0 to 5, so column 6 is just outside. Integer division
    // makes 3 * 6 / 4 equal 4, so the new position is 2; row 2 is already in view and the vertical
    // position stays 0.
    EXPECT_EQ((std::pair{h, vv}), (std::pair{6 - 3 * 6 / 4, 0}));
    v.view.KeepHexInView(2, 2, h, vv);
    EXPECT_EQ((std::pair{h, vv}), (std::pair{0, 0}));
    // The log is declared after the view and is destroyed first, so the listener pointing to it is
    // dropped here.
    v.view.SetScrollListener(nullptr);
}

TEST_F(MapInput, IconSetsComeFromTwoToTwentyTwoAndAreTriedOnce) {
    WriteSheet(dir_, "icons1d.bmp", 384, 960, Rgb(9, 9, 9));
    WriteSheet(dir_, "icons2d05.bmp", 384, 960, Rgb(9, 9, 9));
    ReadMap(map_, {Rows(4, 4)});
    CreatedView<CMapInputView> v(200, 200, &map_);
    // Numbers outside 2 to 22 fall back to the standard sheet and must not cause a load.
    for (int n : {-1, 0, 1, 23, 99}) {
        EXPECT_EQ(v.view.GetIconSet(n), v.view.GetIconSheet()) << n;
        EXPECT_EQ(v.view.GetIconSheetBitmap(n), g_iconSheet2d);
    }
    EXPECT_TRUE(v.recorder.loads.empty());
    EXPECT_NE(v.view.GetIconSet(5), nullptr);
    EXPECT_NE(v.view.GetIconSheetBitmap(5), nullptr);
    EXPECT_EQ(v.view.GetIconSet(6), nullptr);
    EXPECT_EQ(v.view.GetIconSet(6), nullptr);
    // Set 5 has a file and set 6 has none, yet both leave the same six names. The second request
    // for set 6 adds no further round, so a failed set is remembered as well.
    EXPECT_EQ(v.recorder.loads, (std::vector<std::string>{"icons2d05.bmp", "icons2d05.bmp", "icons1d05.bmp",
                                                          "bases3d05.bmp", "bases4d05.bmp", "bases5d05.bmp",
                                                          "icons2d06.bmp", "icons2d06.bmp", "icons1d06.bmp",
                                                          "bases3d06.bmp", "bases4d06.bmp", "bases5d06.bmp"}));
    v.view.SetViewMode(kView2DZoomOut);
    // This mode takes its icons from icons1d, which is why that sheet was written above.
    EXPECT_NE(v.view.GetIconSheet(), nullptr);
    EXPECT_EQ(v.view.IconSheetName(7), "icons1d07");
    EXPECT_EQ(v.view.IconSheetName(1), "icons1d");
}

TEST_F(MapInput, CentringOnAPointSetsTheHotSpot) {
    ReadMap(map_, {Rows(20, 20)});
    CreatedView<CMapInputView> v(200, 200, &map_);
    v.view.ToggleRotation(0, 0);
    const Point p{v.view.GetHexCentreX(10, 10), v.view.GetHexCentreY(10, 10)};
    // The map is turned, so display hex (10, 10) of a 20 x 20 map is map hex 19 - 10 = 9 each way.
    // The call returns the map hex, while the hot spot stays in display coordinates.
    EXPECT_EQ(v.view.JumpToMapPoint(p), (HexPos{9, 9}));  // display (10, 10)
    EXPECT_EQ(v.view.GetHotSpot(), (HexPos{10, 10}));
}

TEST_F(MapInput, PaintMapUnderShowsGreyBeyondTheView) {
    ReadMap(map_, {Rows(4, 4)});
    CreatedView<CMapInputView> v(100, 100, &map_);
    {
        CSurfaceDC dc(&v.view);
        // Blue replaces the drawn map, so blue found in the panel can only have come from the
        // view's surface.
        dc.FillRect({0, 0, 100, 100}, platform::gdi::Brush::Solid(Rgb(0, 0, 255)));
    }
    CDirectDrawWindow panel(100, 100);
    ASSERT_TRUE(panel.Create(nullptr, QRect(50, 50, 100, 100)));
    const Point mine = v.view.ClientOriginOnScreen(), theirs = panel.ClientOriginOnScreen();
    v.view.PaintMapUnder(&panel);
    const auto& back = panel.BackSurface()->Pixels();
    // Going through screen coordinates takes the real client origins into account. With origins at
    // 0 and 50, for example, the column would be 0 + 99 - 50 = 49.
    const int inside = mine.x + 99 - theirs.x;  // the view's last column, seen in the panel
    ASSERT_GT(inside, 0);
    EXPECT_EQ(back.GetPixel(inside, 0), Rgb(0, 0, 255));
    // One pixel further right the view has ended, and the panel gets grey instead.
    EXPECT_EQ(back.GetPixel(inside + 1, 0), Rgb(128, 128, 128));
}
