/*
 * Checks the random map generator, both through single pieces such as roads, patches and slopes
 * and through whole runs of its passes. The generator works on globals: Prepare sets the settings
 * and dimensions, the seed fixes the rolls, and the results lie in the cell array and the label
 * lists. A test that calls a piece directly allocates the cells first, while RunRandomMapPasses is
 * called straight after seeding. The whole-map tests check rules, such as a bridge wherever a road
 * crosses water, instead of comparing with a fixed picture.
 */
#include "frontend/generator/random_map.h"

#include <gtest/gtest.h>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/generator_state.h"
#include "frontend/generator/random_map_pieces.h"

using namespace frontend;

namespace {

// Settings left out fall back to the defaults, so nothing of an earlier test stays behind. The
// cell count is multiplied as int, because 420 x 400 = 168000 would not fit the 16-bit type of
// width and height. The cells are not allocated here.
void Prepare(int width, int height, const RandomMapSettings& settings = {}) {
    g_randomMapSettings = settings;
    g_mapDimensions = {static_cast<int16_t>(width), static_cast<int16_t>(height), width * height};
}

bool HasAnySide(int layer) {
    for (const MapCell& c : g_mapCells)
        if (c.sides[layer]) return true;
    return false;
}

// Every set side has its mirror on the neighbour (off-map sides aside).
void ExpectMirroredSides() {
    for (int i = 0; i < g_mapDimensions.cellCount; ++i)
        for (int d = 1; d <= 6; ++d) {
            if (!HasNeighbour(i, d)) continue;
            const MapCell& a = g_mapCells[i];
            const MapCell& b = g_mapCells[NeighbourCell(i, d)];
            // The heavy bridges are compared too, the road and rail layers are not. ASSERT_EQ
            // returns from this helper only, at the first mismatch, and the calling test goes on.
            for (int layer : {LAYER_STREAM, LAYER_RIVER, LAYER_GULLY, LAYER_HV_BRIDGE, LAYER_CLIFF, LAYER_HEDGE})
                ASSERT_EQ((a.sides[layer] & DirectionBit(d)) != 0, (b.sides[layer] & DirectionBit(OppositeDirection(d))) != 0)
                    << "layer " << layer << " cell " << i << " direction " << d;
        }
}

}  // namespace

TEST(RandomMap, NeighboursFollowTheColumnParity) {
    Prepare(6, 4);
    AllocateMapCells();
    // Column 1 (odd) of row 1: north-east and north-west lie in the row above.
    const int odd = 1 + 6 * 1, even = 2 + 6 * 1;
    // A cell's index is column + width * row, so these are the neighbours of cells 7 and 8; entry
    // 0 is unused. Directions run clockwise from 1 for north. Odd columns sit half a hex higher,
    // so direction 2 leads from cell 7 to cell 2 in the row above, but from cell 8 to cell 9 in
    // the same row.
    const int oddExpected[7] = {0, odd - 6, odd - 6 + 1, odd + 1, odd + 6, odd - 1, odd - 6 - 1};
    const int evenExpected[7] = {0, even - 6, even + 1, even + 6 + 1, even + 6, even + 6 - 1, even - 1};
    for (int d = 1; d <= 6; ++d) {
        EXPECT_EQ(NeighbourCell(odd, d), oddExpected[d]) << d;
        EXPECT_EQ(NeighbourCell(even, d), evenExpected[d]) << d;
        EXPECT_EQ(NeighbourCell(NeighbourCell(even, d), OppositeDirection(d)), even) << d;
    }
    EXPECT_FALSE(HasNeighbour(0, 1));
    EXPECT_FALSE(HasNeighbour(0, 5));
    // Cell 0 is in an even column, so its direction 3 leads down into row 1, to cell 7.
    EXPECT_TRUE(HasNeighbour(0, 3));
    EXPECT_FALSE(HasNeighbour(5 + 6 * 3, 3));  // last column
    // One call marks both cells of the side, as direction 2 here and as the opposite direction 5
    // on the neighbour. Clearing it from the neighbour removes both marks.
    SetHexside(odd, 2, LAYER_ROAD);
    EXPECT_EQ(g_mapCells[odd].sides[LAYER_ROAD], 2);
    EXPECT_EQ(g_mapCells[NeighbourCell(odd, 2)].sides[LAYER_ROAD], DirectionBit(5));
    ClearHexside(NeighbourCell(odd, 2), 5, LAYER_ROAD);
    EXPECT_EQ(g_mapCells[odd].sides[LAYER_ROAD], 0);
    FreeMapCells();
}

TEST(RandomMap, WithoutDensitiesOnlyLowRisesAndTownLabelsRemain) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        RandomMapSettings s;
        s.baseElevation = 2;
        Prepare(40, 40, s);
        SeedRandomWith(seed);
        RunRandomMapPasses();
        for (const MapCell& c : g_mapCells) {
            ASSERT_EQ(c.terrain, ' ');
            ASSERT_GE(c.elevation, 2);
            ASSERT_LE(c.elevation, 3);  // the five minimum hills rise one level
            ASSERT_GE(c.artVariant, 1);
            ASSERT_LE(c.artVariant, 6);
            // Covers the layers all at once, so a pass that draws something at zero density shows
            // here.
            for (uint8_t side : c.sides) ASSERT_EQ(side, 0);
        }
        EXPECT_EQ(g_townLabels.size(), 2u);  // 40 x 40 / 800
        EXPECT_TRUE(g_riverLabels.empty());
    }
    FreeMapCells();
}

TEST(RandomMap, HillsStayWithinTwelveLevels) {
    for (int base : {0, 5, 12}) {
        RandomMapSettings s;
        s.hills = 100;
        s.baseElevation = base;
        Prepare(30, 24, s);
        SeedRandomWith(7 + base);
        RunRandomMapPasses();
        EXPECT_EQ(MapBaseElevation(), 0) << base;  // 12 levels of hills force the base down
        int highest = 0;
        for (const MapCell& c : g_mapCells) {
            ASSERT_GE(c.elevation, 0);
            ASSERT_LE(c.elevation, 12);
            highest = std::max<int>(highest, c.elevation);
        }
        // The upper bound alone would also accept a map without hills, so a run has to reach at
        // least level 6.
        EXPECT_GE(highest, 6);
    }
    RandomMapSettings flat;
    flat.baseElevation = 12;
    Prepare(20, 14, flat);
    SeedRandomWith(3);
    RunRandomMapPasses();
    for (const MapCell& c : g_mapCells) ASSERT_LE(c.elevation, 12);  // a minimum hill on base 12
    FreeMapCells();
}

TEST(RandomMap, WaterCarriesNoCoursesAndSidesAreMirrored) {
    RandomMapSettings s;
    s.hills = 30;
    s.lakes = 60;
    s.bigWater = 40;
    s.rivers = 60;
    s.streams = 60;
    s.gullies = 60;
    s.marsh = 40;
    s.forest = 30;
    s.cliffs = 60;
    s.hedges = 50;
    s.fields = 40;
    s.roads = 40;
    s.towns = 40;
    // The three low bits stand for lake, river and coast, so 0 to 7 tries each combination; 5 is
    // lake with coast.
    for (int switches = 0; switches < 8; ++switches) {
        RandomMapSettings t = s;
        t.lakeSwitch = switches & 1;
        t.riverSwitch = switches & 2;
        t.coastSwitch = switches & 4;
        Prepare(40, 30, t);
        SeedRandomWith(100 + switches);
        RunRandomMapPasses();
        int water = 0;
        for (int i = 0; i < g_mapDimensions.cellCount; ++i) {
            if (!IsWaterCell(i)) continue;
            ++water;
            for (int layer : {LAYER_STREAM, LAYER_RIVER, LAYER_GULLY}) ASSERT_EQ(g_mapCells[i].sides[layer], 0);
        }
        // With all switches off, the densities alone are not taken as a promise of water, so none
        // is demanded.
        if (switches) {
            EXPECT_GT(water, 0) << switches;
        }
        if (switches & 2) {
            EXPECT_FALSE(g_riverLabels.empty());
        }
        ExpectMirroredSides();
    }
    // Looks at the last run only, the one with all three switches on.
    EXPECT_TRUE(HasAnySide(LAYER_RIVER) || HasAnySide(LAYER_STREAM));
    FreeMapCells();
}

TEST(RandomMap, RoadsBridgeEveryWaterCourseTheyCross) {
    RandomMapSettings s;
    s.hills = 20;
    s.rivers = 80;
    s.streams = 80;
    s.gullies = 60;
    s.roads = 100;
    s.unpavedRoads = 80;
    s.paths = 80;
    s.rails = 60;
    // Added up over all six seeds, so a single map may lack a bridge. One between two cells is
    // counted from both, which does not matter for a check against 0.
    int bridges = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Prepare(40, 30, s);
        SeedRandomWith(seed);
        RunRandomMapPasses();
        for (int i = 0; i < g_mapDimensions.cellCount; ++i)
            for (int d = 1; d <= 6; ++d) {
                if (!HasNeighbour(i, d)) continue;
                const MapCell& c = g_mapCells[i];
                const uint8_t bit = DirectionBit(d);
                bool road = (c.sides[LAYER_ROAD] | c.sides[LAYER_RAIL] | c.sides[LAYER_UNPAVED] | c.sides[LAYER_PATH]) & bit;
                bool course = (c.sides[LAYER_STREAM] | c.sides[LAYER_RIVER] | c.sides[LAYER_GULLY]) & bit;
                bool bridge = (c.sides[LAYER_HV_BRIDGE] | c.sides[LAYER_MED_BRIDGE] | c.sides[LAYER_LT_BRIDGE]) & bit;
                // The rule is checked one way: a crossing needs a bridge, but a bridge without a
                // crossing is not reported.
                if (road && course) {
                    ASSERT_TRUE(bridge) << "seed " << seed << " cell " << i << " side " << d;
                }
                if (bridge) ++bridges;
            }
    }
    EXPECT_GT(bridges, 0);

    // A rail across a river side gets a heavy bridge (rails run straight on
    // flat ground; the river surrounds column 4).
    Prepare(10, 10);
    AllocateMapCells();
    // All six sides of each cell in column 4 become river from top to bottom, so a rail that
    // starts in column 0 cannot pass that column without crossing water.
    for (int y = 0; y < 10; ++y)
        for (int d = 1; d <= 6; ++d) SetHexside(4 + 10 * y, d, LAYER_RIVER);
    SeedRandomWith(9);
    RoadWalker(0, 5, 2, LAYER_RAIL);
    int crossings = 0;
    for (int i = 0; i < g_mapDimensions.cellCount; ++i)
        for (int d = 1; d <= 6; ++d) {
            const MapCell& c = g_mapCells[i];
            // The combined mask keeps a side only where rail and river share it.
            if (!(c.sides[LAYER_RAIL] & c.sides[LAYER_RIVER] & DirectionBit(d))) continue;
            ++crossings;
            EXPECT_TRUE(c.sides[LAYER_HV_BRIDGE] & DirectionBit(d));
            EXPECT_FALSE((c.sides[LAYER_MED_BRIDGE] | c.sides[LAYER_LT_BRIDGE]) & DirectionBit(d));
        }
    EXPECT_GT(crossings, 0);
    FreeMapCells();
}

TEST(RandomMap, LabelListsStopAtTwoHundred) {
    Prepare(420, 400);
    SeedRandomWith(5);
    RunRandomMapPasses();
    EXPECT_EQ(g_townLabels.size(), kMaxMapLabels);  // 210 towns, 200 labels
    // The second argument runs from 3 to 203, one call more than the list can hold. The rivers are
    // laid on the cells of the run above, so those are freed only afterwards.
    for (int i = 0; i < 201; ++i) MainRiver(0, 3 + i % 300);
    EXPECT_EQ(g_riverLabels.size(), kMaxMapLabels);
    FreeMapCells();

    // The river switch with roads makes the top middle column start a Road.
    RandomMapSettings s;
    s.riverSwitch = true;
    s.roads = 1;
    Prepare(20, 14, s);
    SeedRandomWith(6);
    RunRandomMapPasses();
    // Cell 10 is column 20 / 2 of the top row, and its direction 1 points off the map, so this
    // side has no mirror on a neighbour.
    EXPECT_TRUE(g_mapCells[10].sides[LAYER_ROAD] & DirectionBit(1));
    FreeMapCells();
}

TEST(RandomMap, SlopesAndPatches) {
    // An interior rise with six lower neighbours sinks back; a steep step is
    // levelled unless the hills setting keeps it.
    Prepare(6, 6);
    AllocateMapCells();
    // Cell (2, 2) stands alone among six neighbours at 0. Cell 0 at 5 beside cell 1 at 0 makes the
    // steep step.
    g_mapCells[2 + 6 * 2].elevation = 1;
    g_mapCells[0].elevation = 5;
    g_mapCells[1].elevation = 0;
    ShapeSlopes();
    EXPECT_EQ(g_mapCells[2 + 6 * 2].elevation, 0);
    for (const MapCell& c : g_mapCells) EXPECT_LE(c.elevation, 1);

    // A patch is solid inside and ragged at its rim; a cut at the edge makes it grow.
    Prepare(30, 30);
    AllocateMapCells();
    SeedRandomWith(4);
    // Half of 12 is taken off the centre, so the patch starts at 9 and runs to 20 each way. The
    // cells checked, 12 to 17, lie three in from the rim, clear of the ragged part.
    TerrainPatch(15, 15, 12, 'f');
    for (int y = 12; y <= 17; ++y)
        for (int x = 12; x <= 17; ++x) EXPECT_EQ(g_mapCells[x + 30 * y].terrain, 'f') << x << "," << y;
    EXPECT_EQ(g_mapCells[0].terrain, ' ');
    TerrainPatch(0, 0, 6, 'j');  // starts 3 left and above: cut at 0, 9 wide and high
    // Without growing, the patch would cover only -3 to 2 and end before cell (5, 5).
    EXPECT_EQ(g_mapCells[5 + 30 * 5].terrain, 'j');
    FreeMapCells();
}
