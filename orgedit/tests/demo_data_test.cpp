// The organization editor's demo data, read by the editor's reader in both
// editions and by the front end's own template reader.
#include <gtest/gtest.h>

#include "frontend/common/oob_builder.h"
#include "frontend/common/testing/test_folder.h"
#include "orgedit/available_units.h"
#include "orgedit/name_lists.h"
#include "orgedit/tests/org_fixture.h"

namespace {

int CountNodes(const frontend::UnitNode* node) {
    int n = 0;
    for (; node; node = node->nextSibling) n += 1 + CountNodes(node->firstChild);
    return n;
}

class OrgDemoData : public ::testing::Test {
protected:
    void Build(const char* key) {
        orgedit_testing::BuildOrgDemoFolder(folder.path(), key);
        SetScrambleKeyText(key);
    }
    frontend::testing::TestFolder folder;
};

}  // namespace

TEST_F(OrgDemoData, BothEditionsLoadTheirCatalogues) {
    Build(kBuildKeyText);
    CAvailableUnitTable main(kMainEditionNationCount);
    ASSERT_EQ(main.LoadAll(), "");
    EXPECT_TRUE(main.HasNation(7));
    EXPECT_FALSE(main.HasNation(21));
    EXPECT_NE(main.Find(2, 712001), nullptr);
    // Leaders whose last digits lie above 5, for the command ratings.
    for (uint32_t ref = 7401; ref <= 7410; ++ref) EXPECT_NE(main.Find(0, ref), nullptr) << ref;
    COrgNameLists names(kMainEditionNationCount);
    names.LoadAll();
    EXPECT_EQ(names.LeaderNames(7).Count(), 5u);
    EXPECT_EQ(names.UnitNames(7, 1).Count(), 4u);

    Build("The Corvale");
    CAvailableUnitTable sister(kSisterEditionNationCount);
    ASSERT_EQ(sister.LoadAll(), "");
    EXPECT_TRUE(sister.HasNation(21));
    EXPECT_NE(sister.Find(1, 2102001), nullptr);
}

TEST_F(OrgDemoData, TheFrontEndReadsTheEditorsTemplates) {
    Build(kBuildKeyText);
    frontend::EnsureFrontEndKeyText();
    const struct { int nation; int32_t date; const char* designation; } cases[] = {
        {7, 410601, "C0702001"}, {7, 430301, "C0702002"}, {7, 410601, "C0703001"}, {7, 430301, "B0712001"},
        {21, 420101, "C2102001"},
    };
    for (const auto& c : cases) {
        frontend::UnitNode* tree = frontend::BuildOrganization(c.date, c.nation, c.designation);
        ASSERT_NE(tree, nullptr) << c.designation;
        EXPECT_GT(CountNodes(tree->firstChild), 1) << c.designation;
        frontend::FreeUnitTree(tree);
    }
    EXPECT_TRUE(folder.messages.empty()) << folder.messages.front().text;
}
