// The smaller rule layers: unit visibility, hex concealment, capped wrecks,
// effective morale, fire eligibility, unit lookup and command range.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamedata/testing/rule_fixture.h"

namespace {

using namespace gamedata_testing;

// A viewer from whom sides may be hidden, as the game hides them.
class HidingScenario : public CScenario {
public:
    explicit HidingScenario(int hidden) : hidden_(hidden) {}
    // The value 2 hides both sides, because the first test then holds whatever side is asked
    // about. With 0 or 1 only the side of that number is hidden.
    bool IsSideHidden(int side) const override { return hidden_ == 2 || side == hidden_; }

private:
    int hidden_;
};

// The engine's assault, which the editor only clears.
class AssaultScenario : public CScenario {
public:
    // Sets up what ClearAssaultMarks has to undo: the hex and one non-zero entry of the state
    // array. A clear that forgot either of them would show in Assault() or State(3).
    void SetAssault(HexPos hex) {
        assaultHex_ = hex;
        assaultState_[3] = 7;
    }
    HexPos Assault() const { return assaultHex_; }
    int32_t State(int i) const { return assaultState_[i]; }
};

// The factory in make_ decides which scenario class the next ReadScenario builds, so a test that
// needs a special one sets it before reading. The helpers return references into the scenario held
// by S(), and the tests write through them to set up a state after the read.
class RuleLayersTest : public RuleScenarioTest {
public:
    // Takes effect with the next ReadScenario and stays in force for the later ones, since nothing
    // here sets make_ back. In a table of cases, those without a hidden side therefore have to
    // come before those with one.
    void HideSide(int side) {
        make_ = [side] { return std::make_unique<HidingScenario>(side); };
    }
    // The index counts from the front of the stack, in the order of the units given to
    // ReadScenario. The result is the record in the stack itself, so a change to it is seen by the
    // rules. Nothing here checks that the hex has such a unit.
    UnitRecord& UnitAt(int c, int r, int index = 0) { return S().GetStack(c, r)->At(static_cast<std::size_t>(index))->value; }
    HexMarks& Marks(int c, int r) { return *S().GetHexMarks(c, r); }
};

TEST_F(RuleLayersTest, HiddenUnits) {
    struct Case {
        const char* name;
        int hiddenSide;  // -1 none, 2 both
        uint32_t type;
        uint32_t unitFlags;
        uint32_t hexFlags;
        bool hidden;
    };
    // Two things hide a unit, and both need its side to be hidden from the viewer: the concealed
    // flag, or being cave infantry in caves that are not open. The cave flag alone hides neither a
    // rifle platoon nor a cave vehicle. The German types count as side 1 here: hiding side 0
    // leaves the concealed rifle platoon in view.
    const Case cases[] = {
        {"the editor hides nothing", -1, kGermanRifle, kUnitConcealed, kHexCaves, false},
        {"a concealed unit of a hidden side", 1, kGermanRifle, kUnitConcealed, 0, true},
        {"a concealed unit of a side in view", 0, kGermanRifle, kUnitConcealed, 0, false},
        {"an unmarked unit of a hidden side", 1, kGermanRifle, 0, kHexCaves, false},
        {"cave infantry in caves", 1, kCaveInfantry, 0, kHexCaves, true},
        {"cave infantry in open caves", 1, kCaveInfantry, 0, kHexCaves | kHexCavesOpen, false},
        {"cave infantry outside caves", 1, kCaveInfantry, 0, 0, false},
        {"a cave vehicle in caves", 1, kCaveTank, 0, kHexCaves, false},
        {"cave infantry, both sides hidden", 2, kCaveInfantry, 0, kHexCaves, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case with -1 relies on the factory the fixture started with, so it must stay first
        // in the table.
        if (c.hiddenSide >= 0) HideSide(c.hiddenSide);
        ASSERT_NO_FATAL_FAILURE(ReadScenario({}));
        Marks(1, 1).flags = c.hexFlags;
        EXPECT_EQ(S().IsUnitHidden(Unit(c.type, c.unitFlags), 1, 1), c.hidden);
    }
    // This still runs in the scenario of the last case, with both sides hidden and caves in the
    // hex. A record without a type has to be answered with false even there.
    EXPECT_FALSE(S().IsUnitHidden(UnitRecord(), 1, 1)) << "a unit without type";
}

TEST_F(RuleLayersTest, HexConcealment) {
    ASSERT_NO_FATAL_FAILURE(ReadScenario({}));
    // Indexed by terrain code. The array is sized by kTerrainCount, so a code added without a
    // value here would silently expect 0, while a surplus value would not compile.
    const int byTerrain[kTerrainCount] = {0,  3,  -3, -2, -3, -3, -3, 1,  -1, -2, 3, 0,  -3, -1,
                                          -3, -3, -1, -2, 0,  -1, 0,  -2, 0,  -1, 0, -4, -4, -1};
    for (int code = 0; code < kTerrainCount; ++code) {
        // Writing the code straight into the cell lets one scenario serve all terrains, and the
        // hex has no marks set that could add to the value.
        S().GetMap().GetCell(1, 1)->terrain = code;
        EXPECT_EQ(S().GetHexConcealment(1, 1), byTerrain[code]) << GetTerrainName(code);
    }

    struct Case {
        const char* name;
        int terrain;
        uint32_t flags;
        bool smoke;
        bool contentsHidden;
        int expected;
    };
    // On the same open ground a bunker gives -3, but 0 when caves hide it from the viewer, so the
    // number does not betray a work that cannot be seen. Rubble still counts in such a hex. The
    // two cases with hidden contents stand last because HideSide stays in force.
    const Case cases[] = {
        {"jungle with smoke", kTerrainJungle, 0, true, false, -6},
        {"a city with rubble", kTerrainCity, kHexRubble, false, false, -4},
        {"an improved position", kTerrainOpen, kHexImproved, false, false, -1},
        {"a trench", kTerrainOpen, kHexTrench, false, false, -1},
        {"a bunker", kTerrainOpen, kHexBunker, false, false, -3},
        {"a pillbox in smoke", kTerrainWater, kHexPillbox, true, false, -2},
        {"a bunker in caves that hide it", kTerrainOpen, kHexBunker | kHexCaves, false, true, 0},
        {"a trench in caves that hide it, with rubble", kTerrainVillage, kHexTrench | kHexCaves | kHexRubble, false,
         true, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contentsHidden) HideSide(1);
        ASSERT_NO_FATAL_FAILURE(ReadScenario({}));
        S().GetMap().GetCell(1, 1)->terrain = c.terrain;
        Marks(1, 1).flags = c.flags;
        // A smoke value of 0 already counts as smoke. The jungle case shows it: no terrain in the
        // table above goes below -4, so the expected -6 needs the smoke. A hex without smoke must
        // hold some other value.
        if (c.smoke) Marks(1, 1).smoke = 0;
        EXPECT_EQ(S().GetHexConcealment(1, 1), c.expected);
    }
}

TEST_F(RuleLayersTest, WrecksStayWithinTheCap) {
    struct Case {
        const char* name;
        int32_t wrecks, points, maxStrength, threshold;
        bool flag;
        int32_t expected;
    };
    // The cap is maxStrengthPerHex less wreckThreshold, here 40 - 10 = 30. With 25 wrecks and 10
    // points the sum of 35 is cut to 30, while 5 and 10 give 15 untouched. A hex that already has
    // 35 stays at 35, because the cap limits what is added and removes nothing. With 5 - 10 the
    // cap would be -5, and the count still stays at 0.
    const Case cases[] = {
        {"an empty hex", 0, 50, 40, 10, false, 30},
        {"up to the cap", 25, 10, 40, 10, false, 30},
        {"below the cap", 5, 10, 40, 10, false, 15},
        {"a hex above the cap keeps its wrecks", 35, 1, 40, 10, false, 35},
        {"nothing is taken away", 20, -5, 40, 10, false, 20},
        {"a threshold above the limit", 0, 5, 5, 10, false, 0},
        {"the flag is kept", 3, 2, 40, 10, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ReadScenario({}));
        S().GetParameters().maxStrengthPerHex = c.maxStrength;
        S().GetParameters().wreckThreshold = c.threshold;
        Marks(1, 1).wrecks = c.wrecks;
        S().AddWrecksCapped(1, 1, c.points, c.flag);
        EXPECT_EQ(S().GetWrecks(1, 1), c.expected);
        EXPECT_EQ(S().GetWreckFlag(1, 1), c.flag ? 1 : 0);
    }
    // The limits of the last case still apply, so the cap is 30 and 5 points would fit. Only the
    // water keeps the count at 0.
    S().GetMap().GetCell(2, 2)->terrain = kTerrainWater;
    S().AddWrecksCapped(2, 2, 5, false);
    EXPECT_EQ(S().GetWrecks(2, 2), 0) << "water without a bridge takes no wrecks";
}

// In the demo organization 1. Zug (7) belongs to 5. Kompanie (4), led by
// Oblt. Brandt (5, rating 7), in the battalion (1) of Major Keller (2);
// Lt. Vogel (12, rating 6) leads 6. Kompanie (11).
TEST_F(RuleLayersTest, LeadersRaiseMorale) {
    struct Case {
        const char* name;
        const char* units;          // the platoon is the first unit
        std::vector<int> moraleSet;  // morale of the units afterwards, in order (-1 as read)
        int expected;
    };
    // A leader rated above the unit lends it his own morale: 4 becomes 7 under Brandt. One who is
    // equal or lower adds one instead, so 4 with a leader of 3 gives 5, and 7 with another 7 gives
    // 8. Two leaders do not add up: with 5 and 6 the result is 6. A unit of 10 with a leader of 9
    // would reach 11 and is held at 10. A leader does not raise himself, so alone he keeps 7.
    const Case cases[] = {
        {"no leader", "1001=7", {4}, 4},
        {"a better leader", "1001=7 1403=5", {4}, 7},
        {"a weaker leader adds one", "1001=7 1403=5", {4, 3}, 5},
        {"the battalion's leader", "1001=7 1404=2", {4}, 7},
        {"the best of two", "1001=7 1403=5 1404=2", {4, 5, 6}, 6},
        {"another company's leader", "1001=7 1402=12", {4}, 4},
        {"at most 10", "1001=7 1403=5", {10, 9}, 10},
        {"a unit without a node", "1001 1403=5", {4}, 4},
        {"a leader and a second leader like him", "1403=5 1403=5", {-1, -1}, 8},
        {"a leader alone", "1403=5", {-1}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ReadScenario({{2, 2, c.units}}));
        // The morale is overwritten only after the read, in stack order, and -1 leaves the value
        // that came with the unit. Entries may be fewer than the units; the rest keep their rating
        // too.
        for (std::size_t i = 0; i < c.moraleSet.size(); ++i)
            if (c.moraleSet[i] >= 0) UnitAt(2, 2, static_cast<int>(i)).morale = c.moraleSet[i];
        EXPECT_EQ(S().GetEffectiveMorale(UnitAt(2, 2), 2, 2), c.expected);
    }
    // The column -1 has no stack to search for leaders, so the unit's own morale must come back
    // unchanged.
    UnitRecord lone = UnitAt(2, 2);
    EXPECT_EQ(S().GetEffectiveMorale(lone, -1, 2), lone.morale) << "off the map";
}

TEST_F(RuleLayersTest, FireEligibility) {
    constexpr uint32_t kPhased = kOptionPhasedTurns;
    struct Case {
        const char* name;
        uint32_t type;
        uint32_t flags;
        int32_t actionPoints;
        uint32_t option2;
        const char* refusal;  // null when the unit may fire
    };
    // The refusals have an order. The truck that has fired and has no weapon gets the message
    // about having fired, so that check comes before the one for a weapon. The pair 39 and 40
    // marks the limit for the rifle platoon's action points: 40 is enough. Under phased turns the
    // points are not looked at, and 10 will do.
    const Case cases[] = {
        {"a rifle platoon", kGermanRifle, 0, 100, 0, nullptr},
        {"moved, phased", kGermanRifle, kUnitMoved, 100, kPhased, "Units that have moved cannot fire in same phase"},
        {"moved, unphased", kGermanRifle, kUnitMoved, 100, 0, nullptr},
        {"fired, phased", kGermanRifle, kUnitFired, 100, kPhased, "Cannot fire using unit that has already fired"},
        {"fired without a weapon, phased", kGermanTruck, kUnitFired, 100, kPhased,
         "Cannot fire using unit that has already fired"},
        {"assaulting", kGermanRifle, kUnitAssaulting, 100, 0, "Unit that is assaulting cannot fire"},
        {"no weapon", kGermanTruck, 0, 100, 0, "Unit is not capable of firing"},
        {"short of action points", kGermanRifle, 0, 39, 0, "Unit does not have enough Action Points to fire"},
        {"just enough action points", kGermanRifle, 0, 40, 0, nullptr},
        {"phased turns do not count points", kGermanRifle, 0, 10, kPhased, nullptr},
        {"unavailable", kGermanRifle, kUnitUnavailable, 100, 0, "Firing unit is unavailable"},
        {"indirect fire blocked", kGermanMortar, kUnitIndirectFireBlocked, 100, 0, "Firing unit is unavailable"},
        {"the block only stops indirect fire", kGermanRifle, kUnitIndirectFireBlocked, 100, 0, nullptr},
        {"a tank carrying riders", kT34, kUnitCarrying, 100, 0, "Non-carrier cannot fire while loaded"},
        {"carried", kGermanRifle, kUnitCarried, 100, 0, "Cannot fire while being carried"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioSettings settings;
        settings.option2 = c.option2;
        // Each case reads a new scenario, because the report text and its flag belong to the
        // scenario. Without that, the text of one case would still be there when the next expects
        // none.
        ASSERT_NO_FATAL_FAILURE(ReadScenario({}, settings));
        UnitRecord unit = Unit(c.type, c.flags, c.actionPoints);
        EXPECT_EQ(S().CanUnitFire(unit), c.refusal == nullptr);
        EXPECT_EQ(S().GetFireReportText().str(), "") << "no report without the flag";
        S().SetFireReportFlag(true);
        // The same question is put again with reporting on: the flag may add the text but must not
        // change the answer. A unit that may fire leaves the text empty.
        EXPECT_EQ(S().CanUnitFire(unit), c.refusal == nullptr);
        EXPECT_EQ(S().GetFireReportText().str(), c.refusal ? c.refusal : "");
    }
    // A transport that carries may fire when it has a weapon.
    CPlatoonType* halftrack = S().GetCatalogue().FindById(kHalftrack)->AsPlatoonType();
    // Lending the halftrack the rifle platoon's weapon gets it past the check for a weapon, so the
    // call below tests the load alone. The T-34 with the same flag was refused because it is no
    // carrier.
    halftrack->weapon = S().FindWeapon(kGermanRifle);
    EXPECT_TRUE(S().CanUnitFire(Unit(kHalftrack, kUnitCarrying)));
}

TEST_F(RuleLayersTest, TargetingRecordsNameUnits) {
    ScenarioSettings settings;
    // Off the map: the 105 mm battery (22) and an unnumbered battery.
    settings.records = "6 -1 3 1010 -1 1 1 4 100 7 0 0 3 3 3\n6 -1 3 1010 22 1 1 4 100 7 0 0 3 3 3\n";
    // The first unit has no node and serves as bait for the records numbered -1, as does the
    // unnumbered battery in the list. Two units share number 7, so the search has to settle for
    // the first of them.
    ASSERT_NO_FATAL_FAILURE(ReadScenario({{2, 2, "1001 1001=8 1001=7 1002=7"}}, settings));
    struct Case {
        const char* name;
        TargetingRecord record;
        const UnitRecord* expected;
    };
    const UnitRecord* second = &UnitAt(2, 2, 1);
    const UnitRecord* third = &UnitAt(2, 2, 2);
    // Battery 22 is the second record in the text and so the last in the list. The test compares
    // addresses, not contents, which is why the scenario is not read again once these pointers are
    // taken.
    const UnitRecord* battery = &S().GetOffBoardArtillery().Last()->value.unit;
    // The first three values of a record are the node number, the column and the row. The hex
    // decides where to look: on the map only that hex is searched, off the map only the off-board
    // list. That is why number 8 is not found from column -1 although such a unit stands in hex
    // 2,2.
    const Case cases[] = {
        {"in the source hex", {8, 2, 2, 4, 4, false}, second},
        {"the first of two with the number", {7, 2, 2, 4, 4, false}, third},
        {"a number not in the hex", {22, 2, 2, 4, 4, false}, nullptr},
        {"another hex on the map", {8, 3, 3, 4, 4, false}, nullptr},
        {"off the map: the off-board list", {22, -1, 3, 4, 4, false}, battery},
        {"off the map, a unit on the map", {8, -1, 3, 4, 4, false}, nullptr},
        {"units without a node never match", {-1, 2, 2, 4, 4, false}, nullptr},
        {"nor off the map", {-1, 9, 9, 4, 4, false}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S().FindTargetingUnit(c.record), c.expected);
    }
}

TEST_F(RuleLayersTest, ClearingTheAssaultClearsItsNeighbourhood) {
    make_ = [] { return std::make_unique<AssaultScenario>(); };
    ASSERT_NO_FATAL_FAILURE(ReadScenario({{2, 2, "1001 1001"}, {3, 2, "1001"}, {2, 1, "1001"}, {4, 2, "1001"}, {0, 0, "1001"}}));
    // The cast holds only because make_ was set to build an AssaultScenario before the read.
    auto& s = static_cast<AssaultScenario&>(S());
    // All five stacks start out assaulting, so what is left afterwards shows exactly how far the
    // clearing reached. Hex 2,2 has two units to prove that the whole stack is cleared and not
    // just its first unit.
    for (HexPos h : {HexPos{2, 2}, HexPos{3, 2}, HexPos{2, 1}, HexPos{4, 2}, HexPos{0, 0}})
        for (UnitRecord& u : *s.GetStack(h.column, h.row)) u.flags |= kUnitAssaulting;
    s.SetAssault(HexPos{2, 2});
    s.ClearAssaultMarks();
    auto assaultingIn = [&](int c, int r) {
        int n = 0;
        for (const UnitRecord& u : *s.GetStack(c, r)) n += u.Has(kUnitAssaulting) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(assaultingIn(2, 2), 0);
    EXPECT_EQ(assaultingIn(3, 2), 0);
    EXPECT_EQ(assaultingIn(2, 1), 0);
    EXPECT_EQ(assaultingIn(4, 2), 1) << "two hexes off";
    EXPECT_EQ(assaultingIn(0, 0), 1);
    EXPECT_EQ(s.Assault(), HexPos{});
    EXPECT_EQ(s.State(3), 0);

    s.SetAssault(HexPos{0, 0});  // in a corner: the neighbours off the map are skipped
    s.ClearAssaultMarks();
    // This unit kept its mark through the first call, so the second one has something to clear.
    EXPECT_EQ(assaultingIn(0, 0), 0);
    EXPECT_EQ(assaultingIn(4, 2), 1);
}

// The 5. Kompanie (4) commands 1. Zug (7); the battalion (1) its staff (3)
// and Major Keller (2). The demo's percentages for nation 1 in 1944: 90.
TEST_F(RuleLayersTest, CommandRange) {
    struct Case {
        const char* name;
        const char* units;  // the unit is the first
        uint32_t option2;
        std::function<void(CScenario&)> change;
        int expected;
    };
    auto none = [](CScenario&) {};
    // Returns a change that gives the battalion another level. The staff (3) stays the unit in
    // question, so these cases show that the range comes from the level of the formation above it.
    auto battalionLevel = [](int level) { return [level](CScenario& s) { s.GetOrgTree().FindByNumber(1)->level = level; }; };
    // With the option on, the leader's bonus is added first and the percentage then applied,
    // dropping the fraction: 8 + 2 = 10, and 90 percent of that is 9. Without a fitting leader 90
    // percent of 8 is 7.2, giving 7. Two leaders do not add up, since 8 + 2 + 3 = 13 would give 11
    // and not 9. A nation or year outside the table leaves the 10 as it is. With the option off,
    // neither step is taken and 8 stays 8.
    const Case cases[] = {
        {"no node", "1001", 0, none, 0},
        {"a platoon of a company", "1001=7", 0, none, 4},
        {"a battalion's staff", "1301=3", 0, none, 8},
        {"a battalion's leader", "1404=2", 0, none, 8},
        {"a regiment", "1301=3", 0, battalionLevel(3), 15},
        {"a group", "1301=3", 0, battalionLevel(4), 15},
        {"a division", "1301=3", 0, battalionLevel(5), 30},
        {"a corps", "1301=3", 0, battalionLevel(6), 90},
        {"an army", "1301=3", 0, battalionLevel(7), 0},
        {"leaders do not count without the option", "1301=3 1404=2#2", 0, none, 8},
        {"the leader's bonus and the percentage", "1301=3 1404=2#2", kOptionLeaderCommandBonus, none, 9},
        {"at 50 percent", "1301=3 1404=2#2", kOptionLeaderCommandBonus,
         [](CScenario& s) { s.GetParameters().percentages[1][44 - 39] = 50; }, 5},
        {"another formation's leader", "1301=3 1403=5#2", kOptionLeaderCommandBonus, none, 7},
        {"the best leader", "1301=3 1404=2#2 1404=2#3", kOptionLeaderCommandBonus, none, 9},
        {"a nation outside the table", "1301=3 1404=2#2", kOptionLeaderCommandBonus,
         [](CScenario& s) { s.GetOrgTree().FindByNumber(1)->reference = 9900101; }, 10},
        {"a year outside the table", "1301=3 1404=2#2", kOptionLeaderCommandBonus,
         [](CScenario& s) { s.GetOrgTree().year = 47; }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioSettings settings;
        settings.option2 = c.option2;
        ASSERT_NO_FATAL_FAILURE(ReadScenario({{2, 2, c.units}}, settings));
        // The change has to come between the read and the question, and it is gone with the next
        // case's read.
        c.change(S());
        EXPECT_EQ(S().GetCommandRange(UnitAt(2, 2), 2, 2), c.expected);
    }
}

}  // namespace
