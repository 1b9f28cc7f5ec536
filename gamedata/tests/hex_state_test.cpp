/*
 * Checks the state a scenario keeps for each hex on top of its map: smoke, light, spotting,
 * concealment, wrecks, pontoon bridges and damaged sides. The fixture writes a small map into a
 * test folder, loads it and prepares unit types; the tests then set HexMarks directly and compare
 * what the scenario's queries answer. Terrain, conditions, night and the sides hidden from the
 * viewer all play a part, and within a test later checks often build on state set by earlier
 * lines, so their order matters.
 */
#include <gtest/gtest.h>

#include "gamedata/scenario.h"
#include "gamedata/testing/test_support.h"

namespace {

constexpr int U = 1, UR = 2, DR = 4, D = 8, DL = 16, UL = 32;

// A scenario whose viewer does not see the sides in hiddenSides.
class HidingScenario : public CScenario {
public:
    // A side other than 0 or 1 is never hidden, and the range test comes first to keep the array
    // index valid.
    bool IsSideHidden(int side) const override { return side >= 0 && side < 2 && hidden[side]; }
    bool hidden[2] = {false, false};
};

// 4 x 3: water, marsh, shallow water, field / beach, open, forest, village /
// water with a road across (a bridge), open, open, city.
std::string TestMap() {
    std::string t = "3\n4 3\n0 25 -1 -1 0 -1\nwmhe\na fv\nw  c\n000\n0000\n0000\n0000\n";
    t.erase(t.find("000\n0000"), 4);
    // Layer 0 is the road: two blank rows, then sides up and down at (0, 2), stored as the
    // character 32 + 1 + 8 = 41.
    t += "1\n    \n    \n" + std::string(1, static_cast<char>(32 + U + D)) + "   \n";
    for (int k = 1; k < 19; ++k) t += "0\n";
    return t + "0\n";
}

class HexStateTest : public gamedata_testing::GameFolderTest {
protected:
    void SetUp() override {
        dir_.Write("m.map", TestMap());
        s_.SetMapFileName("m.map");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a map
        // that did not load.
        ASSERT_EQ(s_.Load(), "");
        infantry_.reference = 1001;
        infantry_.classFlags = 0x3;
        infantry_.speed = 4;
        tank_.reference = 1009;
        tank_.classFlags = 0x8;
        tank_.speed = 30;
        allied_.reference = 10001;
    }
    void Put(int c, int r, const CPlatoonType& type) { s_.GetStack(c, r)->Append(UnitRecord(&type, nullptr)); }

    HidingScenario s_;
    CPlatoonType infantry_, tank_, allied_;
};

}  // namespace

TEST_F(HexStateTest, SmokeAndLightCountEveryValueButMinusOne) {
    HexMarks& m = *s_.GetHexMarks(1, 1);
    EXPECT_FALSE(s_.HasSmoke(1, 1));
    EXPECT_FALSE(s_.HasIlluminationSource(1, 1));
    // The qualified name calls the CScenarioData version even where a derived class overrides it.
    EXPECT_FALSE(s_.CScenarioData::IsHexLit(1, 1));
    // Zero is a real value for smoke and light source, so a test for nonzero would miss both
    // marks.
    m.smoke = 0;
    m.lightSource = 0;
    m.lit = 3;
    EXPECT_TRUE(s_.HasSmoke(1, 1));
    EXPECT_TRUE(s_.HasIlluminationSource(1, 1));
    EXPECT_TRUE(s_.CScenarioData::IsHexLit(1, 1));
    EXPECT_FALSE(s_.HasSmoke(7, 7));
}

TEST_F(HexStateTest, SpottingAndWhatTheViewerSees) {
    HexMarks& m = *s_.GetHexMarks(1, 1);
    m.spotting[0].state = 2;
    EXPECT_EQ(s_.GetSpotting(1, 1, 0), 2);
    EXPECT_EQ(s_.GetSpotting(1, 1, 1), 0);
    EXPECT_EQ(s_.GetEnemySpotting(1, 1), 0);  // no units
    Put(1, 1, infantry_);                      // an Axis unit: side 0 is the enemy
    EXPECT_EQ(s_.GetEnemySpotting(1, 1), 2);

    struct Case {
        bool hide0, hide1;
        uint32_t flags;
        int hexSpotting0, hexSpotting1;
        bool units, visible;
    };
    // When both sides are hidden, spotting by the top unit's enemy decides. The infantry is on
    // side 1, so 3 in spotting[0] shows the hex and 3 in spotting[1] does not. Closed caves
    // override spotting, open ones don't.
    const Case cases[] = {
        {false, false, 0, 0, 0, false, true},          // the editor sees everything
        {false, true, kHexCaves, 1, 0, true, false},   // caves hide the hex from a viewer that hides side 1
        {false, true, kHexCaves | kHexCavesOpen, 1, 0, false, true},
        {false, true, 0, 0, 0, false, false},          // nothing spotted, side 1 hidden
        {true, false, 0, 0, 0, false, false},
        {true, true, 0, 0, 3, true, false},
        {true, true, 0, 3, 0, true, true},             // the top unit's enemy has spotted it
        {true, false, 0, 0, 0, true, true},            // the top unit's side is shown
        {false, true, 0, 0, 2, false, false},
    };
    for (const Case& k : cases) {
        HexMarks& h = *s_.GetHexMarks(2, 1);
        h.flags = k.flags;
        h.spotting[0].state = k.hexSpotting0;
        h.spotting[1].state = k.hexSpotting1;
        // One hex serves all the cases, so the units of the previous case have to go first.
        s_.GetStack(2, 1)->Clear();
        if (k.units) Put(2, 1, infantry_);
        s_.hidden[0] = k.hide0;
        s_.hidden[1] = k.hide1;
        EXPECT_EQ(s_.IsHexContentVisible(2, 1), k.visible)
            << k.hide0 << k.hide1 << " flags " << k.flags << " spotted " << k.hexSpotting0 << k.hexSpotting1;
    }
}

TEST_F(HexStateTest, ConcealmentNeedsAHiddenSide) {
    UnitRecord tank(&tank_, nullptr), infantry(&infantry_, nullptr);
    s_.GetHexMarks(1, 1)->flags = kHexBunker;
    EXPECT_FALSE(s_.IsUnitConcealed(infantry, 1, 1));  // by day nobody is hidden from view
    s_.SetNight(true);
    EXPECT_FALSE(s_.IsUnitConcealed(infantry, 1, 1));  // the editor hides no side
    s_.hidden[1] = true;
    // The bunker covers infantry but not a tank.
    EXPECT_FALSE(s_.IsUnitConcealed(tank, 1, 1));
    EXPECT_TRUE(s_.IsUnitConcealed(infantry, 1, 1));
    s_.GetHexMarks(1, 1)->flags = 0;
    EXPECT_FALSE(s_.IsUnitConcealed(infantry, 1, 1));
    EXPECT_TRUE(s_.IsUnitConcealed(tank, 2, 1));  // forest
    EXPECT_FALSE(s_.IsUnitConcealed(tank, 0, 1));  // beach
    // Smoke covers a tank even where the terrain gives no cover.
    s_.GetHexMarks(0, 1)->smoke = 1;
    EXPECT_TRUE(s_.IsUnitConcealed(tank, 0, 1));
    s_.SetNight(false);
    // With this option set, the forest conceals by day as well.
    s_.Header().optionWord2 = kOptionHiddenByDay;
    EXPECT_TRUE(s_.IsUnitConcealed(tank, 2, 1));
}

TEST_F(HexStateTest, TerrainNamesUnderTheConditions) {
    EXPECT_STREQ(s_.GetTerrainName(0, 0), "Water");
    EXPECT_STREQ(s_.GetTerrainName(1, 0), "Marsh");
    s_.Header().conditions.water = kWaterFrozen;
    EXPECT_STREQ(s_.GetTerrainName(0, 0), "Frozen");
    EXPECT_STREQ(s_.GetTerrainName(1, 0), "Marsh");  // the map's name of what the hex is
    EXPECT_EQ(s_.GetEffectiveTerrain(1, 0), kTerrainOpen);
    EXPECT_TRUE(s_.IsBeachOrShallowWater(0, 1));
    EXPECT_TRUE(s_.IsBeachOrShallowWater(2, 0));
    EXPECT_FALSE(s_.IsBeachOrShallowWater(3, 0));
}

TEST_F(HexStateTest, WrecksStayOutOfOpenWater) {
    struct Case {
        int c, r;
        bool frozen, pontoon;
        int32_t points;
    };
    const Case cases[] = {
        {0, 0, false, false, 0},  // water, no bridge
        {0, 0, true, false, 5},   // frozen
        {0, 0, false, true, 5},   // a pontoon bridge
        {0, 2, false, false, 5},  // a road bridge
        {2, 0, false, false, 5},  // shallow water
    };
    for (const Case& k : cases) {
        // Clears the wrecks of the previous case; (0, 0) comes up three times and must end at
        // exactly 0 or 5.
        s_.NewScenario();
        s_.Header().conditions.water = k.frozen ? kWaterFrozen : 0;
        if (k.pontoon) s_.GetHexMarks(k.c, k.r)->pontoon = PontoonBridge(U, 5);
        s_.AddWrecks(k.c, k.r, 5, false);
        EXPECT_EQ(s_.GetWrecks(k.c, k.r), k.points) << k.c << "," << k.r;
    }
    s_.AddWrecks(1, 1, 4, true);
    s_.AddWrecks(1, 1, 3, true);
    EXPECT_EQ(s_.GetWrecks(1, 1), 7);
    EXPECT_EQ(s_.GetWreckFlag(1, 1), 1);
    // Count and flag share one integer, so a raw read of wrecks is not the count once the flag is
    // set.
    EXPECT_EQ(s_.GetHexMarks(1, 1)->wrecks, kWreckFlag | 7);
    // Taking away more than is there stops at 0, and passing false does not clear a flag set
    // before.
    s_.AddWrecks(1, 1, -20, false);
    EXPECT_EQ(s_.GetWrecks(1, 1), 0);
    EXPECT_EQ(s_.GetWreckFlag(1, 1), 1);
}

TEST_F(HexStateTest, PontoonsAndDamagedSides) {
    s_.GetHexMarks(1, 1)->pontoon = PontoonBridge(UR, 4);
    EXPECT_TRUE(s_.HasPontoonBridge(1, 1));
    EXPECT_EQ(s_.GetPontoonStrength(1, 1), 4);
    // The bridge runs across the hex, so a bridge laid toward UR answers for the opposite side DL
    // too.
    for (int d : {U, UR, DR, D, DL, UL}) EXPECT_EQ(s_.IsPontoonBridgeAlong(1, 1, d), d == UR || d == DL) << d;
    EXPECT_FALSE(s_.HasPontoonBridge(2, 2));

    // (1, 1) is an odd column: up (1, 0), up-right (2, 0), down-right (2, 1) ...
    s_.GetHexMarks(2, 1)->damagedSides = HexDirectionSet(UL | U);
    // Damage is noted on the neighbours, on the side that faces this hex: U marks D at (1, 0), and
    // DR marks UL at (2, 1), where it was already set.
    s_.SetDamagedHexSides(1, 1, HexDirectionSet(U | DR));
    EXPECT_EQ(s_.GetHexMarks(1, 0)->damagedSides.Mask(), static_cast<uint32_t>(D));
    EXPECT_EQ(s_.GetHexMarks(2, 1)->damagedSides.Mask(), static_cast<uint32_t>(UL | U));
    // The new set replaces the old one: D at (1, 0) and UL at (2, 1) are cleared, and DL marks UR
    // at (0, 1). The U at (2, 1) faces a different hex and stays.
    s_.SetDamagedHexSides(1, 1, HexDirectionSet(DL));
    EXPECT_EQ(s_.GetHexMarks(1, 0)->damagedSides.Mask(), 0u);
    EXPECT_EQ(s_.GetHexMarks(2, 1)->damagedSides.Mask(), static_cast<uint32_t>(U));
    EXPECT_EQ(s_.GetHexMarks(0, 1)->damagedSides.Mask(), static_cast<uint32_t>(UR));
    s_.SetDamagedHexSides(0, 0, HexDirectionSet(U | UL | D));  // the missing neighbours are skipped
    // D from (0, 0) adds U here, beside the UR that came from (1, 1).
    EXPECT_EQ(s_.GetHexMarks(0, 1)->damagedSides.Mask(), static_cast<uint32_t>(UR | U));
}
