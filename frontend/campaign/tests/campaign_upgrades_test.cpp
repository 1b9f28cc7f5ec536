/*
 * Checks how units of a campaign tree give way to dated variants. A case builds a fresh tree,
 * chains variants to a node through nextVariant and asks for an upgrade at a date written as year,
 * month, day, so 430101 is 1 January 1943. The checks then cover both the tree links and the
 * player's designation, a string the upgrade may rewrite.
 */
#include "frontend/campaign/campaign_upgrades.h"

#include <gtest/gtest.h>

#include "frontend/common/testing/test_folder.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// With a parent the node joins that parent's tree; without one the caller has to link or own the
// result, as AddVariant and the unique_ptr in each test do.
UnitNode* Node(const char* designation, int id, int32_t from, int32_t to, UnitNode* parent = nullptr) {
    auto* n = new UnitNode;
    SetDesignation(*n, designation);
    n->unitId = id;
    n->name = "12th " + std::string(designation);
    n->dateFrom = from;
    n->dateTo = to;
    n->experience = 30;
    n->morale = 8;
    if (parent) AttachChild(n, parent);
    return n;
}

void AddVariant(UnitNode* node, UnitNode* variant) {
    // Goes to the end of the chain so that variants keep the order in which they were added.
    UnitNode* tail = node;
    while (tail->nextVariant) tail = tail->nextVariant;
    tail->nextVariant = variant;
}

// Regiment 1 of the player's battalion 2 (HQ platoon 3 first, then rifle
// platoon 4, replaced in 1942) and battalion 5.
UnitNode* MakeTree() {
    UnitNode* r = Node("R0112001", 1, 390000, 451200);
    // This window is over by 1943, yet the battalion stays in place until a test gives it a
    // variant to change into.
    UnitNode* b = Node("B0112001", 2, 390000, 411200, r);
    Node("P01401", 3, 390000, 451200, b);
    UnitNode* p = Node("P01001", 4, 390000, 411200, b);
    AddVariant(p, Node("P01002", 40, 410000, 411200));  // an older variant, not for 1943
    // The one variant whose window holds 430101: the first ended at 411200 and the last starts at
    // 440100.
    AddVariant(p, Node("P01005", 41, 420100, 451200));
    AddVariant(p, Node("P01009", 42, 440100, 451200));
    Node("B0112003", 5, 390000, 451200, r);
    return r;
}

}  // namespace

TEST(OrganizationUpgrades, APlatoonIsReplacedByItsVariantForTheDate) {
    TestFolder folder;
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeTree());
    std::string player = "B0112001";
    UnitNode* b = tree->firstChild;
    EXPECT_FALSE(NeedsUpgrade(b->firstChild, 430101));  // no variants
    EXPECT_TRUE(NeedsUpgrade(b->firstChild->nextSibling, 430101));
    EXPECT_FALSE(NeedsUpgrade(b->firstChild->nextSibling, 410601));  // its own window

    EXPECT_TRUE(ApplyOrganizationUpgrades(tree.get(), 430101, player));
    // Fetched from the tree again, because another node now stands in the old platoon's place.
    UnitNode* upgraded = b->firstChild->nextSibling;
    EXPECT_EQ(upgraded->designation, "P01005");
    EXPECT_EQ(upgraded->unitId, 41);
    EXPECT_EQ(upgraded->parent, b);
    EXPECT_EQ(b->lastChild, upgraded);
    EXPECT_EQ(upgraded->nextVariant->designation, "P01009");  // the later one stays
    EXPECT_EQ(upgraded->experience, 30);  // a platoon replaced alone passes nothing on: its own values
    EXPECT_EQ(player, "B0112001");
    EXPECT_FALSE(ApplyOrganizationUpgrades(tree.get(), 430101, player));  // once only
}

TEST(OrganizationUpgrades, TheCommandersPlatoonMovesIntoTheNewFormation) {
    TestFolder folder;
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeTree());
    std::string player = "B0112001";
    UnitNode* b = tree->firstChild;
    // The new battalion comes without children, so the platoon found under it later must have
    // moved over from the old one.
    AddVariant(b, Node("B0112002", 20, 420100, 451200));
    ASSERT_TRUE(UpgradeUnit(b, 430101, player));
    UnitNode* now = tree->firstChild;
    EXPECT_EQ(now->unitId, 20);
    ASSERT_TRUE(now->firstChild);
    EXPECT_EQ(now->firstChild->unitId, 3);  // the HQ platoon
    EXPECT_EQ(now->firstChild->parent, now);
    EXPECT_EQ(now->nextSibling->unitId, 5);
    EXPECT_EQ(player, "B0112002");  // the formation keeps being the player's
}

TEST(OrganizationUpgrades, AnUpgradeThatWouldLoseTheCommanderChangesNothing) {
    struct Case {
        const char* variant;
        bool sameDesignation;
    } cases[] = {{"G0112001", false}, {"B0112001", true}};
    for (const Case& c : cases) {
        TestFolder folder;
        std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeTree());
        std::string player = "B0112001";
        UnitNode* b = tree->firstChild;
        AddVariant(b, Node(c.variant, 20, 420100, 451200));
        EXPECT_FALSE(UpgradeUnit(b, 430101, player)) << c.variant;
        EXPECT_EQ(tree->firstChild, b);
        EXPECT_EQ(b->firstChild->unitId, 3);
        EXPECT_EQ(player, "B0112001");
    }
    // The root has no place to be replaced in.
    TestFolder folder;
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(MakeTree());
    AddVariant(tree.get(), Node("R0112002", 30, 420100, 451200));
    // The root's window normally runs to 451200; cutting it to 411200 makes the root outdated, so
    // a still valid date can't be what stops the upgrade.
    tree->dateTo = 411200;
    std::string player = "B0112001";
    EXPECT_FALSE(UpgradeUnit(tree.get(), 430101, player));
}
