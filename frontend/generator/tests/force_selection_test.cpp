/*
 * Checks how forces are picked from an organization tree: which nodes can be picked and what they
 * cost, the selection, role and borrow passes that pick against per-role needs, some tree queries,
 * and the whole choice for both sides. Several tests share a small hand-built tree, where a pass
 * marks nodes through their state and takes their cost from the needs array, so later checks in a
 * test build on the marks of earlier ones. The last test feeds the whole path from data files
 * written to a test folder. The passes report through one shared generator log, which the tests
 * that read it open first and close at the end.
 */
#include "frontend/generator/force_selection.h"

#include <gtest/gtest.h>

#include <sstream>

#include "frontend/campaign/campaign_record.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/generator/generator_state.h"

using namespace frontend;
using frontend::testing::CampaignPdt;
using frontend::testing::CatalogueLine;
using frontend::testing::TestFolder;

namespace {

// The name repeats the designation, which is why log lines show it twice, as in "C0102001
// C0102001". A null parent makes the root. Platoons pass cost and strength, formations leave both
// at 0.
UnitNode* Add(UnitNode* parent, const char* designation, int cost = 0, int strength = 0) {
    auto* n = new UnitNode;
    SetDesignation(*n, designation);
    n->name = designation;
    n->cost = cost;
    n->strength = strength;
    AttachChild(n, parent);
    return n;
}

// K0150001
//   R0122001  infantry regiment (role 2)
//     B0112001  P01402 (hq) P01301 (attached) C0102001 C0102002 (3 x 3 x 8 = 72 each)
//     P01005  an AT platoon of the regiment (role 2: no candidate)
//   R0120002  tank regiment (role 0): P01008 (a candidate of cost 0)
//   B0111003  artillery (role 1): P01301 (attached) C0101004 (2 x 14 x 4 = 112)
struct Tree {
    // The order of the calls matters: C0102001 is added before C0102002, so the selection pass
    // meets it first and it gets first call on the infantry need.
    Tree() {
        k = Add(nullptr, "K0150001");
        UnitNode* r = Add(k, "R0122001");
        b = Add(r, "B0112001");
        hq = Add(b, "P01402", 10, 1);
        attached = Add(b, "P01301", 8, 3);
        c1 = Add(b, "C0102001");
        c2 = Add(b, "C0102002");
        for (UnitNode* c : {c1, c2})
            for (int i = 0; i < 3; ++i) Add(c, "P01001", 3, 8);
        at = Add(r, "P01005", 6, 3);
        UnitNode* tanks = Add(k, "R0120002");
        tank = Add(tanks, "P01008", 20, 6);
        artillery = Add(k, "B0111003");
        artilleryAttached = Add(artillery, "P01301", 8, 3);
        battery = Add(artillery, "C0101004");
        for (int i = 0; i < 2; ++i) Add(battery, "P01010", 14, 4);
    }
    // k is the root, so this one call releases the nodes Add made; the other pointers only refer
    // into the tree.
    ~Tree() { FreeUnitTree(k); }
    UnitNode *k, *b, *hq, *attached, *c1, *c2, *at, *tank, *artillery, *artilleryAttached, *battery;
};

// Splits the log at newlines and drops them, so that a test can compare whole lines exactly
// instead of finding a text inside a longer one.
std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(GeneratorLogText());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The record is thrown away on return; what the tests need is the generator log, which
// InitBattleGenerator leaves open for the passes that follow.
void OpenLog() {
    BattleGenerator record;
    InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, 1, 1, 3, "");
}

}  // namespace

TEST(ForceSelection, CandidatesAndCosts) {
    Tree t;
    // The expected cost is cost times strength summed over the direct children: B0112001 counts 10
    // x 1 for its headquarters and 8 x 3 for the attached platoon, while its companies add nothing
    // because their own cost is 0. P01008 has no children and so costs 0, though its own figures
    // are 20 and 6.
    const struct { const UnitNode* node; bool candidate; int cost; } cases[] = {
        {t.k, false, 0},     {t.b, false, 10 + 24},        {t.c1, true, 72}, {t.battery, true, 112},
        {t.tank, true, 0},   {t.at, false, 0},       {t.attached, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSelectableForce(c.node), c.candidate) << c.node->designation;
        EXPECT_EQ(SumChildCost(c.node), c.cost) << c.node->designation;
    }
    EXPECT_TRUE(IsAttachedPlatoon(t.attached));
    EXPECT_TRUE(IsHqPlatoon(t.hq));
    EXPECT_FALSE(IsAttachedPlatoon(t.hq));
    EXPECT_EQ(UnitNodeRole(t.hq), 2);  // a platoon takes its formation's role
    EXPECT_EQ(UnitNodeRole(t.tank), 0);
}

TEST(ForceSelection, PassesRespectNeedsAndMarkAttachedPlatoons) {
    TestFolder folder;
    OpenLog();
    Tree t;
    // The index is the role: 5 points for role 0, 100 for role 2 and nothing for the others.
    int32_t needs[kRoleCount] = {5, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    RunSelectionPass(t.k, 101, needs);  // every roll passes
    EXPECT_EQ(t.c1->state, UNIT_STATE_SELECTED);
    EXPECT_EQ(t.c2->state, UNIT_STATE_NONE);  // 72 is more than the 28 left
    // The attached platoon goes along with a selected company of its battalion. Its 24 points are
    // not charged, since the need ends at 100 - 72 = 28.
    EXPECT_EQ(t.attached->state, UNIT_STATE_SELECTED);
    EXPECT_EQ(t.hq->state, UNIT_STATE_NONE);
    // A cost of 0 fits into the need of 5 and leaves it unchanged.
    EXPECT_EQ(t.tank->state, UNIT_STATE_SELECTED);
    EXPECT_EQ(t.battery->state, UNIT_STATE_NONE);  // no need for role 1
    EXPECT_EQ(needs[2], 28);
    EXPECT_EQ(needs[0], 5);
    std::vector<std::string> lines = LogLines();
    auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
    EXPECT_TRUE(has("considering force = C0102001 C0102001 [72]"));
    EXPECT_TRUE(has("force selected = C0102001 C0102001, cost = 72, role = 2"));
    EXPECT_TRUE(has(" 5 0 28 0 0 0 0 0 0 0"));
    EXPECT_TRUE(has("*considering force = P01008 P01008 [0]"));
    // A role without need is passed over before a log line is written, so the battery does not
    // even appear as considered.
    for (const std::string& line : lines) EXPECT_EQ(line.find("C0101004"), std::string::npos);

    // A role pass takes a candidate whatever its cost and stops at 0.
    needs[1] = 50;
    // The battery's 112 is more than the 50 needed, yet it is taken, and the need ends at 0
    // instead of 50 - 112 = -62.
    RunRolePass(t.k, 101, 1, needs);
    EXPECT_EQ(t.battery->state, UNIT_STATE_SELECTED);
    EXPECT_EQ(needs[1], 0);
    EXPECT_EQ(t.artilleryAttached->state, UNIT_STATE_NONE);  // the artillery keeps its platoons
    EXPECT_NE(GeneratorLogText().find("considering force (for borrow) = C0101004 C0101004 [112]"),
              std::string::npos);

    // The borrow pass spends the remainder on formations only.
    needs[2] = 60;
    int32_t remainder = 80;
    // C0102001 is selected already, so C0102002 is the company left to buy: its 72 fits into 80
    // and leaves 8. Here the need is not held at 0, and 60 - 72 gives -12.
    RunBorrowPass(t.k, remainder, needs);
    EXPECT_EQ(t.c2->state, UNIT_STATE_SELECTED);
    EXPECT_EQ(remainder, 8);
    EXPECT_EQ(needs[2], -12);
    EXPECT_NE(GeneratorLogText().find("force selected (with borrow) = C0102002 C0102002, cost = 72, role = 2"),
              std::string::npos);
    CloseGeneratorLog();
}

TEST(ForceSelection, TreeQueriesForCampaigns) {
    Tree t;
    // A designation is matched by its beginning, and the first match in tree order wins: C010200
    // fits both companies and gives C0102001. An empty text would fit any node, so it counts as no
    // match.
    EXPECT_EQ(FindUnitByDesignation(t.k, "C010200"), t.c1);
    EXPECT_EQ(FindUnitByDesignation(t.k, ""), nullptr);
    EXPECT_EQ(FindUnitByDesignation(t.k, "X"), nullptr);
    EXPECT_EQ(TopSelectedNode(t.k), nullptr);
    t.c1->state = UNIT_STATE_SELECTED;
    // The result is the lowest node that covers all the selected ones, whether or not it is
    // selected itself: first the company alone, then the battalion above company and attached
    // platoon, then the root once the tank platoon joins.
    EXPECT_EQ(TopSelectedNode(t.k), t.c1);
    t.attached->state = UNIT_STATE_SELECTED;
    EXPECT_EQ(TopSelectedNode(t.k), t.b);
    t.tank->state = UNIT_STATE_SELECTED;
    EXPECT_EQ(TopSelectedNode(t.k), t.k);
    // Clear the marks, or the tank platoon would still count as selected in the checks below.
    for (UnitNode* n : {t.c1, t.attached, t.tank}) n->state = UNIT_STATE_NONE;

    // The sum holds the headquarters and both companies, 154 in all; the attached platoon gets
    // selected, but its 24 points are left out.
    EXPECT_EQ(SelectWholeOrganization(t.k, "B0112001"), 10 + 72 + 72);
    EXPECT_EQ(t.hq->state, UNIT_STATE_SELECTED);
    EXPECT_EQ(t.attached->state, UNIT_STATE_SELECTED);  // through the headquarters
    EXPECT_EQ(t.c2->state, UNIT_STATE_SELECTED);
    EXPECT_EQ(t.tank->state, UNIT_STATE_NONE);
    EXPECT_EQ(SelectWholeOrganization(t.k, "B0999"), 0);
    EXPECT_EQ(GetOrganizationName(t.k, "R0120002"), "R0120002");

    int32_t needs[kRoleCount] = {0, 0, 200, 0, 0, 0, 0, 0, 0, 0};
    // Only the two companies come off, 2 x 72 = 144, and 56 is left; neither the headquarters nor
    // the attached platoon is subtracted.
    SubtractPresentUnits(t.k, "B0112001", needs);
    EXPECT_EQ(needs[2], 200 - 144);
    SubtractPresentUnits(t.k, "", needs);  // a quick battle has no formation
    EXPECT_EQ(needs[2], 200 - 144);
}

TEST(ForceSelection, ASmallArtilleryNeedMayGrow) {
    TestFolder folder;
    folder.Write("campaign.pdt", CampaignPdt({"", "", "", "", "", "", "", "0 100\n1 100\n"}));
    // A need of 29 may still grow and one of 30 may not, so the two runs pin the limit from both
    // sides.
    for (int start : {29, 30}) {
        int grown = 0;
        SeedRandomWith(77);
        OpenLog();
        for (int i = 0; i < 200; ++i) {
            BattleGenerator record;
            record.missionType = 3;
            // One platoon is the whole organization here, so that a change of needs[1] can be read
            // as growth and not as the cost of a selected force.
            UnitNode lone;
            SetDesignation(lone, "P01001");
            int32_t needs[kRoleCount] = {0, start, 0, 0, 0, 0, 0, 0, 0, 0};
            SelectForcesForSide(record, needs, 1, &lone, 0);
            if (needs[1] != start) {
                ++grown;
                // A need of 29 that grows therefore ends between 50 and 59.
                EXPECT_GE(needs[1] - start, 21);
                EXPECT_LE(needs[1] - start, 30);
            }
        }
        if (start == 29) {
            // 74 in 100 of 200 rounds is about 148; the bounds leave room for chance on both
            // sides.
            EXPECT_GT(grown, 120);  // 74 in 100
            EXPECT_LT(grown, 175);
        } else {
            EXPECT_EQ(grown, 0);
        }
    }
    CloseGeneratorLog();
}

TEST(ForceSelection, ChooseForcesPicksCorpsAndLogsEverySide) {
    TestFolder folder;
    folder.Write("campaign.pdt", CampaignPdt({"", "", "", "", "", "", "", "0 100\n1 500\n"}));
    // Each nation gets the same chain of templates: the corps file names the battalion, the
    // battalion file its two companies, and the company file two platoons of the single catalogue
    // type. The designations must agree from file to file, or the chain breaks.
    for (int nation : {0, 1}) {
        char n = static_cast<char>('0' + nation);
        folder.WriteScrambled(std::string("platoon0") + n + ".obx",
                              {CatalogueLine(std::string("P0") + n + "001", 8, 3, 0x2, 0x4, 0, 0, "Rifle, Rifle, Rifle")});
        std::string p = std::string("P0") + n + "001";
        folder.Write(std::string("Campaign0") + n + ".OOB",
                     std::string("41 1 45 12 K0") + n + "52001 6 Corps\n41 1 45 12 B0" + n + "12001 Battalion\n");
        folder.Write(std::string("Battalion0") + n + ".OOB",
                     std::string("41 1 45 12 B0") + n + "12001 6 Battalion\n41 1 45 12 C0" + n +
                         "02001 Company\n41 1 45 12 C0" + n + "02001 Company\n");
        folder.Write(std::string("Company0") + n + ".OOB",
                     std::string("41 1 45 12 C0") + n + "02001 6 Company\n41 1 45 12 " + p + " Rifles\n41 1 45 12 " +
                         p + " Rifles\n");
    }
    // An empty force table has no block to find, which leaves each role at the default of 10 %.
    folder.Write("forces0.dat", "");
    SeedRandomWith(4);
    BattleGenerator record;
    InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, 1, 1, 3, "");
    ASSERT_TRUE(ChooseForces(record));
    ASSERT_NE(record.nationOrganization, nullptr);
    ASSERT_NE(record.enemyOrganization, nullptr);
    EXPECT_TRUE(record.ownsNationOrganization);
    EXPECT_EQ(record.nationOrganization->designation, "K0152001");  // no tank corps: infantry
    EXPECT_EQ(g_generatorOrgType, ORG_ROLE_INFANTRY);
    EXPECT_NE(TopSelectedNode(record.nationOrganization), nullptr);
    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 4u);
    // Needs are 10 % of 500 points for every role (no force table); the
    // player's nation moves a fifth of its infantry need to tanks.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Selecting units, needs = 60 50 40 50 50 50 50 50 50 50"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Selecting units, needs = 50 50 50 50 50 50 50 50 50 50"), 1);
    // rfind with position 0 looks only at the start of a line, so the figures after the prefix may
    // be anything. One match is due for each side.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Doing 90% pass, needs = ", 0) == 0; }),
              2);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Selecting units with borrow, remainder = ", 0) == 0; }),
              2);
    CloseGeneratorLog();

    // A nation without a corps for the date: reported, and no forces.
    BattleGenerator none;
    // Nation 9 has no files in the folder, while nation 1 still has its own, so one side without a
    // corps is enough to make the choice fail.
    InitBattleGenerator(none, 1, 9, nullptr, nullptr, 430601, 1, 1, 3, "");
    EXPECT_FALSE(ChooseForces(none));
    ASSERT_FALSE(folder.messages.empty());
    EXPECT_NE(folder.messages.back().text.find("No corps of the British forces"), std::string::npos);
    CloseGeneratorLog();
}
