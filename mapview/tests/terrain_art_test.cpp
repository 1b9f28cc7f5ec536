// Which picture files the terrain layer loads, and the tile choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "mapview/tests/map_fixture.h"

using namespace mapview_testing;
using platform::gdi::Point;

namespace {

class TerrainArt : public ::testing::Test {
protected:
    void SetUp() override { mapview::ResetDrawingMessages(); }
    // Reads into the same map_ object, so a view built on &map_ sees the new map without being
    // made again. ProbesAndTheatres relies on this to change the theatre under a live view.
    void Map(const MapSpec& spec) { ReadMap(map_, spec); }
    // Puts a space after every name, the last one included, so the expected strings must end with
    // a space too.
    std::string Loads(const DrawRecorder& r) const {
        std::string s;
        for (const auto& l : r.loads) s += l + " ";
        return s;
    }
    platform::testing::ScopedTempDir dir_{true};
    mapview::RecordedDrawingMessages messages_;
    CHexMap map_;
};

bool Has(const std::vector<std::string>& v, const std::string& name) {
    return std::find(v.begin(), v.end(), name) != v.end();
}

}  // namespace

TEST_F(TerrainArt, ConstructionAndCreationLoadTheFixedArt) {
    // The one picture written here. Its slot must be filled further down, while the Icons slot
    // stays empty because no such file was written.
    WriteSheet(dir_, "ShallowEdge2d.bmp", 4, 4, 0);
    Map({Rows(2, 2)});
    DrawRecorder r;
    CTerrainView view(&map_, 64, 64);
    // What the constructor read, before the observer was set, shows in its bitmaps.
    EXPECT_EQ(view.TerrainMiniMapBitmap(), nullptr);
    // The view's constructor has already run by now, so r records only what Create and the first
    // repaint load.
    view.SetDrawObserver(&r);
    r.startDirectory = view.GetStartDirectory() + "\\";
    view.SetAutoScroll(true);
    ASSERT_TRUE(view.Create(nullptr, QRect(0, 0, 64, 64)));
    EXPECT_TRUE(view.IsTimerRunning(0));  // the blink
    view.KillTimer(0);
    view.KillTimer(1);
    // The fixed art, then the first repaint's condition art.
    EXPECT_EQ(Loads(r).substr(0, Loads(r).find("Terrain2d.bmp")),
              "Icons2d.bmp Icons1d.bmp Roads2d.bmp Roads1d.bmp Paths2d.bmp Paths1d.bmp Rail2d.bmp Rail1d.bmp "
              "Unpaved2d.bmp Unpaved1d.bmp Fords3d.bmp Fords4d.bmp Fords5d.bmp ShallowEdge2d.bmp ShallowEdge1d.bmp "
              "ShallowEdge3d.bmp ShallowEdge4d.bmp ShallowEdge5d.bmp ");
    // ShallowEdge2d.bmp was written before the view was made, so this slot holds a picture.
    EXPECT_NE(view.ArtMember(ArtGroup::ShallowEdges2D, 0), nullptr);
    EXPECT_EQ(view.ArtMember(ArtGroup::Icons, 0), nullptr);  // missing: an empty slot
    EXPECT_EQ(g_mapPalette, nullptr);  // a true-colour display makes no palette
    view.SetDrawObserver(nullptr);
}

// The recorder lists attempts to load, not successes: none of these pictures is written to the
// directory, yet their names are expected.
TEST_F(TerrainArt, ConditionArtByGroundWaterAndTrees) {
    Map({Rows(2, 2)});
    CreatedView<CTerrainView> v(64, 64, &map_);
    v.view.SetConditions({0, 0, 0, 0});  // as stored: nothing
    EXPECT_TRUE(v.recorder.loads.empty());
    // The whole string is compared, so order and repeats count as well: Green1d.bmp is expected
    // twice. The tree condition shows in the names BrownTrees3d to BrownTrees5d.
    v.view.SetConditions({kGroundSoft, 0, kTreesBrown, 0});
    EXPECT_EQ(Loads(v.recorder),
              "Terrain2d.bmp Terrain1d.bmp Sides2d.bmp Sides1d.bmp Water3d.bmp Water4d.bmp Water5d.bmp Green1d.bmp "
              "Green2d.bmp Green1d.bmp Green3d.bmp Green4d.bmp Green5d.bmp Sides3d.bmp Sides4d.bmp Sides5d.bmp "
              "Terrain3d.bmp Terrain4d.bmp Terrain5d.bmp Roads3d.bmp Roads4d.bmp Roads5d.bmp Unpaved3d.bmp "
              "Unpaved4d.bmp Unpaved5d.bmp Paths3d.bmp Paths4d.bmp Paths5d.bmp Gullies3d.bmp Gullies4d.bmp "
              "Gullies5d.bmp Streams3d.bmp Streams4d.bmp Streams5d.bmp Rivers3d.bmp Rivers4d.bmp Rivers5d.bmp "
              "Edges2d.bmp Edges1d.bmp Edges3d.bmp Edges4d.bmp Edges5d.bmp Railroad3d.bmp Railroad4d.bmp "
              "Railroad5d.bmp BrownTrees3d.bmp BrownTrees4d.bmp BrownTrees5d.bmp Blocked3d.bmp Blocked4d.bmp "
              "Blocked5d.bmp Bridges3d.bmp Bridges4d.bmp Bridges5d.bmp ");
    // Each case names only a sample of its files. Prefixes combine: snow alone gives
    // SnowBridges3d, frozen water alone gives FrozenBridges3d, and both together give
    // SnFrBridges3d.
    const struct {
        ScenarioConditions conditions;
        std::vector<std::string> loaded;
    } cases[] = {
        {{kGroundMud, 0, 0, 0}, {"Mud1d.bmp", "MudSides3d.bmp", "MudPavedRoads4d.bmp", "MudRoads5d.bmp",
                                 "MudGullies3d.bmp", "Edges2d.bmp", "MudEdges3d.bmp", "MudRailroad3d.bmp",
                                 "GreenTrees3d.bmp", "Bridges3d.bmp"}},
        {{kGroundSnow, 0, kTreesBarren, 0}, {"Snow2d.bmp", "SnowTerrain3d.bmp", "SnowPaved3d.bmp",
                                             "SnowUnpaved3d.bmp", "SnowPaths3d.bmp", "SnowEdges2d.bmp",
                                             "BarrenTrees3d.bmp", "BarrenBlocked3d.bmp", "SnowBridges3d.bmp"}},
        {{kGroundSnow, kWaterFrozen, kTreesSnow, 0}, {"Frozen3d.bmp", "SnowStreams3d.bmp", "SnowRivers5d.bmp",
                                                      "SnowTrees3d.bmp", "SnowBlocked3d.bmp", "SnFrBridges3d.bmp",
                                                      "SnFrBridges4d.bmp", "SnFrBridges5d.bmp"}},
        {{0, kWaterFrozen, 0, 0}, {"Brown2d.bmp", "FrozenBridges3d.bmp"}},
    };
    // The cases share one view and run in order. Each differs from the conditions before it, which
    // is what makes SetConditions load again; two equal neighbours would leave the recorder empty.
    for (const auto& c : cases) {
        v.recorder.Clear();
        v.view.SetConditions(c.conditions);
        for (const auto& name : c.loaded) EXPECT_TRUE(Has(v.recorder.loads, name)) << name;
        // Paddies and sand dunes are not part of the regular set. No Paddies3d.bmp was written and
        // the map has no desert theatre, so neither name may turn up under any of the conditions.
        EXPECT_FALSE(Has(v.recorder.loads, "Paddies3d.bmp"));
        EXPECT_FALSE(Has(v.recorder.loads, "SandDune3d.bmp"));
    }
    // These are the conditions of the last case again, so nothing is read a second time.
    v.recorder.Clear();
    v.view.SetConditions({0, kWaterFrozen, 0, 0});
    EXPECT_TRUE(v.recorder.loads.empty());
}

TEST_F(TerrainArt, ProbesAndTheatres) {
    // These four files steer the test. The paddies and shore edges are loaded only if their file
    // is found, and the TRO- file is the one prefixed picture that exists.
    WriteSheet(dir_, "Paddies3d.bmp", 4, 4, 0);
    WriteSheet(dir_, "ShoreEdge2d.bmp", 4, 4, 0);
    WriteSheet(dir_, "Terrain2d.bmp", 4, 4, 0);
    WriteSheet(dir_, "TRO-Terrain2d.bmp", 4, 4, 0);
    MapSpec spec{Rows(2, 2)};
    Map(spec);
    CreatedView<CTerrainView> v(64, 64, &map_);
    // Ground Normal: shore edges by their own probe; no prefixes without a theatre.
    v.view.SetConditions({0, 0, 1, 0});
    EXPECT_TRUE(Has(v.recorder.loads, "Paddies3d.bmp"));
    EXPECT_TRUE(Has(v.recorder.loads, "ShoreEdge2d.bmp"));
    // Only ShoreEdge2d.bmp was written, yet the 5d file is asked for as well: finding one file
    // decides for the whole group.
    EXPECT_TRUE(Has(v.recorder.loads, "ShoreEdge5d.bmp"));
    EXPECT_FALSE(Has(v.recorder.loads, "GrassEdges2d.bmp"));
    EXPECT_TRUE(Has(v.recorder.loads, "Terrain2d.bmp"));
    // Ground Soft: shore edges only with grass edges.
    v.recorder.Clear();
    v.view.SetConditions({kGroundSoft, 0, 1, 0});
    EXPECT_FALSE(Has(v.recorder.loads, "ShoreEdge2d.bmp"));
    // The map's theatre alone changes: a reload, prefixed where the file exists.
    spec.theatre = 3;
    Map(spec);
    v.recorder.Clear();
    // The conditions equal those of the previous call, so the reload can come only from the
    // changed theatre.
    v.view.SetConditions({kGroundSoft, 0, 1, 0});
    EXPECT_TRUE(Has(v.recorder.loads, "TRO-Terrain2d.bmp"));
    // There is no TRO-Terrain1d.bmp, so the plain name is used. The choice is made file by file,
    // not once for the theatre.
    EXPECT_TRUE(Has(v.recorder.loads, "Terrain1d.bmp"));
    EXPECT_EQ(v.view.GetLoadedTheatre(), 3);
    // The desert: sand dunes always, wadi edges with the shore edges.
    spec.theatre = 2;
    Map(spec);
    v.recorder.Clear();
    v.view.SetConditions({0, 0, 1, 0});
    EXPECT_TRUE(Has(v.recorder.loads, "SandDune3d.bmp"));
    EXPECT_TRUE(Has(v.recorder.loads, "WadiEdges3d.bmp"));
    // Written while the view is already running. The next change of conditions must find it, so
    // the result of an earlier look in the directory may not be kept.
    WriteSheet(dir_, "GrassEdges2d.bmp", 4, 4, 0);
    v.recorder.Clear();
    v.view.SetConditions({kGroundMud, 0, 1, 0});
    // The file on disk is GrassEdges2d.bmp without the Mud prefix. The plain name decides whether
    // the group is loaded, and the ground then decides the name asked for.
    EXPECT_TRUE(Has(v.recorder.loads, "MudGrassEdges2d.bmp"));
    EXPECT_TRUE(Has(v.recorder.loads, "ShoreEdge3d.bmp"));
    EXPECT_TRUE(Has(v.recorder.loads, "MudWadiEdges3d.bmp"));
    EXPECT_TRUE(Has(v.recorder.loads, "MudSandDune3d.bmp"));
}

// A picture that could not be read must not be tried again on every repaint, only after the
// conditions change.
TEST_F(TerrainArt, MissingConditionArtIsTriedOncePerChange) {
    Map({Rows(2, 2)});
    DrawRecorder r;
    CTerrainView view(&map_, 64, 64);
    // Set before Create, so that the loads of the first repaint are recorded.
    view.SetDrawObserver(&r);
    r.startDirectory = view.GetStartDirectory() + "\\";
    view.SetAutoScroll(true);
    ASSERT_TRUE(view.Create(nullptr, QRect(0, 0, 64, 64)));  // the first repaint loads the missing art
    view.KillTimer(0);
    view.KillTimer(1);
    EXPECT_TRUE(Has(r.loads, "Brown3d.bmp"));
    view.SetDrawObserver(nullptr);
    // A second view, already created. Its two repaints find the art still missing and must not ask
    // for it again.
    CreatedView<CTerrainView> v(64, 64, &map_);
    v.view.FullRepaint();
    v.view.FullRepaint();
    EXPECT_TRUE(v.recorder.loads.empty());
    v.view.SetConditions({kGroundMud, 0, 0, 0});
    EXPECT_TRUE(Has(v.recorder.loads, "Mud3d.bmp"));
}

// Position, size and source are given for the full-size sheet, and the piece is centred on the
// point. Mode 0 gives left 100 - 200/2 = 0 and top 100 - 86/2 = 57. Mode 4 divides by four and
// drops the remainder: size 50x21, source (100,31), left 100 - 25 = 75, top 100 - 10 = 90.
TEST_F(TerrainArt, BlitArtPieceScalesByMode) {
    // The three sheets halve in size from one to the next, as the pieces do, so every source
    // rectangle below stays inside its sheet.
    WriteSheet(dir_, "Fords3d.bmp", 800, 500, platform::gdi::Rgb(0, 0, 255));
    WriteSheet(dir_, "Fords4d.bmp", 400, 250, platform::gdi::Rgb(0, 0, 255));
    WriteSheet(dir_, "Fords5d.bmp", 200, 125, platform::gdi::Rgb(0, 0, 255));
    Map({Rows(10, 10)});
    CreatedView<CTerrainView> v(300, 300, &map_);
    const struct {
        int mode;
        std::string line;
    } cases[] = {
        {0, "fords m0 (0,57 200x86) <- (400,125)"},
        {3, "fords m1 (50,79 100x43) <- (200,62)"},
        {4, "fords m2 (75,90 50x21) <- (100,31)"},
    };
    for (const auto& c : cases) {
        // The mode change comes before Clear, so anything it draws itself stays out of the
        // compared list.
        v.view.SetViewMode(c.mode, 0, 0);
        v.recorder.Clear();
        v.view.BlitArtPiece(ArtGroup::Fords, 100, 100, 200, 86, 400, 125);
        EXPECT_EQ(v.recorder.draws, std::vector<std::string>{c.line});
    }
    // The piece reached the back surface at client pixels.
    EXPECT_EQ(v.view.BackSurface()->Pixels().GetPixel(100, 100), platform::gdi::Rgb(0, 0, 255));
    EXPECT_EQ(v.view.RefusedBlits(), 0);
}

TEST(TerrainTiles, VariantsCellsAndBands) {
    MapSpec spec{Rows(4, 3)};
    // One string per row and one character per column: (0, 0) stores 4, (3, 2) stores 3, and 0
    // means that no variant is stored.
    spec.variants = {"4000", "0000", "0003"};
    spec.elevation = {"3333", "3333", "3333"};
    CHexMap map;
    ReadMap(map, spec);
    CTerrainView view(&map, 64, 64);
    // No stored variant: (0, 0) has h = 28.
    EXPECT_EQ(view.GetTileVariant(1, 0, 6, true), (((5 * 1 + 11 * 2 + 2) * 1 + (7 * 2 + 3) * 2) % 6));
    // With the last argument false the stored 4 is ignored and the computed value is used: 28 % 6
    // = 4. In that formula row and column both count from 1, so (0, 0) gives 5 + 11 + 2 + 7 + 3 =
    // 28.
    EXPECT_EQ(view.GetTileVariant(0, 0, 6, false), 4);
    EXPECT_EQ(view.GetTileVariant(0, 0, 6, true), 3);  // stored 4
    // The stored 4 counts from 1, which makes it 3, and 3 % 3 = 0. The computed value would give
    // 28 % 3 = 1, so this also shows that the stored one was used.
    EXPECT_EQ(view.GetTileVariant(0, 0, 3, true), 0);
    // A flat map at level 3: step 12, offset -3, band 0 before the dither.
    EXPECT_EQ(view.BandStep(), 12);
    EXPECT_EQ(view.BandOffset(), -3);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            // The dither lifts a hex to the next band only where d is 0. On this map that is (2,
            // 1) alone: 21 + 20 + 31 = 72, and 72 % 6 = 0. At (0, 0), 31 % 6 = 1 leaves band 0.
            const int d = (21 * r + 10 * c + 31) % 6;
            EXPECT_EQ(view.GetElevationBand(c, r), d < 1 ? 1 : 0) << c << "," << r;
        }
    // The side-set table holds each of the 63 sets once.
    std::set<int> seen;
    // 63 different values with lowest 1 and highest 63 can only be the sets 1 to 63, once each. A
    // repeated set would make the size smaller.
    for (int i = 0; i < 63; ++i) seen.insert(SideSetTableEntry(i));
    EXPECT_EQ(seen.size(), 63u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 63);
    // Set 9 (N and S) is entry 2: its cells, and row 2 of each variant list.
    EXPECT_EQ(view.GetSideSetCell(HexDirectionSet(9)), (Point{72, 0}));
    // Cells are 36x30, six to a row. Set 63 is at column 2 of row 10, entry 10 * 6 + 2 = 62, the
    // last one. The empty set has no entry and gives (-1, -1).
    EXPECT_EQ(view.GetSideSetCell(HexDirectionSet(63)), (Point{36 * 2, 30 * 10}));
    EXPECT_EQ(view.GetSideSetCell(HexDirectionSet(0)), (Point{-1, -1}));
    // Every set finds the cell of its own entry.
    for (int i = 0; i < 63; ++i)
        EXPECT_EQ(view.GetSideSetCell(HexDirectionSet(static_cast<uint32_t>(SideSetTableEntry(i)))),
                  (Point{(i % 6) * 36, (i / 6) * 30}))
            << i;
    EXPECT_EQ(VariantListEntry(19, 2, 0), 0);
    EXPECT_EQ(VariantListEntry(19, 2, 11), 17);
    // A list ends at -1. Row 2 has twelve variants, numbers 0 to 11, so number 12 is the end mark.
    EXPECT_EQ(VariantListEntry(19, 2, 12), -1);
    EXPECT_EQ(VariantListEntry(15, 62, 5), 11);
    EXPECT_EQ(VariantListEntry(7, 0, 4), -1);
    // Every listed variant is a picture of its sheet.
    for (int width : {19, 15, 7})
        for (int row = 0; row < 63; ++row)
            for (int k = 0; k < width && VariantListEntry(width, row, k) != -1; ++k)
                EXPECT_LT(VariantListEntry(width, row, k), width == 19 ? 18 : width == 15 ? 12 : 6);
    // Icons are 32x32, twelve to a row: 206 = 17 * 12 + 2, so x = 2 * 32 = 64 and y = 17 * 32 =
    // 544.
    EXPECT_EQ(view.GetIconCell(206), (Point{64, 544}));
}

TEST(TerrainTiles, GroundTilesAndScale) {
    MapSpec spec{{"m dr", "?k  "}};
    // Levels are hexadecimal digits, so the c at (1, 0) is level 12. That hex takes row 12 of the
    // ground sheet, at y = 32 * 12.
    spec.elevation = {"0c00", "0000"};
    CHexMap map;
    ReadMap(map, spec);
    CTerrainView view(&map, 64, 64);
    EXPECT_EQ(view.BandStep(), 1);  // levels 0 to 12
    EXPECT_EQ(view.GetGroundTile2D(1, 0), (Point{38 * view.GetTileVariant(1, 0, 6, false), 32 * 12}));
    EXPECT_EQ(view.GetGroundTile3D(0, 0).y, 124 * 5);  // marsh
    EXPECT_EQ(view.GetGroundTile3D(2, 0).y, 124 * 10);  // hammada
    EXPECT_EQ(view.GetGroundTile3D(3, 0).y, 124 * 6);   // rough
    EXPECT_EQ(view.GetGroundTile3D(0, 1), (Point{0, 124 * 7}));  // impassible: the first cell
    EXPECT_EQ(view.GetGroundTile3D(1, 1).y, 124 * 12);  // wadi
    EXPECT_EQ(view.GetTerrainTile3D(3, 1, 1).y, 375);
    EXPECT_EQ(view.GetArtScale(-7), -7);
    EXPECT_EQ(view.GetZoomOffset(), 19);
}
