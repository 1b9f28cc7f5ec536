// The organization editor's demo data, read by the editor's reader in both
// editions (the front end's reader reads the same templates in the
// generator's cross-check).
#include <gtest/gtest.h>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "orgedit/available_units.h"
#include "orgedit/name_lists.h"
#include "orgedit/tests/org_fixture.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

class OrgDemoData : public ::testing::Test {
protected:
    void Build(const char* key) {
        orgedit_testing::BuildOrgDemoFolder(folder.path(), key);
        SetScrambleKeyText(key);
    }
    platform::testing::ScopedTempDir folder{true};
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
