// What the terrain layer draws, and when it repaints.
#include <gtest/gtest.h>

#include <set>

#include "mapview/tests/map_fixture.h"

using namespace mapview_testing;
using platform::gdi::Color;
using platform::gdi::Point;
using platform::gdi::Rect;
using platform::gdi::Rgb;
using Lines = std::vector<std::string>;

namespace {

// The scenario layer's per-hex answers, set by the test.
class ScriptedTerrain : public CTerrainView {
public:
    using CTerrainView::CTerrainView;
    // These answers are read from the sets at the moment of drawing, so a test can change the sets
    // between two draws without telling the view.
    bool IsHexRubble(int c, int r) override { return rubble.count({c, r}) != 0; }
    bool IsBridgeDamaged(int c, int r) override { return damagedBridges.count({c, r}) != 0; }
    // Only the upper side of a listed hex counts as damaged; the other five directions answer
    // false.
    bool IsHexsideDamaged(int c, int r, HexDirection d) override {
        return damagedSides.count({c, r}) && d == HexDirection(HexDirection::kUp);
    }
    std::set<std::pair<int, int>> rubble, damagedBridges, damagedSides;
};

// Most tests here compare the recorder's text lines and need no picture files; only
// FlatColourOfAnOpenMap writes a sheet. A test's view is a local variable, so it is gone before
// the map_ it points to.
class TerrainDraw : public ::testing::Test {
protected:
    void SetUp() override { mapview::ResetDrawingMessages(); }
    platform::testing::ScopedTempDir dir_{true};
    mapview::RecordedDrawingMessages messages_;
    CHexMap map_;
};

// Keys are (column, row) and the value is a set of side bits running clockwise from the top: 1 is
// up, 2 up-right, 8 down, 16 down-left. Hexes not listed get the empty set. Positions are not
// checked, so they must lie inside the given size.
std::vector<std::string> SideRows(int columns, int rows, std::map<std::pair<int, int>, int> sets) {
    std::vector<std::string> out(rows, std::string(columns, SideChar(0)));
    for (const auto& [hex, mask] : sets) out[hex.second][hex.first] = SideChar(mask);
    return out;
}

}  // namespace

// A line reads: group, sheet member, target left and top with size, then source left and top.
// Pieces are centred on the hex at (26, 45), so the 38x32 ground piece starts at (26 - 19, 45 -
// 16) = (7, 29). The lines must come in this order, because later pieces cover earlier ones.
TEST_F(TerrainDraw, OneHexInPassOrderInBothModes) {
    MapSpec spec{{"f"}};
    spec.sides[kSideRoad] = {std::string(1, SideChar(1 | 8))};
    spec.sides[kSideStream] = {std::string(1, SideChar(1))};
    ReadMap(map_, spec);
    CreatedView<ScriptedTerrain> v(100, 100, &map_);
    v.view.FullRepaint();
    EXPECT_EQ(v.recorder.draws, (Lines{"ground 2D m0 (7,29 38x32) <- (152,0)", "hex sides 2D m0 (5,27 42x36) <- (0,0)",
                                       "paved roads 2D m0 (8,30 36x30) <- (72,0)",
                                       "terrain 2D m0 (8,30 36x30) <- (108,420)"}));
    v.view.SetViewMode(kView2DZoomOut, 0, 0);
    // Drops what the mode change recorded, so the list and the count of one full repaint belong to
    // the call below.
    v.recorder.Clear();
    v.view.FullRepaint();
    EXPECT_EQ(v.recorder.draws, (Lines{"ground 2D m1 (4,15 19x16) <- (76,0)", "hex sides 2D m1 (3,14 21x18) <- (0,0)",
                                       "paved roads 2D m1 (4,16 18x15) <- (36,0)",
                                       "terrain 2D m1 (4,16 18x15) <- (54,210)"}));
    EXPECT_EQ(v.recorder.fullRepaints, 1);
}

TEST_F(TerrainDraw, WaterEdgesByCorner) {
    // Column c has its centre at x = 26 + 26c and row r at y = 45 + 30r, with odd columns 15
    // higher. So (1, 1) is at (52, 60), and its upper and lower side neighbours are in rows 0 and
    // 1 of the columns beside it.
    ReadMap(map_, {{"   ", " w ", "   "}});
    CreatedView<ScriptedTerrain> v(100, 100, &map_);
    v.recorder.Clear();
    v.view.DrawHexBase2D(1, 1);  // centre (52, 60), land all round
    EXPECT_EQ(v.recorder.draws,
              (Lines{"terrain 2D m0 (34,45 36x30) <- (0,330)", "edges 2D m0 (52,45 16x16) <- (88,1)",
                     "edges 2D m0 (36,45 25x13) <- (38,1)", "edges 2D m0 (34,51 18x18) <- (0,7)",
                     "edges 2D m0 (35,62 18x12) <- (182,20)", "edges 2D m0 (50,61 16x14) <- (160,18)",
                     "edges 2D m0 (53,50 16x20) <- (128,8)"}));

    ReadMap(map_, {{"w w", "www", "www"}});  // land only up
    // Frozen water uses the next row of the terrain sheet, y = 360 instead of 330. With land on
    // one side only, two edge pieces remain, one for each end of that side.
    v.view.SetConditions({0, kWaterFrozen, 0, 0});
    v.recorder.Clear();
    v.view.DrawHexBase2D(1, 1);
    EXPECT_EQ(v.recorder.draws, (Lines{"terrain 2D m0 (34,45 36x30) <- (0,360)", "edges 2D m0 (52,44 16x11) <- (179,46)",
                                       "edges 2D m0 (36,44 16x11) <- (164,46)"}));
    // A beach against land takes the grass edges, except on snow.
    ReadMap(map_, {{"www", "wa ", "www"}});  // land only down-right of (1, 1)
    v.view.SetConditions({0, 0, 0, 0});
    v.recorder.Clear();
    v.view.DrawHexBase2D(1, 1);
    // The beach has no level row of its own: it takes the ground row at 13 * 32 = 416, just below
    // the rows for levels 0 to 12.
    EXPECT_EQ(v.recorder.draws, (Lines{"ground 2D m0 (33,44 38x32) <- (0,416)",
                                       "grass edges 2D m0 (55,62 12x12) <- (18,36)",
                                       "grass edges 2D m0 (55,56 14x12) <- (42,45)"}));
    v.view.SetConditions({kGroundSnow, 0, 0, 0});
    v.recorder.Clear();
    v.view.DrawHexBase2D(1, 1);
    // Just the ground piece is left; the two grass edges are gone.
    EXPECT_EQ(v.recorder.draws.size(), 1u);
}

// Sides shared by two hexes are drawn by one of them. The river set 1 | 2 | 8 loses its down side,
// which leaves 3, found at column 2 of the 42-pixel cells: x = 84. Of the cliffs, only the upper
// one is drawn here, since (1, 0) is lower and (1, 2) is higher.
TEST_F(TerrainDraw, SideLinesFeaturesAndCrossings) {
    MapSpec spec{{"   ", "   ", "   "}};
    spec.elevation = {"001", "010", "020"};
    spec.sides[kSideRiver] = SideRows(3, 3, {{{1, 1}, 1 | 2 | 8}});
    spec.sides[kSideCliff] = SideRows(3, 3, {{{1, 1}, 1 | 8}});          // S faces a higher hex
    spec.sides[kSideEscarpment] = SideRows(3, 3, {{{1, 1}, 2}});         // NE: the same level
    spec.sides[kSideFord] = SideRows(3, 3, {{{1, 1}, 1}});
    spec.sides[kSideLtBridge] = SideRows(3, 3, {{{1, 1}, 2}});
    spec.sides[kSideHvBridge] = SideRows(3, 3, {{{1, 1}, 4 | 8}});       // S belongs to the hex below
    spec.sides[kSideRail] = SideRows(3, 3, {{{1, 1}, 1 | 8}});
    spec.sides[kSideRoad] = SideRows(3, 3, {{{1, 1}, 1}});
    spec.sides[kSideUnpaved] = SideRows(3, 3, {{{1, 1}, 32}});
    spec.sides[kSidePath] = SideRows(3, 3, {{{1, 1}, 16}});
    spec.sides[kSideEmbankment] = SideRows(3, 3, {{{1, 2}, 16}});  // its only side: SW, above its neighbour
    ReadMap(map_, spec);
    CreatedView<ScriptedTerrain> v(100, 100, &map_);
    v.recorder.Clear();
    v.view.DrawHexsideLines2D(1, 2);
    // The count of all pieces comes first, so the embankment found next is the only thing drawn.
    // Down-left is direction 4 counting from the top, hence x = 4 * 42 = 168.
    EXPECT_EQ(v.recorder.Matching("<- ").size(), 1u);
    EXPECT_EQ(v.recorder.Matching("<- (168,288)").size(), 1u);
    // Marks the upper side of (1, 1) as damaged. This adds the icon at the end of the list: 32x32
    // around (52, 45), the middle of the hex's top edge.
    v.view.damagedSides.insert({1, 1});
    v.recorder.Clear();
    v.view.DrawHexsideLines2D(1, 1);
    v.view.DrawCrossings2D(1, 1);
    EXPECT_EQ(v.recorder.draws,
              (Lines{"hex sides 2D m0 (31,42 42x36) <- (84,36)", "hex sides 2D m0 (31,42 42x36) <- (0,216)",
                     "hex sides 2D m0 (31,42 42x36) <- (42,468)", "hex sides 2D m0 (31,42 42x36) <- (0,324)",
                     "hex sides 2D m0 (31,42 42x36) <- (42,108)", "hex sides 2D m0 (31,42 42x36) <- (84,180)",
                     "paths 2D m0 (34,45 36x30) <- (144,60)", "unpaved roads 2D m0 (34,45 36x30) <- (144,0)",
                     "rail 2D m0 (34,45 36x30) <- (72,0)", "paved roads 2D m0 (34,45 36x30) <- (180,0)",
                     "icon Icons2d 36 (36,29 32x32)"}));
    // Frozen water: rivers on row 2 and no fords.
    v.view.SetConditions({0, kWaterFrozen, 0, 0});
    v.recorder.Clear();
    v.view.DrawHexsideLines2D(1, 1);
    v.view.DrawCrossings2D(1, 1);
    // The river keeps its column and moves one 36-pixel row down, from y = 36 to y = 72.
    EXPECT_EQ(v.recorder.draws[0], "hex sides 2D m0 (31,42 42x36) <- (84,72)");
    EXPECT_TRUE(v.recorder.Matching("<- (0,324)").empty());
}

// A hex with a side in only one crossing or connection layer draws it.
TEST_F(TerrainDraw, EachCrossingAndConnectionLayerAloneDraws) {
    for (const int layer : {kSideFord, kSideLtBridge, kSideMedBridge, kSideHvBridge, kSideRoad, kSideUnpaved, kSidePath,
                            kSideRail}) {
        // A new map for every layer, so that no side from an earlier pass can account for the
        // single draw. This catches a layer left out of a test that decides whether a hex has
        // anything to draw.
        MapSpec spec{{"   ", "   ", "   "}};
        spec.sides[layer] = SideRows(3, 3, {{{1, 1}, 1}});
        CHexMap map;
        ReadMap(map, spec);
        CreatedView<ScriptedTerrain> v(100, 100, &map);
        v.recorder.Clear();
        v.view.DrawCrossings2D(1, 1);
        EXPECT_EQ(v.recorder.draws.size(), 1u) << layer;
    }
}

TEST_F(TerrainDraw, BridgeHexesAndOverlays) {
    MapSpec spec{{"wvcm?", "     "}};
    spec.sides[kSideRoad] = SideRows(5, 2, {{{0, 0}, 2 | 16}});  // across the water, up-right to down-left
    ReadMap(map_, spec);
    CreatedView<ScriptedTerrain> v(200, 100, &map_);
    v.recorder.Clear();
    v.view.DrawCrossings2D(0, 0);  // no road pieces of its own, the bridge on axis 1
    EXPECT_EQ(v.recorder.draws, (Lines{"terrain 2D m0 (8,30 36x30) <- (36,600)"}));
    // Damaged bridges lie three columns further along the same row: axis 1 is at x = 36, and its
    // damaged form at 4 * 36 = 144.
    v.view.damagedBridges.insert({0, 0});
    v.recorder.Clear();
    v.view.DrawCrossings2D(0, 0);
    EXPECT_EQ(v.recorder.draws, (Lines{"terrain 2D m0 (8,30 36x30) <- (144,600)"}));
    v.view.rubble = {{1, 0}, {2, 0}};
    v.recorder.Clear();
    // Columns 1 to 4 hold v, c, m and ?, which give one piece each. Only the first two are in the
    // rubble set.
    for (int c = 1; c < 5; ++c) v.view.DrawOverlay2D(c, 0);
    EXPECT_EQ(v.recorder.draws, (Lines{"terrain 2D m0 (34,15 36x30) <- (0,570)", "terrain 2D m0 (60,30 36x30) <- (144,570)",
                                       "terrain 2D m0 (86,15 36x30) <- (36,90)", "terrain 2D m0 (112,30 36x30) <- (0,660)"}));
    // Marsh: another row in the desert; open ground when the water freezes.
    spec.theatre = 2;
    // The view is not told about the new theatre through SetConditions. The marsh row still
    // changes, from y = 90 to y = 120, so drawing must read the theatre from the map itself.
    ReadMap(map_, spec);
    v.recorder.Clear();
    v.view.DrawOverlay2D(3, 0);
    EXPECT_EQ(v.recorder.draws, (Lines{"terrain 2D m0 (86,15 36x30) <- (36,120)"}));
    v.view.SetConditions({0, kWaterFrozen, 0, 0});
    v.recorder.Clear();
    v.view.DrawOverlay2D(3, 0);
    EXPECT_TRUE(v.recorder.draws.empty());
}

TEST_F(TerrainDraw, EveryPieceLiesInsideItsSheet) {
    // Full-size sheet sizes of the 2D groups.
    const std::map<std::string, std::pair<int, int>> sheets = {
        {"terrain 2D", {696, 990}}, {"hex sides 2D", {294, 540}}, {"ground 2D", {228, 448}},
        {"edges 2D", {211, 60}},    {"grass edges 2D", {211, 60}}, {"paved roads 2D", {216, 330}},
        {"unpaved roads 2D", {216, 330}}, {"paths 2D", {216, 330}}, {"rail 2D", {216, 330}}};
    // Every terrain, level and road-like set on one map, with rubble everywhere.
    std::string row0, row1, row2;
    // The top row holds each terrain once, the middle row alternates water and beach so that edges
    // occur, and the bottom row mixes the terrains in steps of five. Impassible terrain is written
    // as '?' in the top row and replaced by terrain 0 in the bottom one.
    for (int t = 0; t < kTerrainCount; ++t) {
        row0 += t == kTerrainImpassible ? '?' : GetTerrainLetter(t);
        row1 += "wa"[t % 2];
        row2 += GetTerrainLetter((t * 5) % kTerrainCount == kTerrainImpassible ? 0 : (t * 5) % kTerrainCount);
    }
    MapSpec spec{{row0, row1, row2}};
    std::string e(kTerrainCount, '0');
    // Runs through all thirteen levels, so that the ground rows are reached up to level 12.
    for (int c = 0; c < kTerrainCount; ++c) e[c] = "0123456789abc"[c % 13];
    spec.elevation = {e, e, std::string(kTerrainCount, '5')};
    std::map<std::pair<int, int>, int> sets;
    // The sum is taken mod 63 before 1 is added, so a set is never empty and never above 63. For
    // example, (2, 1) gets 1 + (6 + 7) % 63 = 14.
    for (int c = 0; c < kTerrainCount; ++c)
        for (int r = 0; r < 3; ++r) sets[{c, r}] = 1 + (c * 3 + r * 7) % 63;
    for (int layer = 0; layer < kHexSideLayerCount; ++layer) spec.sides[layer] = SideRows(kTerrainCount, 3, sets);
    spec.theatre = 4;
    for (int rubble = 0; rubble < 2; ++rubble)
        for (int frozen = 0; frozen < 2; ++frozen) {
            ReadMap(map_, spec);
            CreatedView<ScriptedTerrain> v(800, 200, &map_);
            if (rubble) {
                for (int c = 0; c < kTerrainCount; ++c)
                    for (int r = 0; r < 3; ++r) v.view.rubble.insert({c, r}), v.view.damagedBridges.insert({c, r});
            }
            v.view.SetConditions({0, frozen, 0, 0});
            v.recorder.Clear();
            v.view.FullRepaint();
            // Without a minimum number of blits, an empty list would pass the loop below without
            // checking anything.
            ASSERT_GT(v.recorder.blits, 200);
            for (const auto& line : v.recorder.draws) {
                char group[40] = {};
                int member, l, t, w, h, sx, sy;
                // Icon lines have no member number and another layout, so they cannot be read by
                // the pattern below.
                if (line.rfind("icon", 0) == 0) continue;
                // The group is read up to the first 'm', so this works only for group names
                // without that letter. The limit of 39 leaves room for the closing zero in the
                // 40-byte buffer.
                ASSERT_EQ(std::sscanf(line.c_str(), "%39[^m]m%d (%d,%d %dx%d) <- (%d,%d)", group, &member, &l, &t, &w, &h,
                                      &sx, &sy),
                          8)
                    << line;
                std::string name(group);
                // Removes the space before the 'm': "edges 2D " becomes "edges 2D", as in the
                // table.
                name.pop_back();
                ASSERT_TRUE(sheets.count(name)) << line;
                const auto [sw, sh] = sheets.at(name);
                // Pieces are not stretched, so the target size is also the source size. A 36x30
                // terrain piece from (0,660) ends at (36,690), inside 696x990.
                EXPECT_TRUE(sx >= 0 && sy >= 0 && sx + w <= sw && sy + h <= sh) << line;
            }
        }
}

TEST_F(TerrainDraw, FlatColourOfAnOpenMap) {
    // With all conditions at 0 the ground comes from the Brown sheet: six variants of 38 pixels
    // across and fourteen rows of 32 down.
    WriteSheet(dir_, "Brown2d.bmp", 228, 448, Rgb(0, 160, 0));
    ReadMap(map_, {Rows(3, 3)});
    CreatedView<ScriptedTerrain> v(120, 150, &map_);
    v.view.FullRepaint();
    const auto& back = v.view.BackSurface()->Pixels();
    // Nothing may be drawn left of 7 or above 14: the leftmost ground piece starts at 26 - 19 = 7,
    // and the highest, in odd column 1, at 30 - 16 = 14.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 120; ++x)
            if (x < 7 || y < 14) {
                ASSERT_EQ(back.GetPixel(x, y), platform::gdi::kBlack) << x << "," << y;
            }
    EXPECT_EQ(back.GetPixel(20, 50), Rgb(0, 160, 0));
    EXPECT_EQ(back.GetPixel(60, 100), Rgb(0, 160, 0));
    // The hot-spot square of (0, 0), inside (14, 33)..(38, 57).
    EXPECT_EQ(back.GetPixel(14, 45), Rgb(255, 0, 0));
    EXPECT_EQ(v.view.RefusedBlits(), 0);
}

TEST_F(TerrainDraw, CompassAndLabelAnchors) {
    MapSpec spec{Rows(3, 3)};
    spec.compassColumn = spec.compassRow = 1;
    spec.compassValue = 9;  // taken mod 8
    // The first two numbers place a label by column and row, with .5 for the middle of the hex:
    // 1.5 1.5 is (1, 1), drawn at (52, 60), and 2.5 0.5 is (2, 0), at (78, 45).
    spec.labels = {"1.5 1.5 0 0 1 Hill", "0.5 0.5 7 5 9 Big", "2.5 0.5 -3 2 2 Ford"};
    ReadMap(map_, spec);
    CreatedView<ScriptedTerrain> v(120, 150, &map_);
    v.view.ShowLocationLabels(true);
    // One compass icon, six letters and three labels.
    ASSERT_EQ(v.recorder.draws.size(), 10u);
    EXPECT_EQ(v.recorder.draws[0], "icon Icons2d 206 (36,44 32x32)");
    // Value 9 counts as 1, so the upper side reads NE and the rest follow clockwise. Six sides
    // share eight compass points, so two are skipped, here SE and NW.
    const char* letters[] = {"NE", "E", "S", "SW", "W", "N"};
    const int xs[] = {52, 78, 78, 52, 26, 26};
    // Lines are cut at the first comma, so only the text and its x are compared, not y.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(v.recorder.draws[1 + k].substr(0, v.recorder.draws[1 + k].find(',')),
                  "text \"" + std::string(letters[k]) + "\" at " + std::to_string(xs[k]));
    EXPECT_EQ(v.recorder.draws[7], "text \"+ Hill\" at 52,60");
    EXPECT_EQ(v.recorder.draws[8], "text \"Big\" at 26,45");  // an unknown side is centred
    EXPECT_EQ(v.recorder.draws[9], "text \"Ford +\" at 78,45");
    EXPECT_EQ(v.recorder.fullRepaints, 0);
    // Labels turn with the map; the compass shows only in 2D Normal.
    v.view.ShowLocationLabels(false);
    v.view.SetViewMode(kView2DZoomOut, 0, 0);
    v.recorder.Clear();
    v.view.ShowLocationLabels(true);
    EXPECT_EQ(v.recorder.draws.size(), 3u);
    // A negative value wraps round as well: -1 counts as 7, which puts NW on the upper side.
    spec.compassValue = -1;
    ReadMap(map_, spec);
    v.view.SetViewMode(kView2DNormal, 0, 0);
    v.recorder.Clear();
    v.view.ShowLocationLabels(true);
    EXPECT_EQ(v.recorder.draws[1].substr(0, 10), "text \"NW\" ");
}

TEST_F(TerrainDraw, RepaintCounters) {
    ReadMap(map_, {Rows(10, 10)});
    CreatedView<ScriptedTerrain> v(200, 200, &map_);
    // Reading the counters also clears the recorder. Checks on single rectangles must therefore
    // come before the call to counts() for the same step.
    auto counts = [&] {
        std::pair<int, size_t> c{v.recorder.fullRepaints, v.recorder.repaints.size()};
        v.recorder.Clear();
        return c;
    };
    using C = std::pair<int, size_t>;
    v.view.OnSize(0, 150, 180);
    EXPECT_EQ(counts(), (C{0, 0}));  // shrinking
    // Compared with the size just set, 150 wide, not with the size at creation. Growing uncovers
    // new area, so everything is painted again.
    v.view.OnSize(0, 160, 180);
    EXPECT_EQ(counts(), (C{1, 1}));  // growing in one direction
    // The hot spot is already there, so the old and the new hex are one and a single rectangle is
    // repainted.
    v.view.SetHotSpot(0, 0);
    EXPECT_EQ(counts(), (C{0, 1}));
    EXPECT_EQ(v.recorder.repaints.size(), 0u);
    // Moving it repaints two hexes: the old one to remove the outline, the new one to draw it.
    // Each rectangle reaches 26 to the sides and 30 up and down from the centre.
    v.view.SetHotSpot(2, 3);
    EXPECT_EQ(v.recorder.repaints[0], (Rect{0, 15, 52, 75}));   // around (0, 0): centre (26, 45)
    EXPECT_EQ(v.recorder.repaints[1], (Rect{52, 105, 104, 165}));  // around (2, 3): centre (78, 135)
    EXPECT_EQ(counts(), (C{0, 2}));
    // The order of the rows matters, since each toggle builds on the state left by the one before.
    // Switching something on draws over the picture, and switching it off needs a full repaint to
    // uncover what lay below. The sixth row is the exception: contours switched on while the
    // outlines show also cost a full repaint.
    const struct {
        void (CTerrainView::*toggle)();
        int full;
    } toggles[] = {{&CTerrainView::ToggleHexOutlines, 0}, {&CTerrainView::ToggleHexOutlines, 1},
                   {&CTerrainView::ToggleHexContours, 0}, {&CTerrainView::ToggleHexOutlines, 0},
                   {&CTerrainView::ToggleHexContours, 1}, {&CTerrainView::ToggleHexContours, 1},
                   {&CTerrainView::ToggleMapCoordinates, 0}, {&CTerrainView::ToggleMapCoordinates, 1}};
    for (const auto& t : toggles) {
        (v.view.*t.toggle)();
        EXPECT_EQ(counts().first, t.full);
    }
    v.view.ShowLocationLabels(true);
    EXPECT_EQ(counts().first, 0);
    v.view.ShowLocationLabels(false);
    EXPECT_EQ(counts().first, 1);
    // Scrolling one column repaints the strip that came in.
    v.view.SetHorzPos(1);
    ASSERT_EQ(v.recorder.repaints.size(), 1u);
    EXPECT_EQ(v.recorder.repaints[0], (Rect{200, 0, 226, 200}));  // client 174..200, scrolled by 26
}

TEST_F(TerrainDraw, BlinkRules) {
    ReadMap(map_, {Rows(10, 10)});
    CreatedView<ScriptedTerrain> v(200, 200, &map_);
    const auto& back = v.view.BackSurface()->Pixels();
    ASSERT_EQ(back.GetPixel(14, 45), Rgb(255, 0, 0));
    v.view.OnTimer(0);
    EXPECT_FALSE(v.view.IsHotSpotOutlineOn());
    EXPECT_NE(back.GetPixel(14, 45), Rgb(255, 0, 0));
    ASSERT_EQ(v.recorder.repaints.size(), 1u);
    EXPECT_EQ(v.recorder.repaints[0], (Rect{0, 15, 52, 75}));  // only the hot-spot hex
    // With the labels shown it may come back, never go.
    v.view.ShowLocationLabels(true);
    v.view.OnTimer(0);
    EXPECT_TRUE(v.view.IsHotSpotOutlineOn());
    v.view.OnTimer(0);
    EXPECT_TRUE(v.view.IsHotSpotOutlineOn());
    v.view.ShowLocationLabels(false);
    // The outline is on at this point, so a blink by mistake would turn it off and be noticed.
    v.view.OnTimer(7);  // other timers do not blink
    EXPECT_TRUE(v.view.IsHotSpotOutlineOn());
    // No blinking in 3D.
    v.view.SetViewMode(kView3DNormal, 0, 0);
    // Clears the repaint of the mode change, so the empty list below speaks for the timer alone.
    v.recorder.Clear();
    v.view.OnTimer(0);
    EXPECT_TRUE(v.view.IsHotSpotOutlineOn());
    EXPECT_TRUE(v.recorder.repaints.empty());
    // Stopping the blink leaves the outline on.
    v.view.SetViewMode(kView2DNormal, 0, 0);
    // Turns the outline off first. Otherwise the check after stopping the blink would pass even if
    // stopping did not bring the outline back.
    v.view.OnTimer(0);
    v.view.ToggleHotSpotBlink();
    EXPECT_FALSE(v.view.IsHotSpotBlinking());
    EXPECT_FALSE(v.view.IsTimerRunning(0));
    EXPECT_TRUE(v.view.IsHotSpotOutlineOn());
    v.view.ToggleHotSpotBlink();
    EXPECT_TRUE(v.view.IsTimerRunning(0));
    v.view.KillTimer(0);
}

TEST_F(TerrainDraw, OutlinesContoursAndCoordinates) {
    ReadMap(map_, {Rows(4, 4)});
    CreatedView<ScriptedTerrain> v(150, 150, &map_);
    const auto& back = v.view.BackSurface()->Pixels();
    // Remembered before any toggle, to show that contours leave this pixel alone on flat ground.
    const Color before = back.GetPixel(50, 45);
    v.view.ToggleHexContours();  // a flat map has no contours
    EXPECT_EQ(back.GetPixel(50, 45), before);
    v.view.ToggleHexContours();
    v.view.ToggleHexOutlines();  // top edge of (1, 1) runs along y = 45
    EXPECT_EQ(back.GetPixel(50, 45), Rgb(99, 99, 99));
    v.view.ToggleHexOutlines();
    v.view.ToggleRotation(0, 0);
    v.recorder.Clear();
    v.view.ToggleMapCoordinates();
    // Each coordinate is written twice, as a shadow and as the text itself. The map is rotated,
    // yet "3,2" stands at (104, 90), the centre of hex (3, 2) on the display, so the numbers
    // follow the display and not the map.
    EXPECT_EQ(v.recorder.Matching("\"3,2\"").size(), 2u);
    EXPECT_EQ(v.recorder.Matching("\"3,2\" at 104,90").size(), 1u);  // white, over the shadow at (105, 91)
}

TEST_F(TerrainDraw, ScenarioModeRotationAndCentring) {
    ReadMap(map_, {Rows(20, 20)});
    CreatedView<ScriptedTerrain> v(200, 200, &map_);  // visible 6 x 4
    // Puts the hot spot at the far corner, which will lie outside the smaller map read next.
    v.view.SetHotSpot(19, 19);
    ReadMap(map_, {Rows(4, 3)});
    v.recorder.Clear();
    // The hot spot is moved to the last column and row of the 4x3 map. The second argument decides
    // whether to repaint, and repainting must be enabled again afterwards even when it is false.
    v.view.ApplyScenario({0, 0, 0, 0}, false);
    EXPECT_EQ(v.view.GetHotSpot(), (HexPos{3, 2}));
    EXPECT_EQ(v.view.GetHoverHex(), (HexPos{0, 0}));
    EXPECT_EQ(v.recorder.fullRepaints, 0);
    EXPECT_TRUE(v.view.IsRepaintEnabled());
    v.view.ApplyScenario({0, 0, 0, 0}, true);
    EXPECT_EQ(v.recorder.fullRepaints, 1);
    // Rotating keeps the map hex of the hot spot.
    v.view.SetHotSpot(0, 0);
    v.view.RotateMapKeepingHotSpot();
    // Rotation counts from the opposite corner: column 4 - 1 - 0 = 3 and row 3 - 1 - 0 = 2.
    // RotateHex leads back to the map hex (0, 0).
    EXPECT_EQ(v.view.GetHotSpot(), (HexPos{3, 2}));
    EXPECT_EQ(v.view.RotateHex(v.view.GetHotSpot()), (HexPos{0, 0}));
    EXPECT_EQ(v.view.JumpToMapPoint({26, 45}), (HexPos{3, 2}));  // display (0, 0)
    // Turns the map back, so the odd-sized map below starts unrotated.
    v.view.RotateMapKeepingHotSpot();
    // An odd column count does not rotate, but repaints and sets the hot spot again.
    ReadMap(map_, {Rows(3, 3)});
    v.view.ApplyScenario({0, 0, 0, 0}, false);
    v.recorder.Clear();
    v.view.RotateMapKeepingHotSpot();
    EXPECT_FALSE(v.view.IsRotated());
    EXPECT_EQ(v.recorder.fullRepaints, 1);
    // One for the full repaint and one for setting the hot spot to the hex it already has.
    EXPECT_EQ(v.recorder.repaints.size(), 2u);
    // Centring clamps to the ranges.
    ReadMap(map_, {Rows(20, 20)});
    v.view.ApplyScenario({0, 0, 0, 0}, false);
    int h, vv;
    v.view.CenterOnHex(1, 1, h, vv);
    EXPECT_EQ((std::pair{h, vv}), (std::pair{0, 0}));
    // The ranges end at 20 - 6 = 14 and 20 - 4 = 16. Unclamped, this would be 19 - 3 = 16 and 19 -
    // 2 = 17.
    v.view.CenterOnHex(19, 19, h, vv);
    EXPECT_EQ((std::pair{h, vv}), (std::pair{14, 16}));
    v.view.CenterOnHex(10, 10, h, vv);
    EXPECT_EQ((std::pair{h, vv}), (std::pair{7, 8}));
    EXPECT_EQ(v.view.CenterOnPoint({v.view.GetHexCentreX(10, 10), v.view.GetHexCentreY(10, 10)}), (HexPos{10, 10}));
    EXPECT_EQ((std::pair{v.view.HorzPos(), v.view.VertPos()}), (std::pair{7, 8}));
    // A mode change keeps the hex in the middle and repaints once.
    v.recorder.Clear();
    v.view.SetViewMode(kView2DZoomOut, 10, 10);
    EXPECT_EQ(v.recorder.fullRepaints, 1);
    // Columns are 13 pixels apart here, half of 26. The divisions drop remainders: 200 / 13 = 15,
    // (15 - 1) / 2 = 7, so the position is 3.
    EXPECT_EQ(v.view.HorzPos(), 10 - (200 / 13 - 1) / 2);
}

TEST_F(TerrainDraw, HotSpotClipIn3DLeavesOutHigherHexesInFront) {
    MapSpec spec{Rows(2, 3)};
    // Hex (0, 1) is three levels high and stands in front of (0, 0), so it hides the lower part of
    // it.
    spec.elevation = {"00", "30", "00"};
    ReadMap(map_, spec);
    CreatedView<ScriptedTerrain> v(400, 400, &map_);
    v.view.SetViewMode(kView3DNormal, 0, 0);
    v.view.PushHexClip(0, 0);  // centre (150, 215); (0, 1) starts at y = 222
    const auto* clip = v.view.TopClipRegion();
    ASSERT_NE(clip, nullptr);
    // The points are written in map pixels, while the clip region is in client pixels, so the
    // scroll offsets are subtracted.
    const int dx = -v.view.GetScrollOffsetX(), dy = -v.view.GetScrollOffsetY();
    // Two points in one column on either side of y = 222: 200 still belongs to the hot-spot hex,
    // while 230 is covered by the higher hex and must stay out of the clip.
    EXPECT_TRUE(clip->Contains({150 + dx, 200 + dy}));
    EXPECT_FALSE(clip->Contains({150 + dx, 230 + dy}));
    // Every pushed clip needs its own pop. Depth 0 shows that pushing a hex clip added just one
    // entry.
    v.view.PopClip();
    EXPECT_EQ(v.view.ClipDepth(), 0u);
}
