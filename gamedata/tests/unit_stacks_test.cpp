// Unit stacks: sequences of operations, each step followed by a check that
// every carrier and passenger are still paired.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "gamedata/scenario.h"
#include "gamedata/testing/test_support.h"

namespace {

// Drives the stack operations of a scenario on a small map and compares the outcome with short
// strings, one for order and carry flags, one for facings and corners. The fixture loads the map
// and a handful of unit types, and stacks are written as words such as "truck+ rifle*". Sequences
// go through Run, which checks the pairing in all 36 hexes before the first step and after every
// step. Directions are single bits going clockwise from up, so the corner string 2/16 means facing
// up-right and standing down-left. Positions passed to the operations count from 1 at the top,
// with 0 for the last unit.
constexpr int U = 1, UR = 2, DR = 4, D = 8, DL = 16, UL = 32, NONE = 64;

// A 6 x 6 map; hex (4, 2) has a road on its up-right and down-left sides.
std::string TestMap() {
    std::string t = "3\n6 6\n0 25 -1 -1 0 -1\n";
    for (int r = 0; r < 6; ++r) t += "      \n";
    for (int r = 0; r < 6; ++r) t += "000000\n";
    t += "1\n";
    // A side character is 32 plus the direction bits, so a space means no sides. Here 32 + 2 + 16
    // = 50, the character '2', placed after four spaces to land in column 4 of row 2.
    for (int r = 0; r < 6; ++r) t += r == 2 ? std::string("    ") + static_cast<char>(32 + UR + DL) + " \n" : "      \n";
    for (int k = 1; k < 19; ++k) t += "0\n";
    return t + "0\n";
}

class StackTest : public gamedata_testing::GameFolderTest {
protected:
    void SetUp() override {
        dir_.Write("m.map", TestMap());
        scenario_.SetMapFileName("m.map");
        // A failed load is fatal here: the rest of SetUp is left out and googletest does not run
        // the test body.
        ASSERT_EQ(scenario_.Load(), "");
        // The non-zero entry is what lets the tank take an objective in the last test; the other
        // types get no weapon.
        gun_.tableA[0] = 5;
        Type("rifle", 1001, 8, 4, 0x3, 0x4);
        Type("tank", 1009, 6, 30, 0x8, 0)->weapon = &gun_;
        Type("truck", 1007, 10, 40, 0x4, 0x40);
        Type("gun", 1006, 3, 0, 0x2, 0x1000);
        Type("leader", 1403, 1, 4, 0x3, 0x4);
        Type("sidecar", 1011, 4, 40, 0x4, 0x8000 | 0x4);
        Type("ferry", 1012, 10, 10, 0x4, 0)->fourthFlags = kFourthAnyCarrier;
        Type("allied", 10001, 8, 4, 0x3, 0x4);
    }
    // Adds or overwrites a type under its name. The returned pointer stays valid while more types
    // are added, because std::map does not move its entries; the units in the stacks rely on the
    // same thing.
    CPlatoonType* Type(const std::string& name, uint32_t reference, int strength, int speed, uint32_t cls, uint32_t cap) {
        CPlatoonType& t = types_[name];
        t.reference = reference;
        t.strength = strength;
        t.speed = speed;
        t.classFlags = cls;
        t.capabilityFlags = cap;
        t.name = name.c_str();
        return &t;
    }
    // Units by name, top first; '+' carrying, '*' carried, '~' digging in.
    void Put(int c, int r, const std::string& units, int facing = U) {
        std::istringstream in(units);
        std::string word;
        // Corners start at up again with each call, so two calls for one hex put their first units
        // on the same corner. AddUnitToHex would look for a free one instead.
        int place = 0;
        while (in >> word) {
            UnitRecord u;
            // Marks are taken off the end one at a time, so they combine: "rifle*~" is a carried
            // unit that is also digging in.
            while (!word.empty() && std::string("+*~").find(word.back()) != std::string::npos) {
                u.flags |= word.back() == '+' ? kUnitCarrying : word.back() == '*' ? kUnitCarried : kUnitDiggingIn;
                word.pop_back();
            }
            // A misspelled unit name throws here instead of quietly creating an empty type.
            u.type = &types_.at(word);
            u.strength = u.type->strength;
            u.facing = facing;
            u.place = HexDirection(U).Rotate(place++);
            // Appending directly leaves the flags as written, with no repair of pairs. That is how
            // a test can build a stack such as "rifle* tank" on purpose.
            scenario_.GetStack(c, r)->Append(u);
        }
    }
    // Writes a stack in the notation Put reads. Marks come out in the fixed order + * ~, so
    // expected strings must use that order too.
    std::string Order(int c, int r) const {
        std::string out;
        for (const UnitRecord& u : *scenario_.GetStack(c, r)) {
            if (!out.empty()) out += " ";
            out += u.type->name.c_str();
            if (u.Has(kUnitCarrying)) out += "+";
            if (u.Has(kUnitCarried)) out += "*";
            if (u.Has(kUnitDiggingIn)) out += "~";
        }
        return out;
    }
    // Facing/place of each unit, top first.
    std::string Corners(int c, int r) const {
        std::string out;
        for (const UnitRecord& u : *scenario_.GetStack(c, r))
            out += (out.empty() ? "" : " ") + std::to_string(u.facing.Value()) + "/" + std::to_string(u.place.Value());
        return out;
    }
    // Every carrier is followed by its one passenger, every passenger follows a
    // carrier, and the list links hold.
    void ExpectPairedEverywhere(const std::string& step) const {
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 6; ++r) {
                const CUnitList& stack = *scenario_.GetStack(c, r);
                for (UnitNode* n = stack.First(); n; n = n->next) {
                    const UnitRecord& u = n->value;
                    // Without this check a chain of three could pass: a middle unit with both
                    // flags would satisfy the carrier test and the passenger test at once.
                    EXPECT_FALSE(u.Has(kUnitCarried) && u.Has(kUnitCarrying)) << step;
                    if (u.Has(kUnitCarrying)) {
                        EXPECT_TRUE(n->next && n->next->value.Has(kUnitCarried)) << step << " at " << c << "," << r;
                        EXPECT_TRUE(u.type->IsCarrier()) << step;
                    }
                    if (u.Has(kUnitCarried)) {
                        // Before is used rather than prev because the top node's prev leads round
                        // to the last node, which would make a passenger on top appear to have a
                        // unit before it.
                        UnitNode* before = stack.Before(n);
                        EXPECT_TRUE(before && before->value.Has(kUnitCarrying)) << step << " at " << c << "," << r;
                    }
                    // Forward links end in null, but the backward links form a ring: the top
                    // node's prev is the last node. Both are checked so that a relinking mistake
                    // shows up in the step that made it.
                    if (n->next) EXPECT_EQ(n->next->prev, n) << step;
                    else EXPECT_EQ(stack.First()->prev, n) << step;
                }
            }
        }
    }

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The name of the sequence is attached to failures in it, and the step name is printed with
    // the pairing checks. A step that leaves a broken pair fails even if a later step would repair
    // it.
    void Run(const char* sequence, const std::vector<Step>& steps) {
        SCOPED_TRACE(sequence);
        ExpectPairedEverywhere("start");
        for (const Step& s : steps) {
            s.run();
            ExpectPairedEverywhere(s.name);
        }
    }
    // Empties the stacks only. Objectives, wrecks and spotting marks set by a test remain.
    void Reset() {
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r) scenario_.GetStack(c, r)->Clear();
    }

    CScenario scenario_;
    std::map<std::string, CPlatoonType> types_;
    WeaponRecord gun_;
};

using P = std::vector<int>;

}  // namespace

TEST_F(StackTest, PlacingGivesEachUnitACorner) {
    CScenario& s = scenario_;
    Run("three units facing up", {
        {"place", [&] { for (int i = 0; i < 3; ++i) s.AddUnitToHex(UnitRecord(&types_["rifle"], nullptr), 1, 1); }},
    });
    // Corners are tried from the facing: straight ahead (1), one step left (32), one step right
    // (2).
    EXPECT_EQ(Corners(1, 1), "1/1 1/32 1/2");
    Run("a full hex", {
        {"fill", [&] { for (int i = 0; i < 3; ++i) s.AddUnitToHex(UnitRecord(&types_["rifle"], nullptr), 1, 1); }},
        {"one more", [&] {
             UnitRecord u(&types_["tank"], nullptr);
             u.facing = DR;
             s.AddUnitToHex(u, 1, 1);
         }},
    });
    // The next three take the remaining corners in the order -2, +2, +3: 16, 4, 8. With all six
    // taken, the tank falls back to the corner of its own facing, 4, and shares it.
    EXPECT_EQ(Corners(1, 1), "1/1 1/32 1/2 1/16 1/4 1/8 4/4");
    UnitRecord carried(&types_["rifle"], nullptr);
    carried.flags = kUnitCarried;
    s.AddUnitToHex(carried, 3, 3);  // nobody to ride
    ExpectPairedEverywhere("a carried unit alone");
    EXPECT_EQ(Order(3, 3), "rifle");
}

TEST_F(StackTest, MovingSpreadsFacesAndRenumbers) {
    CScenario& s = scenario_;
    P positions;
    Run("two units to an adjacent empty hex", {
        {"put", [&] { Put(1, 1, "rifle tank"); }},
        {"move up-right", [&] { positions = {1, 2}; s.TransferSelection(1, 1, 2, 0, positions); }},
    });
    EXPECT_EQ(Corners(2, 0), "2/1 2/4");  // the move direction turned -1 and +1
    // The positions are rewritten to where the units now are in the destination, so the caller can
    // go on using the same selection.
    EXPECT_EQ(positions, (P{1, 2}));
    EXPECT_EQ(Order(1, 1), "");
    Reset();

    Run("onto a road along the move", {
        {"put", [&] { Put(3, 3, "rifle tank truck"); }},
        {"move up-right onto the road", [&] { positions = {1, 3}; s.TransferSelection(3, 3, 4, 2, positions); }},
    });
    EXPECT_EQ(Order(4, 2), "rifle truck");
    EXPECT_EQ(Corners(4, 2), "2/2 2/16");  // the direction, then its opposite
    EXPECT_EQ(Order(3, 3), "tank");
    Reset();

    Run("a carrier and its passenger", {
        {"put", [&] { Put(1, 1, "tank truck+ rifle*"); }},
        {"move down", [&] { positions = {2, 3}; s.TransferSelection(1, 1, 1, 2, positions); }},
        {"put more below", [&] { Put(1, 2, "tank"); }},
        {"move on down", [&] { positions = {1, 2}; s.TransferSelection(1, 2, 1, 3, positions); }},
    });
    // The pair was moved twice, once with a unit above it and once with a unit below, and stayed
    // adjacent with both flags.
    EXPECT_EQ(Order(1, 3), "truck+ rifle*");
    EXPECT_EQ(Corners(1, 3), "8/8 8/4");  // the passenger keeps its corner
    EXPECT_EQ(Order(1, 2), "tank");
    EXPECT_EQ(Order(1, 1), "tank");
    Reset();

    Run("between hexes that do not touch", {
        {"put", [&] {
             Put(1, 1, "rifle", D);
             Put(1, 1, "tank", DL);
         }},
        {"jump", [&] { positions = {1, 2}; s.TransferSelection(1, 1, 4, 4, positions); }},
    });
    EXPECT_EQ(Corners(4, 4), "8/4 16/8");  // facings kept, corners from each facing
    Reset();

    Run("onto units already there", {
        {"put", [&] { Put(2, 2, "rifle tank"); Put(2, 3, "truck"); }},
        {"move", [&] { positions = {2}; s.TransferSelection(2, 2, 2, 3, positions); }},
    });
    // The tank lands above the truck already there, and its position changes from 2 in the old hex
    // to 1 in the new one.
    EXPECT_EQ(Order(2, 3), "tank truck");
    EXPECT_EQ(positions, (P{1}));
}

TEST_F(StackTest, SplittingAPairClearsBothFlags) {
    CScenario& s = scenario_;
    P positions;
    Run("the carrier moves alone", {
        {"put", [&] { Put(1, 1, "truck+ rifle*"); }},
        {"move", [&] { positions = {1}; s.TransferSelection(1, 1, 1, 2, positions); }},
    });
    // The passenger left behind is an ordinary unit again, and so is the truck that moved away.
    EXPECT_EQ(Order(1, 1), "rifle");
    EXPECT_EQ(Order(1, 2), "truck");
    Reset();
    Run("the passenger goes on top", {
        {"put", [&] { Put(1, 1, "tank truck+ rifle*"); }},
        {"top", [&] { s.PutSelectionOnTop(1, 1, P{3}); }},
    });
    // Moving the passenger up separates it from the truck just as a move to another hex does, so
    // both flags go.
    EXPECT_EQ(Order(1, 1), "rifle tank truck");
    Reset();
    Run("removing the carrier", {
        {"put", [&] { Put(1, 1, "truck+ rifle* truck+ gun*"); }},
        {"remove", [&] { s.RemoveSelection(1, 1, P{1}); }},
    });
    // Only the first pair is broken; the second keeps its flags.
    EXPECT_EQ(Order(1, 1), "rifle truck+ gun*");
    Run("removing the passenger", {{"remove", [&] { s.RemoveSelection(1, 1, P{0}); }}});
    EXPECT_EQ(Order(1, 1), "rifle truck");
    // Position 1 counts once although given twice, and 9 and -3 match no unit, so just the rifle
    // goes.
    Run("positions twice and past the end", {{"remove", [&] { s.RemoveSelection(1, 1, P{1, 1, 9, -3}); }}});
    EXPECT_EQ(Order(1, 1), "truck");
}

TEST_F(StackTest, ReorderingAndTurning) {
    CScenario& s = scenario_;
    struct Case {
        const char* name;
        const char* start;
        std::function<void()> run;
        const char* order;
    };
    // The expected orders show that a selection keeps the order in which it was picked, not its
    // order in the stack: {3, 1} on "rifle tank truck gun" puts the truck above the rifle.
    const Case cases[] = {
        {"cycle: the passenger follows its carrier", "truck+ rifle* tank", [&] { s.CycleStack(1, 1); },
         "tank truck+ rifle*"},
        {"cycle twice", "truck+ rifle* tank", [&] { s.CycleStack(1, 1); s.CycleStack(1, 1); }, "truck+ rifle* tank"},
        {"cycle one unit", "tank", [&] { s.CycleStack(1, 1); }, "tank"},
        {"on top in selection order", "rifle tank truck gun", [&] { s.PutSelectionOnTop(1, 1, P{3, 1}); },
         "truck rifle tank gun"},
        {"at the bottom in selection order", "rifle tank truck gun", [&] { s.PutSelectionAtBottom(1, 1, P{2, 1}); },
         "truck gun tank rifle"},
        {"a pair to the top", "tank truck+ rifle*", [&] { s.PutSelectionOnTop(1, 1, P{2, 3}); }, "truck+ rifle* tank"},
        {"digging in", "rifle~ tank truck+ rifle*", [&] { s.ToggleDiggingIn(1, 1, P{1, 2, 4}); },
         "rifle tank~ truck+ rifle*"},
        {"a passenger only stops digging", "truck+ rifle*~", [&] { s.ToggleDiggingIn(1, 1, P{2}); }, "truck+ rifle*"},
    };
    for (const Case& k : cases) {
        Reset();
        Run(k.name, {{"put", [&] { Put(1, 1, k.start); }}, {k.name, k.run}});
        EXPECT_EQ(Order(1, 1), k.order) << k.name;
    }
    Reset();
    Put(1, 1, "rifle tank truck", U);
    s.TurnSelectionClockwise(1, 1, P{1, 3});
    s.TurnSelectionCounterclockwise(1, 1, P{2});
    // The rifle and truck turned from 1 to 2 and the tank from 1 to 32. Turning leaves the corners
    // alone.
    EXPECT_EQ(Corners(1, 1), "2/1 32/2 2/4");
    // The first position picked supplies the common facing, so all three take the tank's 32.
    // Corners are handed out in the same order: tank 32, rifle 1, truck 16.
    s.AlignFacings(1, 1, P{2, 1, 3});
    EXPECT_EQ(Corners(1, 1), "32/1 32/32 32/16");  // odd count: from the facing, +1, -1
    s.AlignFacingsReversed(1, 1, P{1, 2});
    // The opposite of 32 is 4, and its neighbours are 2 and 8. The truck was not selected and
    // keeps 16.
    EXPECT_EQ(Corners(1, 1), "32/2 32/8 32/16");  // even count from the opposite: -1, +1
}

TEST_F(StackTest, LoadingAndUnloading) {
    CScenario& s = scenario_;
    // Sorting and applying are run back to back, because the sorted selection points at nodes of
    // the stack.
    auto load = [&](P positions) {
        LoadSelection sel = s.SortLoadSelection(1, 1, positions);
        s.ApplyLoadUnload(1, 1, sel);
    };
    struct Case {
        const char* name;
        const char* start;
        P selection;
        const char* order;
    };
    // In the second case the tank is no regular passenger; it rides because two trucks were picked
    // and nobody else was there to load. The second truck stays empty.
    const Case cases[] = {
        {"one passenger, one carrier", "rifle~ tank truck", {1, 3}, "tank truck+ rifle*"},
        {"more carriers than passengers: another unit rides", "tank truck truck", {1, 2, 3}, "truck+ tank* truck"},
        {"a gun", "truck gun", {1, 2}, "truck+ gun*"},
        {"unloading", "tank truck+ rifle*", {3}, "rifle tank truck"},
        {"unloading two", "truck+ rifle* truck+ gun*", {2, 4}, "rifle gun truck truck"},
        {"a carrier that carries is never a passenger", "sidecar+ rifle* truck", {1, 3}, "sidecar+ rifle* truck"},
        {"an ordinary carrier rides a carrier of anything", "truck ferry", {1, 2}, "ferry+ truck*"},
    };
    for (const Case& k : cases) {
        Reset();
        Run(k.name, {{"put", [&] { Put(1, 1, k.start); }}, {"load", [&] { load(k.selection); }}});
        EXPECT_EQ(Order(1, 1), k.order) << k.name;
    }

    // A stack made inconsistent by hand: the passenger on top has nobody before it.
    Reset();
    // Put is called outside Run, whose check after the step would reject this stack.
    Put(1, 1, "rifle* tank");
    load({1});
    ExpectPairedEverywhere("unloading a passenger without a carrier");
    EXPECT_EQ(Order(1, 1), "rifle tank");

    Reset();
    Put(1, 1, "truck gun");
    // The gun is moved off its default corner, 2, so that the result shows whose corner was used.
    s.GetStack(1, 1)->Last()->value.place = DR;
    load({1, 2});
    EXPECT_EQ(Corners(1, 1), "1/4 1/4");  // the carrier takes the gun's corner

    Reset();
    Put(1, 1, "truck+ rifle* tank", UR);
    // The corners are set by hand so that 2 is the truck's own, 32 is occupied by the tank, and
    // 16, opposite the truck's facing, is free.
    s.GetStack(1, 1)->First()->value.place = UR;
    s.GetStack(1, 1)->Last()->value.place = UL;
    load({2});
    EXPECT_EQ(Order(1, 1), "rifle truck tank");
    EXPECT_EQ(Corners(1, 1), "2/2 2/16 2/32");  // the rifle takes the truck's corner, the truck the opposite one

    Reset();
    Put(1, 1, "rifle rifle truck tank");
    LoadSelection sel = s.SortLoadSelection(1, 1, P{1, 2, 3, 4});
    // Two rifles of strength 8 give 16. There are fewer carriers than passengers, so the tank is
    // not needed as a rider and stays among the others.
    EXPECT_EQ(sel.passengers.size(), 2u);
    EXPECT_EQ(sel.passengerStrength, 16);
    EXPECT_EQ(sel.carriers.size(), 1u);
    EXPECT_EQ(sel.others.size(), 1u);
    Put(1, 2, "truck+ rifle*");
    sel = s.SortLoadSelection(1, 2, P{2});
    EXPECT_EQ(sel.unload.size(), 1u);
    EXPECT_EQ(sel.unloadStrength, 8);
}

TEST_F(StackTest, CountsAndStrengths) {
    CScenario& s = scenario_;
    Put(1, 1, "truck+ rifle* tank leader truck");
    // The lowered strength belongs to the passenger; it must not appear in any of the sums below.
    s.GetStack(1, 1)->At(1)->value.strength = 5;
    s.AddWrecks(1, 1, 3, false);
    // The first truck, the tank and the last truck count. The passenger and the leader do not.
    EXPECT_EQ(s.CountCounters(1, 1), 3);
    // 29 in all: truck 10, tank 6, truck 10 and 3 for the wrecks.
    EXPECT_EQ(s.GetHexStrength(1, 1), 10 + 6 + 10 + 3);
    EXPECT_EQ(s.CountSelectedCounters(1, 1, P{2, 3, 4}), 1);
    // Position 0 is the last truck, so the sum is 10 + 10; positions 2 and 4 are the passenger and
    // the leader.
    EXPECT_EQ(s.GetSelectionStrength(1, 1, P{1, 2, 4, 0}), 20);
    EXPECT_EQ(s.GetTopUnitSide(1, 1), 1);
    EXPECT_EQ(s.GetTopUnitNation(1, 1), 1);
    EXPECT_EQ(s.GetTopUnitSide(2, 2), -1);
    EXPECT_TRUE(s.HexHasUnits(1, 1));
    EXPECT_FALSE(s.HexHasUnits(9, 9));
    // At counts from 0 and positions count from 1.
    EXPECT_EQ(s.PositionOf(1, 1, &s.GetStack(1, 1)->At(2)->value), 3);
    EXPECT_EQ(s.GetUsedPlaces(1, 1).Mask(), static_cast<uint32_t>(U | DR | D | DL));  // the passenger's corner is free
    EXPECT_FALSE(s.IsStackSpottedByEnemy(1, 1));
    // The top unit is of side 1, so it is side 0's spotting that matters.
    s.GetHexMarks(1, 1)->spotting[0].state = 2;
    EXPECT_TRUE(s.IsStackSpottedByEnemy(1, 1));
    EXPECT_TRUE(s.MarkLastUnitAsCarrier(1, 1));
    EXPECT_FALSE(s.MarkLastUnitAsCarrier(1, 1));  // it carries already
    EXPECT_FALSE(s.MarkLastUnitAsCarrier(2, 2));
}

TEST_F(StackTest, MovingOntoAnObjectiveWithAWeaponTakesIt) {
    CScenario& s = scenario_;
    s.GetHexMarks(2, 0)->objectiveValue = 10;
    s.GetHexMarks(1, 2)->objectiveValue = 10;
    Put(1, 1, "allied");
    Put(1, 1, "truck");
    P positions{1};
    s.TransferSelection(1, 1, 2, 0, positions);
    // The objective keeps its initial -1, meaning no nation has taken it.
    EXPECT_EQ(s.GetHexMarks(2, 0)->objectiveNation, -1);  // no weapon
    Put(2, 2, "tank");
    positions = {1};
    s.TransferSelection(2, 2, 1, 2, positions);
    EXPECT_EQ(s.GetHexMarks(1, 2)->objectiveNation, 1);
}
