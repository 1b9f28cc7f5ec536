// The map view's 3D contents: figures in their slots, overlays, icons,
// the pixel hit test, the mini-map units and the fires.
#include "mapview/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "mapview/tests/map_fixture.h"
#include "tools/mkgamedir/art/art_verbs.h"

using namespace mapview_testing;
using platform::gdi::Color;
using platform::gdi::Rgb;
using Lines = std::vector<std::string>;

namespace {

constexpr int kN = 1, kNE = 2, kSE = 4, kS = 8, kSW = 16, kNW = 32;

// A 24-bit picture from a pixel function.
std::string Bmp24(int width, int height, const std::function<Color(int, int)>& pixel) {
    std::string s = FlatSheet(width, height, Rgb(0, 0, 0));
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = 54 + stride * (height - 1 - y) + 3 * x;
            const Color c = pixel(x, y);
            s[at] = static_cast<char>(platform::gdi::BlueOf(c));
            s[at + 1] = static_cast<char>(platform::gdi::GreenOf(c));
            s[at + 2] = static_cast<char>(platform::gdi::RedOf(c));
        }
    return s;
}

// Six frames of 20 x 24 on a magenta key; the body leaves the top four rows
// and the left four columns of each frame transparent.
std::string FigureStrip() {
    return Bmp24(120, 24, [](int x, int y) {
        return (x % 20 < 4 || y < 4) ? Rgb(255, 0, 255) : Rgb(200, 0, 0);
    });
}

CPlatoonType MakeType(uint32_t reference, const char* token, int group) {
    CPlatoonType t;
    t.reference = reference;
    t.iconToken = token;
    t.groupIndex = group;
    return t;
}

// Figure draws and icons, with the pieces drawn under a unit-area clip marked.
class ContentsRecorder : public DrawRecorder {
public:
    void SpriteDrawn(const std::string& name, const platform::gdi::Rect& d, platform::gdi::Point s) override {
        char line[160];
        std::snprintf(line, sizeof line, "%s (%d,%d %dx%d) <- (%d,%d)%s", name.c_str(), d.left, d.top, d.Width(),
                      d.Height(), s.x, s.y, view && view->ClipDepth() > 0 ? " clip" : "");
        draws.push_back(line);
    }
    const CTerrainView* view = nullptr;
};

class MapView3D : public ::testing::Test {
protected:
    void SetUp() override {
        mapview::ResetDrawingMessages();
        dir_.Write("UInf.bmp", FigureStrip());
        dir_.Write("burning0.bmp", FlatSheet(32 * 8, 16, Rgb(250, 120, 0)));
        dir_.Write("burning1.bmp", FlatSheet(32 * 12, 24, Rgb(250, 200, 0)));
    }
    void Load(const MapSpec& spec, int mode = kView3DNormal) {
        dir_.Write("t.map", MapText(spec));
        dir_.Write("t.org", "1\n10\n9 40\nC 100101 5 6 Company\n    P 1001 6 6 Rifles\n    End\n");
        scenario_ = std::make_unique<CScenario>();
        scenario_->SetMapFileName("t.map");
        scenario_->SetOrgFileName("t.org");
        scenario_->Load();
        view_ = std::make_unique<CreatedView<CMapView>>(600, 500, scenario_.get());
        V().KillTimer(kFireTimer);
        recorder_.view = &V();
        recorder_.startDirectory = view_->recorder.startDirectory;
        V().SetDrawObserver(&recorder_);
        V().SetViewMode(mode);
        recorder_.Clear();
    }
    void TearDown() override {
        if (view_) V().SetDrawObserver(nullptr);
    }
    CMapView& V() { return view_->view; }
    HexMarks& Marks(int c, int r) { return *scenario_->GetHexMarks(c, r); }
    void Add(const CPlatoonType& type, int c, int r, int place, int facing = kN, uint32_t flags = 0) {
        UnitRecord u(&type, nullptr);
        u.place = HexDirection(place);
        u.facing = HexDirection(facing);
        u.flags = flags;
        scenario_->AddUnitToHex(u, c, r);
        // AddUnitToHex may spread places; put the asked one back.
        CUnitList* stack = scenario_->GetStack(c, r);
        UnitRecord* last = nullptr;
        for (UnitRecord& unit : *stack) last = &unit;
        last->place = HexDirection(place);
    }
    Lines Figures(int c, int r) {
        recorder_.Clear();
        V().DrawUnits3D(c, r);
        return recorder_.Matching("figure");
    }

    platform::testing::ScopedTempDir dir_{true};
    mapview::RecordedDrawingMessages messages_;
    std::unique_ptr<CScenario> scenario_;
    std::unique_ptr<CreatedView<CMapView>> view_;
    ContentsRecorder recorder_;
    CPlatoonType german_ = MakeType(1001, "Inf", 1), soviet_ = MakeType(2, "Inf", 1), other_ = MakeType(1002, "Zzz", 2);
};

// Builds the demo folder's game data and map art into the current folder.
void BuildDemoFolder(const platform::testing::ScopedTempDir& dir,
                     std::initializer_list<const char*> manifests = {"gamedata.manifest", "mapview.manifest"}) {
    SetScrambleKeyText(kBuildKeyText);
    std::string error;
    for (const char* manifest : manifests)
        ASSERT_TRUE(demoart::BuildManifestArt(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", manifest, dir.path(),
                                              kBuildKeyText, &error))
            << error;
}

void ReadDemoScenario(CScenario& scenario, const char* name) {
    ASSERT_TRUE(scenario.GetCatalogueError().empty()) << scenario.GetCatalogueError();
    platform::TextReader in;
    ASSERT_TRUE(in.Open(name));
    ASSERT_TRUE(scenario.ReadScenario(in, false));
    EXPECT_TRUE(scenario.GetLoadNotes().empty());
}

std::string StartRelative(const CMapView& view, const std::string& path) {
    const std::string start = view.GetStartDirectory() + "\\";
    return path.rfind(start, 0) == 0 ? path.substr(start.size()) : path;
}

}  // namespace

TEST_F(MapView3D, PainterAndSlotOrderWithOneSlotPerUnit) {
    Load({Rows(3, 3)});
    // (1, 1) at (300, 258): slots up (300, 236), up-right (338, 246),
    // down-right (338, 270), down (300, 280), down-left (262, 270).
    Add(german_, 1, 1, kS);
    Add(german_, 1, 1, kN, kSE);  // facing index 2: frame x 40
    Add(german_, 1, 1, kN);       // the slot is taken: neither drawn nor hit
    Add(german_, 1, 1, kSW);
    Add(german_, 1, 1, HexDirection::kNone);  // no place: the first free slot (down-right)
    Add(german_, 1, 1, kNE);
    EXPECT_EQ(Figures(1, 1), (Lines{"figure (290,218 20x24) <- (40,0)", "figure (328,228 20x24) <- (0,0)",
                                    "figure (328,252 20x24) <- (0,0)", "figure (252,252 20x24) <- (0,0)",
                                    "figure (290,262 20x24) <- (0,0)"}));
    // The unit in the slot of none is hit where it is drawn.
    HexPos hex;
    int stack = -1;
    V().HitTest(328 + 10, 252 + 12, hex, stack);
    EXPECT_EQ(hex, (HexPos{1, 1}));
    EXPECT_EQ(stack, 4);
    V().HitTest(290 + 10, 218 + 12, hex, stack);
    EXPECT_EQ(stack, 1);  // never the second unit of the up slot
}

TEST_F(MapView3D, FrontClipOnlyWhenAHigherNeighbourFacesATakenSlot) {
    struct Case {
        std::string below;  // elevation of (1, 2)
        int place;
        bool clipped;
    } cases[] = {{"0", kS, false}, {"1", kS, true}, {"1", kSE, false}, {"2", kSE, true}, {"1", kN, false}};
    for (const Case& c : cases) {
        MapSpec spec{Rows(3, 3)};
        spec.elevation = {"000", "000", "0" + c.below + "0"};
        Load(spec);
        Add(german_, 1, 1, c.place);
        const Lines f = Figures(1, 1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].find("clip") != std::string::npos, c.clipped) << c.below << " " << c.place;
    }
}

TEST_F(MapView3D, FigureChoiceAndLoadingOnce) {
    dir_.Write("MInf.bmp", FigureStrip());
    dir_.Write("XInf.bmp", Bmp24(240, 48, [](int x, int y) { return x + y == 0 ? Rgb(255, 0, 255) : Rgb(1, 2, 3); }));
    Load({{"    ", " w  ", "    "}});
    UnitRecord plain(&german_, nullptr), carrier(&german_, nullptr), missing(&other_, nullptr);
    carrier.flags = kUnitCarrying;
    // The asked scale, whatever the mode: half of the 240 x 48 water strip.
    V().SetViewMode(kView2DNormal);
    BitmapSurface* half = V().GetUnitFigure(plain, 1, 1, 1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width, 120);
    EXPECT_EQ(V().GetUnitFigure(plain, 0, 1, 1)->width, 240);
    EXPECT_EQ(V().GetUnitFigure(plain, 0, 0, 0)->width, 120);      // land: U
    EXPECT_EQ(V().GetUnitFigure(carrier, 0, 1, 1)->width, 120);    // carrying: M before X
    EXPECT_NE(V().GetUnitFigure(carrier, 0, 1, 1), V().GetUnitFigure(plain, 0, 0, 0));
    // A token without a U strip is tried once, not on every draw.
    recorder_.Clear();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(V().GetUnitFigure(missing, 0, 0, 0), nullptr);
    int tries = 0;
    for (const auto& load : recorder_.loads)
        if (load.find("UZzz.bmp") != std::string::npos) ++tries;
    EXPECT_EQ(tries, 1);
    // The facing index turns with the map.
    EXPECT_EQ(V().GetFacingIndex(HexDirection(kNE)), 1);
    V().ToggleRotation(0, 0);
    EXPECT_EQ(V().GetFacingIndex(HexDirection(kNE)), 4);
}

TEST_F(MapView3D, OverlaysBasesAndUnitsOff) {
    // A mask without the colours sheet fills from nothing, and does not fail.
    dir_.Write("OInf.bit", FlatSheet(120, 24, Rgb(0, 0, 0)));
    Load({Rows(3, 3)});
    Add(german_, 1, 1, kN);
    Add(soviet_, 1, 1, kS, kN, 0x80000);  // highlighted by the file
    V().SetHotSpot(1, 1);
    const int rows[] = {9, 0};  // 9 is beyond the flags and ignored
    V().SetSelectedStackMembers(rows, 2);
    EXPECT_TRUE(V().IsStackMemberSelected(0));
    EXPECT_EQ(V().GetClickedStackIndex(), 9);
    recorder_.Clear();
    V().DrawUnits3D(1, 1);
    EXPECT_EQ(recorder_.Matching("mask"), (Lines{"mask 200 (290,218 20x24) <- (0,0)", "mask 400 (290,262 20x24) <- (0,0)"}));
    // The target figure: 100 for the side to move, 700 for the other.
    V().ClearSelectedStackMembers();
    V().ToggleTargetTracking();
    V().TrackTarget({300, 274});
    ASSERT_EQ(V().GetTargetStackIndex(), 1);
    recorder_.Clear();
    V().DrawUnits3D(1, 1);
    EXPECT_EQ(recorder_.Matching("mask")[0], "mask 100 (290,262 20x24) <- (0,0)");
    scenario_->GetMap().side = 1;
    recorder_.Clear();
    V().DrawUnits3D(1, 1);
    EXPECT_EQ(recorder_.Matching("mask")[0], "mask 700 (290,262 20x24) <- (0,0)");
    // Bases from the nation's set, selected cell with the member flag.
    V().ToggleUnitBases();
    V().SetSelectedStackMembers(rows + 1, 1);
    recorder_.Clear();
    V().DrawUnits3D(1, 1);
    const Lines icons = recorder_.Matching("icon");
    ASSERT_EQ(icons.size(), 2u);
    // Nation 1 selected: cell 0; nation 0 highlighted: 14 + 1.
    EXPECT_EQ(icons, (Lines{"icon icons3d 0 (236,172 128x128)", "icon icons3d 15 (236,216 128x128)"}));
    // Units off: silhouettes only, no wreck or smoke.
    Marks(1, 1).wrecks = 3;
    Marks(1, 1).smoke = 1;
    V().ToggleUnits();
    recorder_.Clear();
    V().DrawUnits3D(1, 1);
    EXPECT_TRUE(recorder_.Matching("figure").empty());
    EXPECT_EQ(recorder_.Matching("mask 0 ").size(), 2u);
    EXPECT_TRUE(recorder_.Matching("smoke").empty());
    EXPECT_TRUE(recorder_.Matching(" 19 ").empty());
}

TEST_F(MapView3D, HitTestFallsThroughTransparentPixelsAndPrefersTheLowerHex) {
    dir_.Write("UTal.bmp", Bmp24(120, 80, [](int x, int y) { return x % 20 < 4 || y < 4 ? Rgb(255, 0, 255) : Rgb(9, 9, 9); }));
    const CPlatoonType tall = MakeType(1003, "Tal", 3);
    Load({Rows(3, 3)});
    Add(german_, 1, 1, kS);   // slot 3 of (1, 1): rectangle (290, 262) 20 x 24
    Add(german_, 1, 1, kSE);  // slot 2: (328, 252)
    Add(tall, 1, 1, kNE);     // slot 1: (328, 186) 20 x 80, up into (1, 0)
    Add(german_, 1, 0, kS);   // slot 3 of (1, 0): (290, 176)
    HexPos hex;
    int stack = -1;
    // Inside the down slot's rectangle but on its transparent top rows: the
    // next slots in front-to-back order miss too.
    V().HitTest(300, 263, hex, stack);
    EXPECT_EQ(hex, (HexPos{1, 1}));
    EXPECT_EQ(stack, -1);
    V().HitTest(300, 270, hex, stack);
    EXPECT_EQ(stack, 0);
    V().HitTest(340, 260, hex, stack);  // the down-right slot before the up-right one
    EXPECT_EQ(stack, 1);
    // The figure of the lower hex reaching up wins over the hex the point is in.
    V().HitTest(335, 200, hex, stack);
    EXPECT_EQ(hex, (HexPos{1, 1}));
    EXPECT_EQ(stack, 2);
    V().HitTest(300, 195, hex, stack);
    EXPECT_EQ(hex, (HexPos{1, 0}));
    EXPECT_EQ(stack, 0);
    V().SetViewMode(kView2DNormal);  // 2D: the hex alone
    V().HitTest(60, 60, hex, stack);
    EXPECT_EQ(stack, -1);
}

TEST_F(MapView3D, IconsGroundWrecksSmokeAndMiniMap) {
    dir_.Write("gwreck3d.bmp", FlatSheet(5 * 40, 30, Rgb(60, 60, 60)));
    dir_.Write("smoke3d.bmp", FlatSheet(200, 170, Rgb(200, 200, 200)));
    Load({{"   ", " h ", "   "}});
    const struct {
        int kind;
        bool flag;
        int frame;
    } wrecks[] = {{0, false, 4}, {1, false, 0}, {9, true, 2}, {9, false, 3}, {10, false, 1}, {5, false, 0}};
    for (const auto& w : wrecks) {
        Marks(0, 0).groundWreck = GroundWreck(w.kind, w.flag);
        recorder_.Clear();
        V().DrawGroundWreck(0, 0);  // centre (150, 215)
        EXPECT_EQ(recorder_.draws, (Lines{"ground wreck (130,200 40x30) <- (" + std::to_string(40 * w.frame) + ",0)"}));
    }
    Marks(0, 0).smoke = 1;
    recorder_.Clear();
    V().DrawSmoke(0, 0);
    Marks(0, 0).flags |= kHexSmokeSecondFrame;
    V().DrawSmoke(0, 0);
    EXPECT_EQ(recorder_.draws, (Lines{"smoke (50,173 200x85) <- (0,0)", "smoke (50,173 200x85) <- (0,85)"}));
    // Wreck icons by parity and size; shallow water without the flag.
    Marks(0, 0).wrecks = 2;
    Marks(1, 0).wrecks = 7;
    Marks(1, 1).wrecks = 2;
    recorder_.Clear();
    V().DrawWreckIcon(0, 0), V().DrawWreckIcon(1, 0), V().DrawWreckIcon(1, 1);
    EXPECT_EQ(recorder_.Matching("icon").size(), 3u);
    EXPECT_NE(recorder_.draws[0].find(" 19 "), std::string::npos);
    EXPECT_NE(recorder_.draws[1].find(" 33 "), std::string::npos);
    EXPECT_NE(recorder_.draws[2].find(" 24 "), std::string::npos);
    // Mini-map squares of the two sides.
    Add(german_, 0, 0, kN);
    Add(soviet_, 2, 2, kN);
    platform::gdi::Bitmap bitmap(120, 100, platform::gdi::BitmapFormat::Color);
    CPooledMemDC dc;
    dc.SelectBitmap(&bitmap);
    V().RenderMiniMap(&dc, 120, 100);
    const int x0 = V().GetHexCentreX(0, 0) * 120 / V().GetMapPixelWidth();
    const int y0 = V().GetHexCentreY(0, 0) * 100 / V().GetMapPixelHeight();
    const int x2 = V().GetHexCentreX(2, 2) * 120 / V().GetMapPixelWidth();
    const int y2 = V().GetHexCentreY(2, 2) * 100 / V().GetMapPixelHeight();
    EXPECT_EQ(dc.GetPixel(x0, y0), Rgb(255, 0, 0));   // nation 1
    EXPECT_EQ(dc.GetPixel(x2, y2), Rgb(102, 153, 255));  // nation 0
    dc.RestoreOriginalBitmap();
}

TEST_F(MapView3D, FiresSpreadOverTheMapAndFollowTheirHexes) {
    auto wrecked = [&](int n) {
        Load({Rows(10, 10)});
        scenario_->GetParameters().wreckThreshold = 5;
        for (int k = 0; k < n; ++k) Marks(k / 10, k % 10).wrecks = 1 + (k % 7);
        V().RebuildFireAnimations();
        std::vector<int> at;
        for (const auto& fire : V().Fires()) at.push_back(fire.column * 10 + fire.row);
        return at;
    };
    const std::vector<int> sixty = wrecked(60);
    ASSERT_EQ(sixty.size(), 20u);
    for (size_t k = 0; k < sixty.size(); ++k) EXPECT_EQ(sixty[k], static_cast<int>(3 * k));
    EXPECT_EQ(wrecked(24).size(), 24u);
    EXPECT_EQ(wrecked(25).size(), 13u);
    // Start frame (c + r) mod 16 + 16; big fires at the threshold and above.
    const auto& first = V().Fires().front();
    EXPECT_EQ(first.animation->currentFrame, 16);
    EXPECT_FALSE(first.big);  // 1 point
    EXPECT_EQ(first.animation->destRect.Width(), 8);
    // Raising a hex's wrecks swaps the small fire for a big one; clearing removes it.
    Marks(0, 0).wrecks = 5;
    V().UpdateFireAnimation(0, 0);
    ASSERT_EQ(V().Fires().back().column, 0);
    EXPECT_TRUE(V().Fires().back().big);
    EXPECT_EQ(V().Fires().back().animation->destRect.Width(), 12);
    EXPECT_EQ(V().Fires().size(), 13u);
    Marks(0, 0).wrecks = 0;
    recorder_.Clear();
    V().RemoveFireAnimations(0, 0);
    EXPECT_EQ(V().Fires().size(), 12u);
    // The whole flame rectangle is repainted, not only the hex.
    ASSERT_FALSE(recorder_.repaints.empty());
    EXPECT_EQ(recorder_.repaints.back().Width(), 12);
    // Rotation keeps each fire on its map hex; 2D has none.
    Load({Rows(4, 4)});
    Marks(0, 1).wrecks = 2;
    V().RebuildFireAnimations();
    V().RotateMap();
    ASSERT_EQ(V().Fires().size(), 1u);
    EXPECT_EQ(V().RotateHex(V().Fires().front().column, V().Fires().front().row), (HexPos{0, 1}));
    V().SetViewMode(kView2DNormal);
    EXPECT_TRUE(V().Fires().empty());
}

TEST_F(MapView3D, TimerStepsFiresAndPausesWhileLabelsShow) {
    WriteSheet(dir_, "Brown3d.bmp", 1200, 1240, Rgb(0, 160, 0));
    Load({Rows(4, 4)});
    Marks(1, 1).wrecks = 2;
    V().RebuildFireAnimations();
    ASSERT_EQ(V().Fires().size(), 1u);
    const int before = V().Fires().front().animation->currentFrame;
    V().OnTimer(kFireTimer);
    EXPECT_EQ(V().Fires().front().animation->currentFrame, before + 1);
    V().ShowLocationLabels(true);
    V().OnTimer(kFireTimer);
    EXPECT_EQ(V().Fires().front().animation->currentFrame, before + 1);
    V().ShowLocationLabels(false);
    // The loop returns to frame 16 after 31.
    for (int k = 0; k < 40; ++k) V().OnTimer(kFireTimer);
    EXPECT_GE(V().Fires().front().animation->currentFrame, 16);
    EXPECT_LE(V().Fires().front().animation->currentFrame, 32);
    // A repaint next to the fire keeps no stale flames: the back surface
    // under the fire, once restored, equals a fresh repaint.
    const auto& fire = V().Fires().front();
    const platform::gdi::Rect r = fire.animation->destRect;
    V().RedrawHex(2, 1);
    CSurfaceDC dc(&V());
    fire.animation->RestoreBackground(&dc);
    dc.Release();
    const auto& back = V().BackSurface()->Pixels();
    const int sx = V().GetScrollOffsetX(), sy = V().GetScrollOffsetY();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ASSERT_EQ(back.GetPixel(x - sx, y - sy), Rgb(0, 160, 0)) << x << "," << y;
    EXPECT_EQ(V().RefusedBlits(), 0);
}

// The demo hill: its figures, fires, smoke and ground wrecks come from the
// demo folder's art, and every piece drawn has its sheet.
TEST(MapViewDemo, TheHillShowsItsContentsFromTheDemoArt) {
    platform::testing::ScopedTempDir dir(true);
    BuildDemoFolder(dir);
    mapview::RecordedDrawingMessages messages;
    CScenario scenario;
    ReadDemoScenario(scenario, "Hill.scn");
    CreatedView<CMapView> v(800, 600, &scenario);
    v.view.KillTimer(kFireTimer);
    v.view.SetViewMode(kView3DExtremeZoomOut);  // the whole map in view
    v.view.ReloadScenario();
    v.recorder.Clear();
    v.view.FullRepaint();
    EXPECT_EQ(v.view.Fires().size(), 15u);  // 30 wreck hexes, every second one
    EXPECT_EQ(v.recorder.Matching("figure").size(), 8u);
    EXPECT_EQ(v.recorder.Matching("ground wreck").size(), 5u);
    EXPECT_EQ(v.recorder.Matching("smoke").size(), 2u);
    EXPECT_EQ(v.recorder.Matching("smoke")[1].substr(v.recorder.Matching("smoke")[1].find("<-")), "<- (0,21)");
    EXPECT_EQ(v.view.RefusedBlits(), 0);
    for (const auto& m : messages.shown) ADD_FAILURE() << m.text;
    // The riflemen on the water wear their water figure.
    const UnitRecord& swimmer = *scenario.GetStack(1, 5)->begin();
    const UnitRecord& walker = *scenario.GetStack(6, 4)->begin();
    EXPECT_NE(v.view.GetUnitFigure(swimmer, 0, 1, 5), v.view.GetUnitFigure(walker, 0, 6, 4));
    // A German rifleman of July 1944 wears the late-war strip.
    const UnitRecord& german = *scenario.GetStack(4, 2)->begin();
    EXPECT_EQ(StartRelative(v.view, v.view.ResolveUnitArtPath("UGerInf.bmp", german.type)), "Special\\L-UGerInf.bmp");
    v.view.SetViewMode(kView3DNormal);
    v.view.FullRepaint();
    EXPECT_EQ(v.view.RefusedBlits(), 0);
}

// The demo winter line (snow, January 1943): the ski troops' type is of the snow
// class and wears its snow figure while the ground is snow; the Germans take the
// snow strip, or the early-war one where they have no snow strip.
TEST(MapViewDemo, TheWinterLineChoosesTheSnowAndEarlyWarFiguresFromTheDemoArt) {
    platform::testing::ScopedTempDir dir(true);
    BuildDemoFolder(dir);
    mapview::RecordedDrawingMessages messages;
    CScenario scenario;
    ReadDemoScenario(scenario, "Winter.scn");
    ASSERT_EQ(scenario.Header().conditions.ground, kGroundSnow);
    ASSERT_EQ(scenario.GetOrgTree().year, 43);
    ASSERT_EQ(scenario.GetOrgTree().month, 1);
    CreatedView<CMapView> v(800, 600, &scenario);
    v.view.KillTimer(kFireTimer);
    v.view.SetViewMode(kView3DExtremeZoomOut);  // the whole map in view
    v.view.ReloadScenario();
    const std::vector<std::string> loads = v.recorder.loads;
    v.recorder.Clear();
    v.view.FullRepaint();
    EXPECT_EQ(v.recorder.Matching("figure").size(), 4u);
    EXPECT_EQ(v.view.RefusedBlits(), 0);
    for (const auto& m : messages.shown) ADD_FAILURE() << m.text;
    const struct {
        int column, row;
        const char* strip;
        const char* loaded;
    } cases[] = {
        {1, 2, "USovSki.bmp", "MSovSki.bmp"},
        {5, 2, "UGerInf.bmp", "Special\\S-UGerInf.bmp"},
        {6, 3, "UGerMG.bmp", "Special\\E-UGerMG.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        const UnitRecord& unit = *scenario.GetStack(c.column, c.row)->begin();
        ASSERT_NE(unit.type, nullptr);
        EXPECT_NE(std::find(loads.begin(), loads.end(), c.loaded), loads.end());
        if (std::string(c.loaded).rfind("Special", 0) == 0) {
            EXPECT_EQ(StartRelative(v.view, v.view.ResolveUnitArtPath(c.strip, unit.type)), c.loaded);
        }
    }
    // The skier's figure is its snow strip: off the snow it wears its plain one.
    const UnitRecord& skier = *scenario.GetStack(1, 2)->begin();
    ASSERT_TRUE(skier.type->classFlags & kClassSnowFigure);
    const BitmapSurface* snowFigure = v.view.GetUnitFigure(skier, 0, 1, 2);
    ASSERT_NE(snowFigure, nullptr);
    v.view.SetConditions(ScenarioConditions{0, 0, 0, 0});
    const BitmapSurface* plainFigure = v.view.GetUnitFigure(skier, 0, 1, 2);
    ASSERT_NE(plainFigure, nullptr);
    EXPECT_NE(snowFigure, plainFigure);
}

// The editor's demo coast in the 3D normal view: every unit placed on the map
// wears its figure from the demo art.
TEST(MapViewDemo, TheCoastShowsAFigureForEveryPlacedUnit) {
    platform::testing::ScopedTempDir dir(true);
    BuildDemoFolder(dir, {"gamedata.manifest", "mapview.manifest", "coast.manifest"});
    mapview::RecordedDrawingMessages messages;
    CScenario scenario;
    ReadDemoScenario(scenario, "Coast.scn");
    CreatedView<CMapView> v(800, 600, &scenario);
    v.view.KillTimer(kFireTimer);
    v.view.SetViewMode(kView3DNormal);
    v.view.ReloadScenario();
    const CTurnRecord& map = scenario.GetMap();
    int placed = 0;
    for (int c = 0; c < map.GetColumns(); ++c)
        for (int r = 0; r < map.GetRows(); ++r)
            if (const CUnitList* stack = scenario.GetStack(c, r))
                for (const UnitRecord& unit : *stack) {
                    SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
                    ++placed;
                    EXPECT_NE(v.view.GetUnitFigure(unit, 0, c, r), nullptr);
                    v.recorder.Clear();
                    v.view.DrawUnits3D(c, r);
                    EXPECT_FALSE(v.recorder.Matching("figure").empty());
                }
    EXPECT_GT(placed, 0);
    EXPECT_EQ(v.view.RefusedBlits(), 0);
    for (const auto& m : messages.shown) ADD_FAILURE() << m.text;
}
