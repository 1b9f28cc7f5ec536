/*
 * Checks how the records of a scenario are read from text, corrected and written back. Units and
 * groups need a type catalogue and an organisation tree to resolve their numbers, so the fixture
 * builds both before each test; the smaller records are tested without it. Reading may change
 * values, by capping, replacing or clearing them, while writing drops what is not stored, so the
 * tests compare fields after a read and exact text after a write.
 */
#include "gamedata/records.h"

#include <gtest/gtest.h>

#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"

namespace {

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add(1001, 8, 0, 0x4);      // rifle platoon
        Add(1403, 1, 0, 0x4);      // leader
        Add(1407, 1, 0, 0x4);      // senior leader
        Add(1007, 10, 0x40, 0);    // truck
        Add(10001, 8, 0, 0x4);     // an Allied rifle platoon
        // In a node line the second number is the node number and the third its rating. Nodes 1 to
        // 3 are rated 7 and node 4 is rated 5, and the cases below depend on these ratings.
        platform::TextReader in("1\n9\n6 44\nB100101 1 7 Bn\n    P1403 2 7 Ldr\n    P1001 3 7 Plt\n"
                                "    P1407 4 5 Sr\n    End\n");
        tree_.Read(in);
        // A fatal failure in SetUp skips the test body, so no test runs on a half-read tree.
        ASSERT_FALSE(in.fail());
    }
    void Add(uint32_t reference, int strength, uint32_t carries, uint32_t carried) {
        auto* t = new CPlatoonType;
        t->reference = reference;
        t->strength = strength;
        // Both arguments end up in the same flag word; they are apart so that the calls show which
        // types carry and which are carried.
        t->capabilityFlags = carries | carried;
        t->name = ("Type " + std::to_string(reference)).c_str();
        t->shortName = "Short";
        catalogue_.Append(t);
    }
    // The extras argument tells the reader whether three more numbers follow; without them they
    // default to 3.
    bool ReadUnit(const char* text, UnitRecord& unit, bool extras) {
        platform::TextReader in(text);
        return unit.Read(in, catalogue_, tree_, extras);
    }
    static std::string Text(const UnitRecord& u) {
        platform::TextWriter out;
        u.Write(out);
        return out.str();
    }

    CPlatoonTypeTable catalogue_;
    COrgTree tree_;
};

}  // namespace

TEST_F(RecordsTest, UnitReadingLinksTypesNodesAndMorale) {
    struct Case {
        const char* text;
        bool extras, ok;
        uint32_t type;
        int node, facing, place, morale, extra1;
    };
    // The columns are type, node, facing, place, strength, one more number, morale, two further
    // numbers and the optional extras. An ordinary unit's morale is capped by its node, so 9
    // becomes 7, while a leader takes the node's rating outright, so 3 rises to 7.
    const Case cases[] = {
        {"1001 3 2 4 8 90 5 4 0 5 6 7", true, true, 1001, 3, 2, 4, 5, 5},
        {"1001 3 2 4 8 90 9 4 0", false, true, 1001, 3, 2, 4, 7, 3},     // capped at the node's rating
        {"1403 4 1 1 1 100 9 0 0", false, true, 1407, 4, 1, 1, 5, 3},    // the node's own leader type and rating
        {"1403 2 1 1 1 100 3 0 0", false, true, 1403, 2, 1, 1, 7, 3},
        {"1403 -1 1 1 1 100 9 0 0", false, true, 1403, 0, 1, 1, 9, 3},  // no node
        {"1001 99 1 1 8 100 9 0 0", false, true, 1001, 0, 1, 1, 9, 3},   // no such node
        {"1001 3 7 100 8 100 5 0 0", false, true, 1001, 3, 1, 1, 5, 3},  // no direction: up
        {"1001 3 64 64 8 100 5 0 0", false, true, 1001, 3, 1, 64, 5, 3}, // a place may be none
        {"9999 3 1 1 8 100 5 0 0", false, false, 0, 0, 0, 0, 0, 0},     // no such type
        {"1001 3 1 1 8", false, false, 0, 0, 0, 0, 0, 0},
        {"1001 3 1 1 8 100 5 0 0 3", true, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        UnitRecord u;
        ASSERT_EQ(ReadUnit(k.text, u, k.extras), k.ok) << k.text;
        // After a failed read the unit's fields are not defined by this test, so they are left
        // unchecked.
        if (!k.ok) continue;
        EXPECT_EQ(u.type->reference, k.type) << k.text;
        // A 0 in the table stands for a null node pointer, which also covers node numbers the tree
        // does not have.
        EXPECT_EQ(u.orgNode ? u.orgNode->number : 0, k.node) << k.text;
        EXPECT_EQ(u.facing.Value(), k.facing) << k.text;
        EXPECT_EQ(u.place.Value(), k.place) << k.text;
        EXPECT_EQ(u.morale, k.morale) << k.text;
        EXPECT_EQ(u.extra1, k.extra1) << k.text;
    }
}

TEST_F(RecordsTest, UnitWritingDropsTheUnstoredFlags) {
    UnitRecord u(catalogue_.FindTypeById(1001), tree_.FindByNumber(3));
    EXPECT_EQ(u.strength, 8);
    EXPECT_EQ(u.morale, 7);
    u.flags = kUnitFired | kUnitAssaulting | kUnitCarrying;
    u.extra4 = 9;
    u.facing = 16;
    // Of the three flags set, 1 is what remains in the ninth column; the 9 before it is extra4.
    // The 7 comes from the node's rating.
    EXPECT_EQ(Text(u), "1001 3 16 1 8 100 7 9 1 3 3 3");
    UnitRecord loose(catalogue_.FindTypeById(1001), nullptr);
    // Without a node the morale starts at 6, the node number is written as -1 and the names come
    // from the type. The leader below takes both names from its node instead.
    EXPECT_EQ(loose.morale, 6);
    EXPECT_EQ(Text(loose), "1001 -1 1 1 8 100 6 0 0 3 3 3");
    EXPECT_STREQ(loose.GetName(), "Type 1001");
    EXPECT_STREQ(loose.GetShortName(), "Short");
    UnitRecord leader(catalogue_.FindTypeById(1403), tree_.FindByNumber(2));
    EXPECT_STREQ(leader.GetName(), "Ldr");
    EXPECT_STREQ(leader.GetShortName(), "Ldr");
    // Equal units may differ in node, facing, place and the first three extras.
    UnitRecord other = u;
    other.orgNode = nullptr;
    other.facing = 2;
    other.place = 4;
    other.extra2 = 0;
    EXPECT_TRUE(other == u);
    other.extra4 = 0;
    EXPECT_TRUE(other != u);
}

TEST_F(RecordsTest, GroupsRebuildTheirCarriersAndWriteOneLinePerUnit) {
    struct Case {
        const char* text;
        bool flags, ok;
        const char* units;  // reference and load flags (c carrying, p carried) per unit
    };
    // The numbers before the units are time, probability and count, followed by two more if the
    // flags argument is set. Load states are worked out anew from the order of the units: in the
    // first case the truck takes the platoon right behind it, and the next one, though also marked
    // 16, finds no room and loses the mark.
    const Case cases[] = {
        {"30 80 3 1 2\n    1007 -1 1 1 10 100 6 0 0\n    1001 3 1 1 8 100 7 0 16\n    1001 -1 1 1 8 100 6 0 16\n",
         true, true, "1007c 1001p 1001"},
        {"30 80 2\n    1001 -1 1 1 8 100 6 0 64\n    1001 -1 1 1 8 100 6 0 16\n", false, true, "1001 1001"},
        // The first unit has nobody to ride; the truck then carries the second.
        {"30 80 2\n    1007 -1 1 1 10 100 6 0 16\n    1001 -1 1 1 8 100 6 0 16\n", false, true, "1007c 1001p"},
        {"30 80 0\n", false, true, ""},
        {"30 80 -4\n", false, true, ""},
        {"30 80 2\n    1001 -1 1 1 8 100 6 0 0\n", false, false, ""},
        {"30 80 1001\n", false, false, ""},  // more units than a group holds
        {"30 80\n", false, false, ""},
        {"30 80 1\n", true, false, ""},
    };
    for (const Case& k : cases) {
        ReinforcementGroup g(4, 5);
        platform::TextReader in(k.text);
        ASSERT_EQ(g.Read(in, catalogue_, tree_, k.flags, false), k.ok) << k.text;
        // The rejected texts end here; what they leave in the group is not part of the check.
        if (!k.ok) continue;
        std::string got;
        for (const UnitRecord& u : g.units) {
            if (!got.empty()) got += " ";
            got += std::to_string(u.type->reference) + (u.Has(kUnitCarrying) ? "c" : "") + (u.Has(kUnitCarried) ? "p" : "");
        }
        EXPECT_EQ(got, k.units) << k.text;
        EXPECT_EQ(g.time, 30);
        EXPECT_EQ(g.probability, 80);
    }
    ReinforcementGroup g(4, 5);
    g.time = 60;
    g.flags = kGroupGliderLanding;
    g.scatter = 2;
    for (uint32_t ref : {1007u, 1001u, 10001u}) g.units.Append(UnitRecord(catalogue_.FindTypeById(ref), nullptr));
    // The carrying flag is set by hand to show that it is not written: the truck's line has 0 in
    // that column.
    g.units.First()->value.flags = kUnitCarrying;
    platform::TextWriter out;
    g.Write(out);
    // The written line begins with the group's position, 4 5, which Read does not expect in its
    // text. The 100 is the default probability, and the 3 is the number of units.
    EXPECT_EQ(out.str(),
              "4 5 60 100 3 2 2\n"
              "    1007 -1 1 1 10 100 6 0 0 3 3 3\n"
              "    1001 -1 1 1 8 100 6 0 0 3 3 3\n"
              "    10001 -1 1 1 8 100 6 0 0 3 3 3\n");
    // The group answers nation 1 although its last unit, 10001, has a reference of nation 10.
    EXPECT_EQ(g.GetSide(), 1);
    EXPECT_EQ(g.GetNation(), 1);
    ReinforcementGroup copy = g;  // copies never share units
    g.units.Clear();
    EXPECT_EQ(copy.units.Count(), 3u);
    // An empty group has no unit to take a side from and reports -1.
    EXPECT_EQ(ReinforcementGroup().GetSide(), -1);
}

TEST_F(RecordsTest, ReleasesNameANode) {
    ReleaseRecord r;
    platform::TextReader ok("20 75 1");
    ASSERT_TRUE(r.Read(ok, tree_));
    EXPECT_EQ(r.orgNode, tree_.FindByNumber(1));
    platform::TextWriter out;
    r.Write(out);
    EXPECT_EQ(out.str(), "20 75 1\n");
    // The tree has nodes 1 to 4, so 42 cannot be resolved and the whole record is refused.
    platform::TextReader missing("20 75 42");
    EXPECT_FALSE(r.Read(missing, tree_));
    platform::TextReader cut("20 75");
    EXPECT_FALSE(r.Read(cut, tree_));
}

TEST(ScenarioRecords, ConditionsAreClampedAndStoredWhole) {
    ScenarioConditions c;
    // The text has trees, ground, water and fields in that order, unlike the constructor. Clamping
    // turns 5 into 3 trees, -1 into 0 ground, 2 into 1 water and 9 into 2 fields.
    platform::TextReader in("5 -1 2 9");
    ASSERT_TRUE(c.Read(in));
    EXPECT_EQ(c, ScenarioConditions(0, 1, 3, 2));  // ground, water, trees, fields
    platform::TextReader cut("1 2 1");
    // A short text must leave all four earlier values alone, even though three numbers could be
    // read.
    EXPECT_FALSE(c.Read(cut));
    EXPECT_EQ(c, ScenarioConditions(0, 1, 3, 2));
    platform::TextWriter out;
    c.Write(out);
    EXPECT_EQ(out.str(), "3 0 1 2");
}

TEST(ScenarioRecords, ASightingKeepsItsFirstTurn) {
    SpottingState s;
    struct Step {
        int state, turn, wantTurn;
    };
    // The steps build on one another. Turn 6 with the same state 1 keeps turn 4, whereas a change
    // of state takes the new turn, even an earlier one such as 3.
    for (Step k : {Step{1, 4, 4}, Step{1, 6, 4}, Step{2, 6, 6}, Step{1, 3, 3}, Step{0, 9, 9}}) {
        s.Set(k.state, k.turn);
        EXPECT_EQ(s.state, k.state);
        EXPECT_EQ(s.turn, k.wantTurn) << k.state << " " << k.turn;
    }
}

TEST(ScenarioRecords, SmallRecordTexts) {
    // Strength 0 is damaged, and the values on both sides of the step from 3 to 4 fix where light
    // ends. A negative strength reads as light and keeps its sign in the text.
    const std::pair<int, const char*> bridges[] = {{0, "Damaged (0)"},     {3, "Lt Pontoon (3)"},  {-2, "Lt Pontoon (-2)"},
                                                   {4, "Med Pontoon (4)"}, {7, "Hvy Pontoon (7)"}, {12, "Hvy Pontoon (12)"}};
    for (auto [strength, text] : bridges) EXPECT_EQ(PontoonBridge(HexDirection::kUp, strength).GetText(), text);
    EXPECT_EQ(PontoonBridge().CopyDirection().Value(), HexDirection::kNone);

    GroundWreck w;
    // A flag is true for any of the non-zero numbers used here and is written back as 1, so 7 does
    // not survive the round trip; the targeting record below treats its -3 alike.
    platform::TextReader wreck("3 7");
    w.Read(wreck);
    EXPECT_EQ(w.kind, 3);
    EXPECT_TRUE(w.flag);
    platform::TextWriter out;
    w.Write(out);
    EXPECT_EQ(out.str(), "3 1");

    TargetingRecord t;
    platform::TextReader targeting("12 -1 4 5 6 -3");
    t.Read(targeting);
    EXPECT_TRUE(t.flag);
    platform::TextWriter tout;
    t.Write(tout);
    EXPECT_EQ(tout.str(), "12 -1 4 5 6 1");
}
