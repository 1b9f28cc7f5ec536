#include "frontend/campaign/campaign_roster.h"

#include <gtest/gtest.h>

#include "frontend/common/testing/test_folder.h"

using namespace frontend;
using frontend::testing::CampaignPdt;
using frontend::testing::TestFolder;

namespace {

UnitNode* Node(const char* designation, int id, int strength, int maxStrength, int morale, int16_t state,
               UnitNode* parent = nullptr) {
    auto* n = new UnitNode;
    SetDesignation(*n, designation);
    n->unitId = id;
    n->name = n->text = std::string("Unit ") + std::to_string(id);
    n->strength = strength;
    n->maxStrength = maxStrength;
    n->morale = morale;
    n->state = state;
    if (parent) AttachChild(n, parent);
    return n;
}

// Battalion 1 (selected) of HQ 10, platoons 11 and 12; company 2 (not
// selected) of platoon 21; the commander's HQ is 10.
UnitNode* MakeForce() {
    UnitNode* b = Node("B0112001", 1, 0, 0, 6, UNIT_STATE_SELECTED);
    Node("P01401", 10, 1, 1, 7, UNIT_STATE_SELECTED, b);
    Node("P01001", 11, 4, 4, 6, UNIT_STATE_SELECTED, b);
    Node("P01002", 12, 3, 4, 8, UNIT_STATE_SELECTED, b);
    UnitNode* c = Node("C0102001", 2, 0, 0, 6, UNIT_STATE_NONE, b);
    Node("P01003", 21, 2, 4, 5, UNIT_STATE_NONE, c);
    return b;
}

std::vector<int32_t> Ids(const CampaignRoster& roster) {
    std::vector<int32_t> ids;
    for (const RosterEntry& e : roster.entries) ids.push_back(e.unitId);
    return ids;
}

// A battle file: header of its version's length, the body, "-1" and a tail.
std::string BattleFile(int version, const std::vector<std::string>& body) {
    int header = ScenarioHeaderLineCount(version);
    std::string text = std::to_string(version) + "\n";
    // Header lines that would give unit 2 strength 9 if read as units.
    for (int i = 1; i < header; ++i) text += i == 6 ? "0 0 0 0 4\n" : "0 0 0 0 2 0 0 9 0 0 0 0\n";
    for (const std::string& line : body) text += line + "\n";
    return text + "-1\n0 1 1 1 11 1 1 9 1 1 0 0\n";
}

}  // namespace

TEST(CampaignRoster, ModesAndTheHeadquartersSwitchChooseTheEntries) {
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeForce());
    CampaignRoster roster;
    BuildRoster(roster, tree.get(), ROSTER_MODE_BATTLE_RESULT);
    // The selected battalion's children are pushed at the front, in reverse,
    // then each selected childless node is appended; the unselected
    // company's platoon is never collected.
    EXPECT_EQ(Ids(roster), (std::vector<int32_t>{2, 12, 11, 10, 10, 11, 12}));

    // Full-strength children are left out (not the appended ones).
    BuildRoster(roster, tree.get(), ROSTER_MODE_REPLACEMENTS);
    EXPECT_EQ(Ids(roster), (std::vector<int32_t>{12, 10, 11, 12}));

    g_rosterWithHq = false;
    BuildRoster(roster, tree.get(), ROSTER_MODE_UPGRADE);
    g_rosterWithHq = true;
    EXPECT_EQ(Ids(roster), (std::vector<int32_t>{21, 2, 12, 11}));  // every formation's children, no HQ
}

TEST(CampaignRoster, BattleResultsOfEveryVersionReachTheirEntries) {
    struct Case {
        int version;
        bool extras;
    } cases[] = {{1, false}, {7, true}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TestFolder folder;
        std::string ex = c.extras ? " 3 3 3" : "";
        folder.Write("Hans.cpn", BattleFile(c.version, {
                                                 "0 4 5 1001 11 1 1 2 10 6 0 0" + ex,  // placed, strength 2
                                                 "2 4 5 16",
                                                 "15 1002 12 1 1 3 10 6 0",            // lost: strength 0
                                                 "15 1401 10 1 1 1 10 6 0",            // the commander's HQ
                                                 "16 1003 21 1 1 2 10 6 0",            // exited
                                             }));
        std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeForce());
        CampaignRoster roster;
        BuildRosterFromBattle(roster, tree.get(), "Hans.cpn", 10);
        EXPECT_TRUE(roster.commanderHit);
        EXPECT_EQ(FindRosterEntry(roster, 11)->strength, 2);
        EXPECT_EQ(FindRosterEntry(roster, 12)->strength, 0);
        EXPECT_EQ(FindRosterEntry(roster, 10)->strength, 1);  // kept
        EXPECT_EQ(FindRosterEntry(roster, 21), nullptr);      // never collected
        EXPECT_EQ(FindRosterEntry(roster, 2)->strength, 0);   // the header is no unit
    }
}

TEST(CampaignRoster, AMissingBattleFileChangesNothing) {
    TestFolder folder;
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeForce());
    CampaignRoster roster;
    BuildRosterFromBattle(roster, tree.get(), "Missing.cpn", 10);
    EXPECT_FALSE(roster.commanderHit);
    EXPECT_EQ(FindRosterEntry(roster, 12)->strength, 3);
}

TEST(CampaignRoster, ExperienceFollowsTheScoreAndRaisesMoraleOneStep) {
    TestFolder folder;  // no "campaign.pdt": default thresholds
    ResetMoraleThresholds();
    struct Case {
        int32_t score, morale, experience, wantMorale, wantExperience;
    } cases[] = {
        {40, 6, 0, 6, 2},      // 40 x 5 / 100
        {10, 6, 0, 6, 1},      // 0 becomes 1
        {-60, 6, 10, 6, 7},    // -3
        {0, 4, 59, 5, 10},     // 60 reaches 50: one step, 10 left
        {0, 5, 59, 5, 60},     // 100 needed
        {0, 9, 5000, 9, 5001}, // never above 9
        {0, 2, 500, 3, 489},   // one step per battle only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        CampaignRoster roster;
        RosterEntry e;
        e.morale = c.morale;
        e.experience = c.experience;
        roster.entries.push_back(e);
        AddBattleExperience(roster, c.score);
        EXPECT_EQ(roster.entries[0].morale, c.wantMorale);
        EXPECT_EQ(roster.entries[0].experience, c.wantExperience);
    }
}

TEST(CampaignRoster, ThresholdsComeFromTheParameterFile) {
    TestFolder folder;
    ResetMoraleThresholds();
    // Section 8: morale 4 needs 30; a morale of 1 and the stop at 9 are ignored.
    std::vector<std::string> sections(9);
    sections[8] = "1 5\n4 30\n9 1\n5 1\n";
    folder.Write("campaign.pdt", CampaignPdt(sections));
    CampaignRoster roster;
    RosterEntry e;
    e.morale = 4;
    e.experience = 29;
    roster.entries.push_back(e);
    e.morale = 5;
    roster.entries.push_back(e);
    AddBattleExperience(roster, 0);
    EXPECT_EQ(roster.entries[0].morale, 5);
    EXPECT_EQ(roster.entries[0].experience, 0);
    EXPECT_EQ(roster.entries[1].morale, 5);  // 100 still
    EXPECT_EQ(g_moraleThresholds[2], 30);
    ResetMoraleThresholds();
}

TEST(CampaignRoster, WriteBackReachesTheUnitsAfterASelectedSibling) {
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeForce());
    CampaignRoster roster;
    BuildRoster(roster, tree.get(), ROSTER_MODE_UPGRADE);  // every unit
    for (RosterEntry& e : roster.entries) {
        e.strength = 0;
        e.experience = 9;
    }
    WriteRosterToTree(roster, false);
    const UnitNode* hq = tree->firstChild;
    // Flag 0 at the top: the HQ (first child) keeps its values; its siblings
    // follow a selected node and are written; the company's platoon is in an
    // unselected chain's children but below a written sibling.
    EXPECT_EQ(hq->strength, 1);
    EXPECT_EQ(hq->nextSibling->strength, 0);
    EXPECT_EQ(hq->nextSibling->nextSibling->experience, 9);
    EXPECT_EQ(FindUnitById(tree.get(), 21)->strength, 0);

    std::unique_ptr<UnitNode, UnitTreeDeleter> linked(MakeForce());
    roster.unitTree = linked.get();
    WriteRosterToTree(roster, true);
    EXPECT_EQ(linked->firstChild->strength, 0);  // every unit of a linked campaign
}

TEST(CampaignRoster, ReplacementsBuyStrengthAndMoveMoraleTowardsFour) {
    struct Case {
        int32_t strength, start, max, morale, wantStrength, wantMorale;
        bool bought;
    } cases[] = {
        {3, 3, 4, 8, 4, 7, true},   // ((8 - 4) x 3 + 4 x 4) / 4
        {4, 3, 4, 7, 4, 7, false},  // full
        {0, 0, 3, 6, 1, 4, true},   // all new men
        {1, 1, 6, 2, 2, 3, true},   // morale below 4 rises
    };
    for (const Case& c : cases) {
        RosterEntry e;
        e.strength = c.strength;
        e.startStrength = c.start;
        e.maxStrength = c.max;
        e.morale = c.morale;
        e.startMorale = c.start == c.strength ? c.morale : 8;
        EXPECT_EQ(AddReplacementStrength(e, 1), c.bought);
        EXPECT_EQ(e.strength, c.wantStrength);
        EXPECT_EQ(e.morale, c.wantMorale);
    }
}

TEST(CampaignRoster, TheReplacementsListSpendsItsPointsOnTheSelectedPlatoon) {
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeForce());
    CampaignRoster roster;
    BuildRoster(roster, tree.get(), ROSTER_MODE_UPGRADE);
    ReplacementsList list(roster, 3);
    ASSERT_EQ(list.size(), 2);  // 21 (2 of 4) and 12 (3 of 4), each once
    EXPECT_EQ(list.Line(0), "Unit 21 Strength-2 Max Strength-4 Morale-5");
    EXPECT_EQ(list.PointsText(), "Total Replacement Points: 3");
    EXPECT_TRUE(list.BuyForSelected());
    EXPECT_EQ(list.Line(0), "Unit 21 Strength-3 Max Strength-4 Morale-4");
    EXPECT_TRUE(list.BuyForSelected());
    EXPECT_FALSE(list.BuyForSelected());  // full now
    list.Select(1);
    EXPECT_TRUE(list.BuyForSelected());
    EXPECT_FALSE(list.BuyForSelected());  // no points left
    EXPECT_EQ(list.Line(1), "Unit 12 Strength-4 Max Strength-4 Morale-7");
    EXPECT_EQ(list.StrengthText(), "Platoon Strength: 4");
    EXPECT_EQ(list.MoraleText(), "Platoon Morale: 7");
    EXPECT_EQ(list.PointsText(), "Total Replacement Points: 0");
    WriteRosterToSubtree(roster, tree.get(), false);
    EXPECT_EQ(FindUnitById(tree.get(), 12)->strength, 4);
    EXPECT_EQ(FindUnitById(tree.get(), 21)->strength, 4);

    CampaignRoster full;
    BuildRoster(full, tree.get(), ROSTER_MODE_REPLACEMENTS);
    EXPECT_TRUE(ReplacementsList(full, 5).empty());
}

TEST(CampaignRoster, UpgradeCopiesGoToThePlatoonsInOrder) {
    CampaignRoster roster;
    for (int i = 0; i < 3; ++i) {
        RosterEntry e;
        e.experience = 10 + i;
        e.morale = 5 + i;
        roster.entries.push_back(e);
    }
    // C (P, C (P, P), P): the inner company restarts at the caller's cursor.
    std::unique_ptr<UnitNode, UnitTreeDeleter> c(Node("C0102001", 1, 0, 0, 6, 0));
    UnitNode* p1 = Node("P01001", 2, 1, 1, 6, 0, c.get());
    UnitNode* inner = Node("C0102002", 3, 0, 0, 6, 0, c.get());
    UnitNode* p2 = Node("P01001", 4, 1, 1, 6, 0, inner);
    UnitNode* p3 = Node("P01001", 5, 1, 1, 6, 0, inner);
    UnitNode* p4 = Node("P01001", 6, 1, 1, 6, 0, c.get());
    CopyRosterToVariant(roster, c.get());
    EXPECT_EQ(p1->experience, 10);
    EXPECT_EQ(p2->experience, 11);
    EXPECT_EQ(p3->experience, 12);
    EXPECT_EQ(p4->experience, 11);
    EXPECT_EQ(p4->morale, 6);
}
