/*
 * Drives the choice of a command from a top formation down to a unit at the commander's level. A
 * filter with nation, level, date and role decides which template rows are offered. FillTopLevel
 * comes first; Choose then takes an index into the list now shown and either lists the next step
 * down, ends with a chosen unit or reports that nothing lies below.
 */
#include "frontend/campaign/org_picker.h"

#include <gtest/gtest.h>

#include "frontend/common/testing/test_folder.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

void WriteTemplates(const TestFolder& folder) {
    // A row starts with year and month of its first and last validity, so 41 6 45 12 means June
    // 1941 to December 1945. The attached battalion, valid from 43 1, just fits the date 430101
    // used below.
    folder.Write("Campaign01.OOB",
                 "41 6 45 12 K0152001 6 Infantry Corps\n"
                 "41 6 45 12 R0122001 $(1-2) Grenadier Regiment\n"
                 "41 6 42 12 + C0102001 Old Company\n"
                 "43 1 45 12 B0112001 Attached Battalion\n"
                 "\n"
                 "41 6 45 12 K0150001 6 Tank Corps\n"
                 "41 6 45 12 K0152999 6 Never offered\n");
    // The first row is the regiment picked from the corps list; the rows after it are the
    // candidates below it.
    folder.Write("Regiment01.OOB",
                 "41 6 45 12 R0122001 1st Regiment\n"
                 "41 6 45 12 B0112001 I Bat\n"
                 "41 6 45 12 B0102001 Tank Bat\n"
                 "41 6 45 12 P01001 Rifle\n");
}

}  // namespace

TEST(OrganizationPicker, TheDrillDownEndsAtTheCommandersLevel) {
    TestFolder folder;
    WriteTemplates(folder);
    OrgPickerFilter f;
    f.nation = 1;
    // Level 1 is the battalion here, so choosing one ends the search, while a regiment opens
    // another list.
    f.level = 1;
    f.date = 430101;
    f.role = 2;
    OrganizationPicker picker(f);
    ASSERT_TRUE(picker.FillTopLevel());
    ASSERT_EQ(picker.choices().size(), 1u);
    EXPECT_EQ(picker.choices()[0].text, "Infantry Corps");

    ASSERT_EQ(picker.Choose(0), OrganizationPicker::Ok::kListed);
    // The company is not valid in 1943 (and a company is below the level);
    // the regiment's name keeps no drawn number.
    ASSERT_EQ(picker.choices().size(), 2u);
    EXPECT_EQ(picker.choices()[0].designation, "R0122001");
    EXPECT_EQ(picker.choices()[0].text, "Grenadier Regiment");
    EXPECT_EQ(picker.choices()[1].designation, "B0112001");

    ASSERT_EQ(picker.Choose(0), OrganizationPicker::Ok::kListed);
    ASSERT_EQ(picker.choices().size(), 1u);  // the tank battalion has another role, the platoon is none
    EXPECT_EQ(picker.choices()[0].text, "I Bat");
    ASSERT_EQ(picker.Choose(0), OrganizationPicker::Ok::kChosen);
    EXPECT_EQ(picker.designation, "B0112001");
    EXPECT_EQ(picker.unitName, "I Bat");
    // The corps picked in the first step is still remembered after two more choices.
    EXPECT_EQ(picker.topDesignation, "K0152001");
}

TEST(OrganizationPicker, NoLowerLevelNoTopLevelAndMissingFiles) {
    TestFolder folder;
    WriteTemplates(folder);
    OrgPickerFilter f;
    f.nation = 1;
    // One level below the battalion, so choosing a battalion has to look for a further list.
    f.level = 0;
    f.date = 430101;
    f.role = 2;
    OrganizationPicker picker(f);
    ASSERT_TRUE(picker.FillTopLevel());
    ASSERT_EQ(picker.Choose(0), OrganizationPicker::Ok::kListed);
    EXPECT_EQ(picker.Choose(1), OrganizationPicker::Ok::kNoLowerLevel);  // no battalion file
    EXPECT_EQ(picker.choices().size(), 2u);                               // the list stays

    // With an end of 45 12 taken as 451200, the gap is 31, just past the limit.
    f.endDate = 451231;  // later than every candidate's end by more than 30
    OrganizationPicker late(f);
    EXPECT_FALSE(late.FillTopLevel());

    EXPECT_EQ(ReadOrgCandidates(1, 2, 430101, 2).size(), 1u);
    // The failed step down and the empty top level gave no message; asking directly for a list
    // whose file is missing does.
    EXPECT_TRUE(folder.messages.empty());
    EXPECT_TRUE(ReadOrgCandidates(1, 3, 430101, 2).empty());
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].text, "Brigade.OOB");
    EXPECT_EQ(folder.messages[0].caption, "Error loading file");
}

TEST(OrganizationPicker, DisplayTextsAndLevelWords) {
    // Marks at the front go, along with the x after the @, but in 1.Bat the number stays and the
    // dot turns into a space.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {{"#. Kompanie", "Kompanie"}, {"$(Corps", "Corps"}, {"@x Army", "Army"}, {") Rifles", "Rifles"},
                 {"1.Bat", "1 Bat"},         {"  Plain\n", "Plain"}};
    for (const Case& c : cases) EXPECT_EQ(OrgDisplayText(c.name), c.text) << c.name;
    EXPECT_TRUE(NameHasLevelWord("II Bataillon", 1));
    EXPECT_FALSE(NameHasLevelWord("II Bataillon", 2));
    EXPECT_TRUE(NameHasLevelWord("7th Army", 9));
}
