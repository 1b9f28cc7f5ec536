// Placing, moving, reordering and loading under the rules: every refusal
// text on a small scenario built from the demo data, and the stacks left as
// they were by every refusal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamedata/testing/rule_fixture.h"

namespace {

using namespace gamedata_testing;
using P = std::vector<int>;

// An empty message means the change was made. The loops below test its first character to choose
// between the two sets of checks.
constexpr char kOk[] = "";
constexpr char kMix[] = "Cannot mix units from different sides in same hex";
// The selection holds a carrier but not the passenger riding on it. kCarrier is the reverse case.
constexpr char kPassenger[] = "Must include passenger with selection";
constexpr char kCarrier[] = "Must include carrier with selection";

// The demo's main parameter file: at most 8 counters and 60 strength points per hex.
class StackingRulesTest : public RuleScenarioTest {};

struct PlaceCase {
    const char* name;
    // Units are listed from the top of the stack down, by type reference. After the reference, *
    // marks a passenger, # gives the strength, ! the flags and @ the action points.
    std::vector<HexStack> stacks;
    // Extra record lines for the scenario text. "1 2 2 51" puts wrecks of strength 51 in hex (2,
    // 2).
    std::string records;
    uint32_t unit;
    const char* expected;
};

TEST_F(StackingRulesTest, PlacingChecksSidesAndStackLimits) {
    // The counter check looks at the units already there: a hex with eight is refused even to a
    // leader, while leaders and passengers in the hex are left out. In the ninth-unit case that
    // leaves six 1002 and the 1007, so one more fits. Strength adds units and wrecks: three units
    // of 20 already make 60, so any addition is refused. With the same two units, wrecks of 51 go
    // over the limit and wrecks of 47 do not.
    const PlaceCase cases[] = {
        {"an empty hex takes either side", {}, "", kUsRifle, kOk},
        {"the same side", {{2, 2, "1001 1002"}}, "", kGermanMortar, kOk},
        {"Allied onto Axis", {{2, 2, "1001"}}, "", kUsRifle, kMix},
        {"Axis onto Allied", {{2, 2, "10001 1"}}, "", kGermanRifle, kMix},
        {"Axis of another nation onto Axis", {{2, 2, "1001"}}, "", kHorses, kOk},
        {"eight counters are the limit", {{2, 2, "1002 1002 1002 1002 1002 1002 1002 1002"}}, "", kGermanLeader,
         "Placement exceeds maximum stack limitation"},
        {"leaders and passengers do not count",
         {{2, 2, "1402 1002 1002 1002 1002 1002 1002 1007 1001*"}}, "", kGermanMG, kOk},
        {"strength above 60", {{2, 2, "1001#20 1001#20 1001#20"}}, "", kGermanMG,
         "Placement exceeds maximum stack limitation"},
        {"wrecks count toward strength", {{2, 2, "1002"}}, "1 2 2 51\n", kGermanRifle,
         "Placement exceeds maximum stack limitation"},
        {"exactly 60", {{2, 2, "1002"}}, "1 2 2 47\n", kGermanRifle, kOk},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so that records from one case do not reach the next.
        ScenarioSettings settings;
        settings.records = c.records;
        // A fatal failure inside a helper ends just the helper; the macro ends the test as well,
        // so no rule is checked on a half-built scenario.
        ASSERT_NO_FATAL_FAILURE(ReadScenario(c.stacks, settings));
        std::string before = StackText(2, 2);
        CHeapString message = S().PlaceUnit(Unit(c.unit), 2, 2);
        EXPECT_EQ(message.str(), c.expected);
        // A placed unit goes to the bottom of the stack, unlike moved units, which arrive on top.
        std::string expected = before.empty() ? std::to_string(c.unit) : before + " " + std::to_string(c.unit);
        EXPECT_EQ(StackText(2, 2), *c.expected ? before : expected);
    }
    ASSERT_NO_FATAL_FAILURE(ReadScenario({}));
    EXPECT_EQ(S().PlaceUnit(Unit(kUsRifle), 6, 0).str(), "Hex is not on the map");
    EXPECT_EQ(AllStacks(), "");
}

struct MoveCase {
    const char* name;
    std::vector<HexStack> stacks;  // the source is (2, 2), the destination (3, 2)
    // Positions count from 1 at the top of the source stack, and 0 stands for its last unit.
    P positions;
    const char* expected;
    // Left null in the refused cases, which are compared with the stacks from before the call
    // instead.
    const char* source = nullptr;  // afterwards, when the move was made
    const char* destination = nullptr;
    std::string records = "";
};

TEST_F(StackingRulesTest, MovingChecksSidesPairsAndLimits) {
    // A carrier must be followed directly by its passenger in the selection, so {2, 1} is refused
    // although both are chosen. When both kinds are missing, the passenger text wins. The counter
    // limit applies to the sum: 2 + 7 is refused, 2 + 6 passes, and a truck with its rider adds
    // one. So does the strength limit, wrecks included: 11 + 40 + 10 = 61 is refused, 10 + 40 + 10
    // = 60 passes.
    const MoveCase cases[] = {
        {"into an empty hex", {{2, 2, "1001 1002"}}, {2}, kOk, "1001", "1002"},
        {"onto the same side", {{2, 2, "1001"}, {3, 2, "1002"}}, {1}, kOk, "", "1001 1002"},
        {"onto the other side", {{2, 2, "1001"}, {3, 2, "10001"}}, {1}, kMix},
        {"a carrier without its passenger", {{2, 2, "1007 1001* 1002"}}, {1}, kPassenger},
        {"a passenger without its carrier", {{2, 2, "1002 1007 1001*"}}, {3}, kCarrier},
        {"the last unit, a passenger, named by 0", {{2, 2, "1002 1007 1001*"}}, {0}, kCarrier},
        {"carrier and passenger, the passenger named by 0", {{2, 2, "1002 1007 1001*"}}, {2, 0}, kOk, "1002",
         "1007+ 1001*"},
        {"carrier then passenger", {{2, 2, "1007 1001* 1002"}}, {1, 2}, kOk, "1002", "1007+ 1001*"},
        {"passenger before carrier", {{2, 2, "1007 1001* 1002"}}, {2, 1}, kPassenger},
        {"both missing: the passenger test first", {{2, 2, "1007 1001* 1007 1001*"}}, {2, 3}, kPassenger},
        {"nine counters", {{2, 2, "1002 1002"}, {3, 2, "1002 1002 1002 1002 1002 1002 1002"}}, {1, 2},
         "Movement exceeds maximum counter limitation"},
        {"eight counters", {{2, 2, "1002 1002"}, {3, 2, "1002 1002 1002 1002 1002 1002"}}, {1, 2}, kOk, "",
         "1002 1002 1002 1002 1002 1002 1002 1002"},
        {"a passenger does not count", {{2, 2, "1007 1001*"}, {3, 2, "1002 1002 1002 1002 1002 1002 1002"}}, {1, 2},
         kOk, "", "1007+ 1001* 1002 1002 1002 1002 1002 1002 1002"},
        {"strength above 60", {{2, 2, "1001#11"}, {3, 2, "1001#50"}}, {1},
         "Movement exceeds maximum strength point limitation"},
        {"wrecks in the destination count", {{2, 2, "1001#11"}, {3, 2, "1001#40"}}, {1},
         "Movement exceeds maximum strength point limitation", nullptr, nullptr, "1 3 2 10\n"},
        {"exactly 60 with wrecks", {{2, 2, "1001#10"}, {3, 2, "1001#40"}}, {1}, kOk, "", "1001 1001",
         "1 3 2 10\n"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioSettings settings;
        settings.records = c.records;
        ASSERT_NO_FATAL_FAILURE(ReadScenario(c.stacks, settings));
        std::string before = AllStacks();
        // A copy, because a successful move rewrites the positions it is given.
        P positions = c.positions;
        EXPECT_EQ(S().MoveSelectionToHex(2, 2, 3, 2, positions).str(), c.expected);
        if (*c.expected) {
            EXPECT_EQ(AllStacks(), before);
            // A refusal leaves the selection as it was, so the caller can go on using it.
            EXPECT_EQ(positions, c.positions);
            // The expected stacks are null for a refused case and must not reach the comparisons
            // below.
            continue;
        }
        EXPECT_EQ(StackText(2, 2), c.source);
        EXPECT_EQ(StackText(3, 2), c.destination);
        // The moved units lie on top of the destination in their old order, so the selection
        // becomes 1, 2 and so on in the new hex.
        for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], static_cast<int>(i) + 1);
    }
    ASSERT_NO_FATAL_FAILURE(ReadScenario({{2, 2, "1001"}}));
    P one{1};
    EXPECT_EQ(S().MoveSelectionToHex(2, 2, -1, 2, one).str(), "Hex is not on the map");
    EXPECT_EQ(StackText(2, 2), "1001");
}

// Reordering makes the same pair checks as moving but needs no side or limit check, since the
// units stay in their hex.
TEST_F(StackingRulesTest, ReorderingKeepsCarriersWithPassengers) {
    struct Case {
        const char* name;
        bool top;
        P positions;
        const char* expected;
        const char* stack;
    };
    // In the stack 1002 1007 1001* 1009 the pair sits at 2 and 3. Choosing {2, 4} is refused
    // because the second unit must be the carrier's own passenger, not just another unit. Moving
    // the last unit to the bottom is allowed and changes nothing.
    const Case cases[] = {
        {"to the top: a carrier alone", true, {2}, kPassenger, nullptr},
        {"to the top: a passenger alone", true, {3}, kCarrier, nullptr},
        {"to the top: the pair", true, {2, 3}, kOk, "1007+ 1001* 1002 1009"},
        {"to the top: a carrier and the wrong unit", true, {2, 4}, kPassenger, nullptr},
        {"to the bottom: a passenger alone", false, {3}, kCarrier, nullptr},
        {"to the bottom: the pair and another", false, {1, 2, 3}, kOk, "1009 1002 1007+ 1001*"},
        {"to the bottom: the last unit by 0", false, {0}, kOk, "1002 1007+ 1001* 1009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ReadScenario({{1, 1, "1002 1007 1001* 1009"}}));
        CHeapString message = c.top ? S().MoveSelectionToTop(1, 1, c.positions) : S().MoveSelectionToBottom(1, 1, c.positions);
        EXPECT_EQ(message.str(), c.expected);
        // The + after 1007 is not in the text the scenario was built from: reading the passenger
        // behind the carrier already marks the carrier, so it is expected after a refusal too.
        EXPECT_EQ(StackText(1, 1), c.stack ? c.stack : "1002 1007+ 1001* 1009");
    }
}

TEST_F(StackingRulesTest, SelectionCompletenessByPosition) {
    ASSERT_NO_FATAL_FAILURE(ReadScenario({{1, 1, "1007 1001* 1002 1007 1001*"}}));
    struct Case {
        P positions;
        bool missesCarrier;
        bool missesPassenger;
    };
    // The pairs are at 1 and 2 and at 4 and 5, and 3 is a lone unit that lacks nothing. Position 0
    // means 5 here, so {4, 0} is complete and {0} misses its carrier. An empty selection is
    // complete.
    const Case cases[] = {
        {{1, 2}, false, false}, {{1}, false, true},    {{2}, true, false},  {{3}, false, false},
        {{4, 0}, false, false}, {{4, 5}, false, false}, {{0}, true, false}, {{4}, false, true},
        {{3, 4}, false, true},  {{2, 3}, true, false},  {{}, false, false},  {{1, 2, 3, 4, 5}, false, false},
    };
    for (const Case& c : cases) {
        std::string name;
        for (int p : c.positions) name += std::to_string(p) + " ";
        SCOPED_TRACE(name);
        EXPECT_EQ(S().SelectionMissesCarrier(1, 1, c.positions), c.missesCarrier);
        EXPECT_EQ(S().SelectionMissesPassenger(1, 1, c.positions), c.missesPassenger);
    }
}

struct LoadCase {
    const char* name;
    const char* units;  // the stack of (1, 1)
    P positions;
    const char* expected;
    const char* stack = nullptr;  // afterwards, when the change was made
    // The positions of the same units after the change, since loading and unloading move units
    // within the stack.
    P rewritten = {};
    int phase = 0;
    uint32_t option2 = 0;
};

TEST_F(StackingRulesTest, LoadingChecksEveryPair) {
    constexpr uint32_t kPhased = kOptionPhasedTurns;
    // Loading puts a passenger directly behind its carrier, and unloading sends it to the top of
    // the stack. Carrier and passenger must each afford the cost: 30 points for the truck and
    // riflemen, 25 with a quick loader, doubled to 50 when the passenger is disrupted. A full 100
    // points pays even a higher cost, except in the Final Phase. A carrier must also match its
    // passenger in kind and strength: the truck takes riflemen of 10 but not 11, the tank riders
    // of 12 but not 13.
    const LoadCase cases[] = {
        // What the selection holds.
        {"a passenger without carrier", "1001 1002", {1, 2}, "No carriers have been selected"},
        {"nothing to load", "1009 1002", {1}, "No valid units have been selected to load/unload"},
        {"a carrier alone", "1007 1001", {1}, "No valid units have been selected to load/unload"},
        {"load", "1002 1007 1001", {2, 3}, kOk, "1002 1007+ 1001*", {2, 3}},
        {"load the passenger above its carrier", "1001 1009 1007", {1, 3}, kOk, "1009 1007+ 1001*", {2, 3}},
        {"unload", "1002 1007 1001*", {3}, kOk, "1001 1002 1007", {1}},
        {"unload and load at once", "1007 1001* 1007 1002", {2, 3, 4}, kOk, "1001 1007 1007+ 1002*", {1, 3, 4}},
        // Phase, fixed units and action points.
        {"a passenger that has fired, phased", "1007 1001!1", {1, 2}, "Units which have fired cannot be loaded in the same phase",
         nullptr, {}, 0, kPhased},
        {"a passenger that has fired, unphased", "1007 1001!1", {1, 2}, kOk, "1007+ 1001*", {1, 2}},
        {"a fixed passenger", "1007 1001!16384", {1, 2}, "Fixed units cannot load"},
        {"a passenger short of action points", "1007 1001@29", {1, 2},
         "Unit does not have enough action points to load/unload"},
        {"a carrier short of action points", "1007@29 1001", {1, 2},
         "Unit does not have enough action points to load/unload"},
        {"short of movement points, phased", "1007 1001@29", {1, 2},
         "Unit does not have enough movement points to load/unload", nullptr, {}, 0, kPhased},
        {"just enough action points", "1007@30 1001@30", {1, 2}, kOk, "1007+ 1001*", {1, 2}},
        {"full action points pay for any cost", "1007 2009", {1, 2}, kOk, "1007+ 2009*", {1, 2}},
        {"but not in the Final Phase", "1007 2009", {1, 2}, "Unit does not have enough action points to load/unload",
         nullptr, {}, kPhaseFinal},
        {"a quick loader takes 25 points", "2006 2009@25", {1, 2}, kOk, "2006+ 2009*", {1, 2}},
        {"a disrupted passenger pays double", "2006 2009!8@49", {1, 2},
         "Unit does not have enough action points to load/unload"},
        {"a disrupted passenger with 50", "2006 2009!8@50", {1, 2}, kOk, "2006+ 2009*", {1, 2}},
        // What a carrier can take.
        {"a tank cannot ride", "1007 1009", {1, 2}, "Unit cannot be carried"},
        {"a tractor and a heavy gun", "2005 1006", {1, 2}, "Unit cannot tow heavy guns"},
        {"a tractor and a light gun", "2005 2008", {1, 2}, kOk, "2005+ 2008*", {1, 2}},
        {"a truck and a light gun", "1007 2008", {1, 2}, "Unit cannot carry passengers"},
        {"a truck and a heavy gun", "1007 1006", {1, 2}, kOk, "1007+ 1006*", {1, 2}},
        {"horses and a mortar", "2001 1004", {1, 2}, "Passenger cannot be carried on horses"},
        {"horses and riflemen", "2001 1001", {1, 2}, kOk, "2001+ 1001*", {1, 2}},
        {"bicycles and a mortar", "2002 1004", {1, 2}, "Passenger cannot be carried on bicycles"},
        {"motorcycles and a mortar", "2003 1004", {1, 2}, "Passenger cannot be carried on motorcycles"},
        {"boats and a mortar", "2004 1004", {1, 2}, "Passenger cannot be carried on boats"},
        {"boats and a headquarters", "2004 1301", {1, 2}, kOk, "2004+ 1301*", {1, 2}},
        {"a tank carrying riders and Americans", "9 10001", {1, 2}, "Cannot load unit on non-carrier"},
        {"a tank carrying riders and its riders", "9 1", {1, 2}, kOk, "9+ 1*", {1, 2}},
        {"a ferry takes a tank", "2007 1009", {1, 2}, kOk, "2007+ 1009*", {1, 2}},
        // Strength.
        {"a passenger stronger than the truck", "1007 1001#11", {1, 2},
         "Carrier does not have enough strength to carry passenger"},
        {"as strong as the truck", "1007 1001#10", {1, 2}, kOk, "1007+ 1001*", {1, 2}},
        {"riders up to twice the tank", "9 1#12", {1, 2}, kOk, "9+ 1*", {1, 2}},
        {"riders above twice the tank", "9 1#13", {1, 2}, "Carrier does not have enough strength to carry passenger"},
        {"a ferry still needs the strength", "2007 1009#11", {1, 2},
         "Carrier does not have enough strength to carry passenger"},
        // The first refused pair gives the text.
        {"two pairs, the second refused", "1007 1007 1001 1004#11", {1, 2, 3, 4},
         "Carrier does not have enough strength to carry passenger"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioSettings settings;
        settings.phase = c.phase;
        settings.option2 = c.option2;
        ASSERT_NO_FATAL_FAILURE(ReadScenario({{1, 1, c.units}}, settings));
        std::string before = AllStacks();
        // A copy, because a successful change rewrites the selection.
        P positions = c.positions;
        EXPECT_EQ(S().LoadUnloadSelection(1, 1, positions).str(), c.expected);
        if (*c.expected) {
            // Also covers the case of two pairs: when the second is refused, the first is not
            // loaded either.
            EXPECT_EQ(AllStacks(), before);
            EXPECT_EQ(positions, c.positions);
        } else {
            // The text shows types and the carrier and passenger marks, not strength, flags or
            // points, so those are not compared here.
            EXPECT_EQ(StackText(1, 1), c.stack);
            EXPECT_EQ(positions, c.rewritten);
        }
    }
}

TEST_F(StackingRulesTest, MovementOfOneUnit) {
    constexpr uint32_t kPhased = kOptionPhasedTurns;
    struct Case {
        const char* name;
        uint32_t type;
        uint32_t flags;
        int phase;
        uint32_t option2;
        const char* expected;
    };
    // The order of the tests decides the text when two apply: the Defensive Fire Phase comes
    // before a fixed unit, and assaulting comes before fixed. The phase and fired tests need the
    // phased-turns option; fixed and assaulting units are refused without it. A gun needs a
    // carrier and horses need a rider, shown by kUnitCarrying, while a truck can move empty.
    const Case cases[] = {
        {"a rifle platoon", kGermanRifle, 0, 0, 0, kOk},
        {"Defensive Fire Phase", kPanther, 0, kPhaseDefensiveFire, kPhased, "Units cannot move in Defensive Fire Phase"},
        {"the phase before a fixed unit", kPanther, kUnitFixed, kPhaseDefensiveFire, kPhased,
         "Units cannot move in Defensive Fire Phase"},
        {"Defensive Fire Phase without phases", kPanther, 0, kPhaseDefensiveFire, 0, kOk},
        {"infantry in the Final Phase", kGermanRifle, 0, kPhaseFinal, kPhased, "Only vehicles can move in Final Phase"},
        {"a tank in the Final Phase", kPanther, 0, kPhaseFinal, kPhased, kOk},
        {"a disrupted tank in the Final Phase", kPanther, kUnitDisrupted, kPhaseFinal, kPhased,
         "Disrupted units cannot move in Final Phase"},
        {"has fired", kPanther, kUnitFired, 0, kPhased, "Units that have fired cannot move in same phase"},
        {"has fired, without phases", kPanther, kUnitFired, 0, 0, kOk},
        {"has unloaded", kGermanRifle, kUnitUnloaded, 0, kPhased, "Units which have unloaded cannot move in same turn"},
        {"assaulting", kGermanRifle, kUnitAssaulting, 0, 0, "Unit which is assaulting cannot move"},
        {"assaulting and fixed", kGermanRifle, kUnitAssaulting | kUnitFixed, 0, 0, "Unit which is assaulting cannot move"},
        {"fixed", kGermanRifle, kUnitFixed, 0, 0, "Fixed units cannot move"},
        {"a gun without carrier", kGermanPaK, 0, 0, 0, "Unit cannot move without carrier"},
        {"horses without rider", kHorses, 0, 0, 0, "Unit cannot move without passenger"},
        {"horses with their rider", kHorses, kUnitCarrying, 0, 0, kOk},
        {"a truck needs no passenger", kGermanTruck, 0, 0, 0, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioSettings settings;
        settings.phase = c.phase;
        settings.option2 = c.option2;
        // No stacks are needed, because the unit is handed to CanUnitMove directly and need not
        // stand on the map.
        ASSERT_NO_FATAL_FAILURE(ReadScenario({}, settings));
        EXPECT_EQ(S().CanUnitMove(Unit(c.type, c.flags)), *c.expected == '\0');
        // An allowed move leaves the rule message empty, so the text can be compared in both
        // outcomes.
        EXPECT_STREQ(S().GetLastRuleMessage(), c.expected);
    }
}

TEST_F(StackingRulesTest, ActionPoints) {
    struct Case {
        int32_t actionPoints;
        int32_t cost;
        int32_t extra;
        int phase;
        bool expected;
    };
    // Full points, 100, pay a cost of 120 outside the Final Phase; with 99 a cost of 100 is
    // refused. The extra is added to the cost: 80 + 20 = 100 passes, but 90 + 20 = 110 is refused
    // even with full points. A unit with no points can still pay a cost of nothing.
    const Case cases[] = {
        {100, 120, 0, 0, true},  {100, 120, 0, kPhaseDefensiveFire, true}, {100, 120, 0, kPhaseFinal, false},
        {100, 100, 0, kPhaseFinal, true}, {100, 90, 20, 0, false}, {100, 80, 20, 0, true},
        {99, 99, 0, 0, true},    {99, 100, 0, 0, false},  {0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actionPoints << " points, cost " << c.cost << "+" << c.extra
                                        << ", phase " << c.phase);
        ScenarioSettings settings;
        settings.phase = c.phase;
        ASSERT_NO_FATAL_FAILURE(ReadScenario({}, settings));
        // The third argument of Unit sets the action points, so the 100 and 99 cases differ in
        // nothing else about the unit.
        EXPECT_EQ(S().HasActionPoints(Unit(kGermanRifle, 0, c.actionPoints), c.cost, c.extra), c.expected);
    }
}

}  // namespace
