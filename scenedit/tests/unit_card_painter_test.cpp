#include "scenedit/unit_card_painter.h"

#include <gtest/gtest.h>

#include "gamedata/build_key.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "mapview/drawing_messages.h"
#include "platform/gdi/testing/bmp_builder.h"
#include "platform/gdi/testing/pixel_grid.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/testing/test_application.h"
#include "mapview/mini_map_view.h"
#include "scenedit/info_box.h"
#include "scenedit/mini_map_picture.h"
#include "scenedit/scenario_trailer.h"
#include "scenedit/unit_list_panel.h"
#include "scenedit/tests/demo_folder.h"

#include <set>

namespace gdi = platform::gdi;

using platform::gdi::testing::GridColor;

namespace {

// Card art of 4 x 2 cells of 186 x 182, one colour each; the key colour only
// in the top-left pixel.
std::string CardArt() {
    const char cells[2][4] = {{'r', 'g', 'b', 'y'}, {'c', 'o', 'k', '#'}};
    std::vector<std::string> rows(364, std::string(744, ' '));
    for (int y = 0; y < 364; ++y)
        for (int x = 0; x < 744; ++x) rows[y][x] = cells[y / 182][x / 186];
    rows[0][0] = 'm';
    return BmpBytes(rows);
}

class UnitCardPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::TestApplication();
        mapview::ResetDrawingMessages();
        scenedit_testing::BuildDemo(game_);
        ScenarioTrailer trailer;
        scenario_ = scenedit_testing::ReadDemoScenario("StDenis.scn", trailer);
        window_ = std::make_unique<CDirectDrawWindow>(186, 400);
        ASSERT_TRUE(window_->Create(nullptr, QRect(0, 0, 186, 400)));
    }
    gdi::Color Pixel(int x, int y) const { return window_->BackSurface()->Pixels().GetPixel(x, y); }

    platform::testing::ScopedTempDir game_{true};
    std::unique_ptr<CScenario> scenario_;
    std::unique_ptr<CDirectDrawWindow> window_;  // after the application
};

TEST_F(UnitCardPainterTest, OneCardsBackgroundBarAndMarkSquaresWithoutTextPixels) {
    game_.Write("infobox.bmp", CardArt());
    game_.Write("blankbox0.bmp", BmpBytes(std::vector<std::string>(64, std::string(186, 'y'))));
    CUnitCardPainter painter;
    painter.Load(window_->GetDirectDraw());
    ASSERT_TRUE(painter.IsUsable());
    EXPECT_EQ(painter.Size().width, 186);
    EXPECT_EQ(painter.Size().height, 182);

    painter.DrawBackground(window_.get(), -10);
    EXPECT_EQ(Pixel(100, 399), GridColor('y'));  // tiled to the bottom

    // (9, 4): a German leader over a digging-in gun spotted by the Allies; the
    // gun at 3 of 4 strength points and 100 action points.
    UnitRecord& gun = scenario_->GetStack(9, 4)->At(1)->value;
    gun.strength = 2;
    const int full = gun.type->strength;
    ASSERT_GT(full, 2);
    struct {
        int mode;
        int barEnd;  // first pixel after the bar
    } bars[] = {{0, 48 + 130}, {1, 48 + 130 * (2 * 100 / full) / 100}, {2, 48 + 130}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.mode);
        painter.DrawBackground(window_.get(), 0);
        painter.DrawUnitCard(window_.get(), *scenario_, 9, 4, 1, 0, 0, true, b.mode);
        EXPECT_EQ(Pixel(180, 90), GridColor('o'));      // Axis, selected
        EXPECT_EQ(Pixel(b.barEnd, 156), GridColor('o'));
        EXPECT_NE(Pixel(b.barEnd - 1, 156), GridColor('o'));
        EXPECT_EQ(Pixel(3, 7), gdi::Rgb(192, 192, 195));  // first unit mark's square, Axis grey
        EXPECT_EQ(Pixel(3, 23), gdi::Rgb(192, 192, 195));  // second mark
        EXPECT_EQ(Pixel(3, 39), GridColor('o'));            // no third
    }
    // With the map view's figures: the frame of the unit's facing, centred.
    struct Figures : CardFigureSource {
        const BitmapSurface* GetUnitFigure(const UnitRecord&, int, int) override { return &strip; }
        int GetFacingIndex(HexDirection d) const override { return DirectionIndex(d); }
        BitmapSurface strip;
    } figures;
    game_.Write("strip.bmp", BmpBytes({"rrggbbyykkmm", "rrggbbyykkmm"}));  // six frames of 2 x 2
    ASSERT_EQ(figures.strip.LoadFile(window_->GetDirectDraw(), "strip.bmp"), platform::ddraw::Result::Ok);
    painter.SetFigureSource(&figures);
    gun.facing = HexDirection::kDown;  // frame 3
    painter.DrawUnitCard(window_.get(), *scenario_, 9, 4, 1, 0, 0, false, 0);
    EXPECT_EQ(Pixel(92, 90), GridColor('y'));
    EXPECT_EQ(Pixel(93, 91), GridColor('y'));
    EXPECT_EQ(Pixel(94, 91), GridColor('c'));  // Axis normal card beside it
    EXPECT_EQ(Pixel(91, 90), GridColor('c'));
    // The leader card of the same hex, unselected, and a card placed lower.
    painter.DrawUnitCard(window_.get(), *scenario_, 9, 4, 0, 0, 182, false, 0);
    EXPECT_EQ(Pixel(180, 182 + 90), GridColor('k'));
    // An Allied platoon's normal card: the key pixel leaves the tile.
    painter.DrawBackground(window_.get(), 0);
    painter.DrawUnitCard(window_.get(), *scenario_, 3, 9, 1, 0, 0, false, 0);
    EXPECT_EQ(Pixel(180, 90), GridColor('r'));
    EXPECT_EQ(Pixel(0, 0), GridColor('y'));
    EXPECT_EQ(Pixel(1, 0), GridColor('r'));
    EXPECT_EQ(mapview::QueuedDrawingMessageCount(), 0u);
}

TEST_F(UnitCardPainterTest, MissingOrEmptyArtIsReportedOnceAndDrawsNothing) {
    game_.Write("blankbox0.bmp", "");
    CUnitCardPainter painter;
    painter.Load(window_->GetDirectDraw());
    painter.Load(window_->GetDirectDraw());
    EXPECT_FALSE(painter.IsUsable());
    EXPECT_EQ(mapview::QueuedDrawingMessageCount(), 2u);  // each file once
    painter.DrawBackground(window_.get(), 0);                       // an empty tile never loops
    painter.DrawUnitCard(window_.get(), *scenario_, 9, 4, 0, 0, 0, false, 0);
    EXPECT_EQ(Pixel(100, 100), gdi::kWhite);
}

}  // namespace

namespace {

TEST(ScenarioEditorDemo, PanelArtAndTheNightScenario) {
    platform::ui::testing::TestApplication();
    mapview::ResetDrawingMessages();
    platform::testing::ScopedTempDir game(true);
    scenedit_testing::BuildDemo(game, {"gamedata.manifest", "scenedit.manifest"});
    ScenarioTrailer trailer;
    auto nightScenario = scenedit_testing::ReadDemoScenario("Night.scn", trailer);
    CScenario& night = *nightScenario;
    EXPECT_TRUE(night.Header().night);
    EXPECT_NE(night.Header().optionWord2 & kOptionPhasedTurns, 0u);
    std::vector<std::pair<int, int>> groups;  // time, side
    for (const ReinforcementGroup& g : night.GetReinforcements()) groups.emplace_back(g.time, g.GetSide());
    EXPECT_EQ(groups, (std::vector<std::pair<int, int>>{{60, 0}, {60, 1}, {90, 0}}));
    std::set<int> offBoardSides;
    for (const OffBoardArtilleryEntry& e : night.GetOffBoardArtillery()) offBoardSides.insert(GetRefSide(e.unit.type));
    EXPECT_EQ(offBoardSides, (std::set<int>{0, 1}));
    EXPECT_EQ(night.GetHexMarks(9, 4)->objectiveValue, -11);
    EXPECT_FALSE(night.GetAirplanes().IsEmpty());
    EXPECT_FALSE(night.GetReleases().IsEmpty());
    const auto rows = cards::HexPanelRows(night, 9, 4);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1].value, "10");

    CDirectDrawWindow window(186, 400);
    ASSERT_TRUE(window.Create(nullptr, QRect(0, 0, 186, 400)));
    CUnitCardPainter painter;
    painter.Load(window.GetDirectDraw());
    ASSERT_TRUE(painter.IsUsable());
    EXPECT_EQ(painter.Size().width, 186);
    EXPECT_EQ(painter.Size().height, 182);
    // The German leader of (9, 4), node 5: his portrait covers the card's centre.
    painter.DrawUnitCard(&window, night, 9, 4, 0, 0, 0, false, 0);
    const gdi::Color centre = window.BackSurface()->Pixels().GetPixel(93 - 20, 91 - 20);
    EXPECT_EQ(centre, gdi::Rgb(70, 70, 70));
    EXPECT_EQ(mapview::QueuedDrawingMessageCount(), 0u);
}

}  // namespace

namespace {

struct RecordingBoxHost : InfoBoxHost {
    void ToggleUnitSelected(int, int, int row) override { toggled.push_back(row); }
    int BarMode() const override { return mode; }
    void SetBarMode(int m) override { mode = m; }
    void PaintMapUnder(CDirectDrawWindow* box) override {
        CSurfaceDC dc(box);
        dc.FillRect({0, 0, box->SurfaceWidth(), box->SurfaceHeight()}, gdi::Brush::Solid(GridColor('b')));
    }
    std::vector<int> toggled;
    int mode = 0;
};

TEST_F(UnitCardPainterTest, InfoBoxFollowsTheHexStepsAndDrags) {
    game_.Write("infobox.bmp", CardArt());
    game_.Write("blankbox0.bmp", BmpBytes(std::vector<std::string>(64, std::string(186, 'y'))));
    CUnitCardPainter painter;
    painter.Load(window_->GetDirectDraw());
    RecordingBoxHost host;
    CInfoBox box(scenario_.get(), &painter, &host);
    ASSERT_TRUE(box.Create(nullptr, QRect(0, 0, 10, 10)));
    EXPECT_TRUE(box.windowFlags() & Qt::Tool);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(box.width(), 186);
    EXPECT_EQ(box.height(), 182);

    // An empty hex hides the box; a hex with units shows it again.
    box.ShowHex(4, 4, {});
    EXPECT_FALSE(box.isVisible());
    const int selected[] = {1};
    box.ShowHex(9, 4, selected);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.CurrentIndex(), 1);
    box.OnRButtonDown(0, {5, 5});  // the last unit steps to the first
    EXPECT_EQ(box.CurrentIndex(), 0);
    box.OnRButtonDown(0, {5, 5});
    EXPECT_EQ(box.CurrentIndex(), 1);

    // The Allied platoon's normal card: the key pixel shows the map, or grey.
    box.ShowUnit(3, 9, 1);
    EXPECT_EQ(box.BackSurface()->Pixels().GetPixel(0, 0), GridColor('b'));
    EXPECT_EQ(box.BackSurface()->Pixels().GetPixel(180, 90), GridColor('r'));
    box.SetOpaque(true);
    EXPECT_EQ(box.BackSurface()->Pixels().GetPixel(0, 0), gdi::Rgb(128, 128, 128));

    // A press on the name band drags without touching the selection; one on a
    // value chooses the bar; anywhere else toggles the unit.
    box.OnLButtonDown(0, {93, 8});
    EXPECT_TRUE(box.IsDragging());
    const QPoint before = box.pos();
    box.OnMouseMove(0, {103, 20});
    EXPECT_EQ(box.pos(), before + QPoint(10, 12));
    box.OnLButtonUp(0, {103, 20});
    EXPECT_FALSE(box.IsDragging());
    EXPECT_TRUE(host.toggled.empty());
    box.OnLButtonDown(0, {93, 31});
    EXPECT_EQ(host.mode, 1);
    EXPECT_FALSE(box.IsDragging());
    box.OnLButtonDown(0, {180, 90});
    box.OnLButtonUp(0, {180, 90});
    EXPECT_EQ(host.toggled, std::vector<int>{1});

    box.MoveTo(500, 40);  // right edge and top
    EXPECT_EQ(box.pos(), QPoint(500 - 186, 40));
}

}  // namespace

namespace {

struct Counter {
    void Changed() { ++count; }
    int count = 0;
};

TEST_F(UnitCardPainterTest, PanelSelectsCarrierWithPassengerChoosesBarsAndScrolls) {
    game_.Write("infobox.bmp", CardArt());
    game_.Write("blankbox0.bmp", BmpBytes(std::vector<std::string>(64, std::string(186, 'y'))));
    CUnitListPanel panel(scenario_.get());
    ASSERT_TRUE(panel.Create(nullptr, QRect(0, 0, 186, 600)));
    EXPECT_EQ(panel.GetCardWidth(), 186);
    EXPECT_EQ(panel.GetPanelWidth(), 190);
    Counter changes;
    panel.SetSelectionListener(std::make_unique<CMemberCallback<Counter, void()>>(&changes, &Counter::Changed));

    // (0, 5): a truck carrying a platoon shows one card.
    panel.ShowHex(0, 5, {});
    EXPECT_EQ(panel.SelectionList().count(), 2);
    EXPECT_EQ(changes.count, 1);
    panel.OnLButtonDown(0, {180, 90});  // toggles the carrier and its passenger
    panel.OnLButtonUp(0, {180, 90});
    EXPECT_EQ(panel.SelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(panel.BackSurface()->Pixels().GetPixel(180, 90), GridColor('g'));  // Allied, selected
    panel.OnLButtonDown(0, {93, 8});  // the name band only drags
    panel.OnLButtonUp(0, {93, 8});
    EXPECT_EQ(panel.SelectedRows(), (std::vector<int>{0, 1}));
    panel.OnLButtonDown(0, {93, 31});  // the strength value: every card's bar
    EXPECT_EQ(panel.BarMode(), 1);
    panel.OnRButtonDown(0, {5, 5});
    EXPECT_TRUE(panel.IsRightButtonHeld());
    panel.OnRButtonUp(0, {5, 5});

    // Dragging scrolls, never above the first card; a new hex starts unscrolled.
    panel.ShowHex(9, 4, {});
    panel.OnLButtonDown(0, {93, 8});
    panel.OnMouseMove(0, {93, 3});
    EXPECT_EQ(panel.ScrollOffset(), 5);
    panel.OnMouseMove(0, {93, 200});
    EXPECT_EQ(panel.ScrollOffset(), 0);
    panel.OnMouseMove(0, {93, 100});
    EXPECT_EQ(panel.ScrollOffset(), 100);
    panel.OnLButtonUp(0, {93, 100});
    panel.ShowHexSelect(9, 4, 1, true);
    EXPECT_EQ(panel.ScrollOffset(), 0);
    EXPECT_EQ(panel.SelectedRows(), std::vector<int>{1});
    panel.SelectAll();
    EXPECT_EQ(panel.SelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(panel.IsShownSelected(9, 4, 1));
    EXPECT_FALSE(panel.IsShownSelected(0, 5, 1));
}

}  // namespace

namespace {

TEST_F(UnitCardPainterTest, MiniMapPictureOfTheWholeMap) {
    CMiniMapView view(&scenario_->GetMap(), 120, 100);
    ASSERT_TRUE(view.Create(nullptr, QRect(0, 0, 120, 100)));
    QImage picture(200, 140, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    DrawMiniMapPicture(view, picture);
    EXPECT_EQ(picture.size(), QSize(200, 140));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    int magenta = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) magenta += picture.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_EQ(magenta, 0);  // every pixel drawn
    QImage empty;
    DrawMiniMapPicture(view, empty);  // nothing to draw into
    EXPECT_TRUE(empty.isNull());
}

}  // namespace
