/*
 * Checks the order-of-battle builder from single template lines up to whole unit trees. The line
 * tests call the parsers directly and steer them through globals: the stored rolls, the last unit
 * number and the picker switch. The OrganizationFiles fixture writes a small nation of catalogue
 * and template files, which BuildOrganization then joins into trees by designation. Trees belong
 * to the test and are released with FreeUnitTree. Since globals outlive a test, those that a test
 * changes are put back at its end.
 */
#include "frontend/common/oob_builder.h"

#include <gtest/gtest.h>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/testing/test_folder.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/text_writer.h"

using namespace frontend;
using frontend::testing::CatalogueLine;
using frontend::testing::TestFolder;

namespace {

std::vector<std::string> ChildDesignations(const UnitNode* node) {
    std::vector<std::string> out;
    // Walks siblings in file order. Versions hanging on nextVariant are not listed, so the result
    // shows which version was chosen.
    for (const UnitNode* c = node->firstChild; c; c = c->nextSibling) out.push_back(c->designation);
    return out;
}

}  // namespace

TEST(TemplateLines, TokensStopAtBlanksMarkersAndParentheses) {
    const struct {
        const char* text;
        const char* token;
        int consumed;
    } cases[] = {
        {"  41 6", "41", 4},        {"(50)B0112001", "(50)", 4}, {"( 50 )B01", "( 50 )", 6},
        {"+ B01", "+", 1},          {" $ Company", "", 1},       {"Panzer$ x", "Panzer", 6},
        {"word(x)", "word", 4},     {"[note] x", "[note] x", 8}, {"", "", 0},
    };
    for (const auto& c : cases) {
        std::string token;
        // The count includes skipped leading blanks, "  41" giving 4, so that a caller can move on
        // by it. A '$' ends a token without being consumed: " $ Company" yields an empty token and
        // a count of 1, for the blank alone.
        EXPECT_EQ(ReadTemplateToken(c.text, token), c.consumed) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
    }
    // Both blanks around the removed comment stay, and a bracket that is never closed takes the
    // rest of the line with it.
    EXPECT_EQ(CleanTemplateLine("  41 6 [comment] 45 12 [open"), "41 6  45 12 ");
    EXPECT_EQ(CleanTemplateLine(" [only a comment] "), "");
}

TEST(TemplateLines, OrganizationLinesGiveDatesDesignationMoraleAndName) {
    TestFolder folder;
    SeedRandomWith(5);
    g_orgPickerActive = false;
    // The order of these rows matters. A '#' repeats the number drawn last, so the two '#' rows
    // depend on the 21 left by the "$(20-21)" row before them. Each two-number range in the table
    // gives its upper end, (13-14) becoming 14 and, through '@', XIV. A '.' after a marker takes
    // the place of the English ordinal ending, and a line without a morale number gets 6.
    const struct {
        const char* line;
        int yields;
        const char* designation;
        int morale;
        const char* name;
    } cases[] = {
        {"41 06 45 12 K0150001 7 @(13-14) Corps", 1, "K0150001", 7, "XIV Corps"},
        {"41 6 45 12 + B0110001 $(10-11) Battalion", 1, "B0110001", 6, "11th Battalion"},
        {"41 6 45 12 B0110002 Rifle $(20-21)", 1, "B0110002", 6, "Rifle 21st"},
        {"41 6 45 12 C0100001 #. Kompanie", 1, "C0100001", 6, "21. Kompanie"},
        {"41 6 45 12 C0100002 # Kompanie", 1, "C0100002", 6, "21st Kompanie"},
        {"41 6 45 12 C0100003 $(111-112) Company", 1, "C0100003", 6, "112th Company"},
        {"41 6 45 12 C0100004 $(121-122)", 1, "C0100004", 6, "122nd"},
        {"41 6 45 12 C0100005 $(112-113).", 1, "C0100005", 6, "113."},
        {"41 6 45 12 C0100006 Rifle Company $", 1, "C0100006", 6, "Rifle Company $"},
        {"41 6 45 12 B0119990 Never", 0, "B0119990", 6, "Never"},
    };
    for (const auto& c : cases) {
        UnitNode node;
        // The last row yields no unit, yet its node is filled in like the others; a caller has to
        // go by the return value, not by the designation.
        EXPECT_EQ(ParseOrganizationLine(node, c.line), c.yields) << c.line;
        EXPECT_EQ(node.designation, c.designation) << c.line;
        EXPECT_EQ(node.morale, c.morale) << c.line;
        EXPECT_EQ(node.name, c.name) << c.line;
        // Template dates have no day, so they are stored with day 0: 41 6 becomes 410600.
        EXPECT_EQ(node.dateFrom, 410600) << c.line;
        EXPECT_EQ(node.dateTo, 451200) << c.line;
    }

    // Without a range the number is 1 to 100; the picker draws none.
    UnitNode node;
    ParseOrganizationLine(node, "41 6 45 12 C0100007 $ Company");
    EXPECT_GE(g_lastUnitNumber, 1);
    EXPECT_LE(g_lastUnitNumber, 100);
    EXPECT_EQ(node.name, std::to_string(g_lastUnitNumber) + UnitOrdinalSuffix(g_lastUnitNumber) + " Company");
    // With the picker active a marker disappears together with its range and the '.' after it. A
    // name starting with '#' comes out empty.
    g_orgPickerActive = true;
    ParseOrganizationLine(node, "41 6 45 12 C0100008 $(5-10). Company");
    EXPECT_EQ(node.name, "Company");
    ParseOrganizationLine(node, "41 6 45 12 C0100008 # Company");
    EXPECT_EQ(node.name, "");
    // The switch is global and would otherwise blank out the numbers in the names of later tests.
    g_orgPickerActive = false;
}

TEST(TemplateLines, OrdinalsAndRomanNumerals) {
    const struct { int n; const char* suffix; } ordinals[] = {
        {1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
        {21, "st"}, {22, "nd"}, {111, "th"}, {113, "th"}, {122, "nd"}};
    // 11, 12 and 13 take "th" in spite of their last digit, and so do 111 and 113, while 122 goes
    // back to "nd".
    for (const auto& o : ordinals) EXPECT_EQ(UnitOrdinalSuffix(o.n), o.suffix) << o.n;
    EXPECT_EQ(UnitRomanNumeral(14), "XIV");
    EXPECT_EQ(UnitRomanNumeral(1999), "MCMXCIX");
    EXPECT_EQ(UnitRomanNumeral(444), "CDXLIV");
    EXPECT_EQ(UnitRomanNumeral(0), "");
    // Two million repeated M would be needed here; the result has to stop near the length of a
    // unit text instead.
    EXPECT_LE(UnitRomanNumeral(2000000000).size(), kUnitTextLength + 1);  // bounded
}

TEST(TemplateLines, WeightedAlternativesShareTheStoredRollOfTheirSizeDigit) {
    TestFolder folder;
    const struct {
        int roll;
        const char* variedDesignation;
        int yields;
        const char* designation;
    } cases[] = {
        {29, nullptr, 1, "B0110001"},
        {30, nullptr, 1, "B0110002"},  // 30 - 30 = 0 < 70
        {99, nullptr, 1, "B0110002"},  // 99 - 30 = 69 < 70
        {100, nullptr, 0, ""},         // 70 is not below 70: no unit
        {5, "B0110002", 1, "B0110002"},  // a variant never takes what stands before its own
    };
    for (const auto& c : cases) {
        // Entry 0 of the rolls serves designations with size digit 1, such as B0110001. The parser
        // draws nothing itself: it takes each weight off this stored roll until the rest is below
        // the next weight. A roll of 29 is below 30 and takes the first alternative.
        g_alternativeRolls[0] = c.roll;
        UnitNode node;
        int yields = ParseSubunitLine(node, "41 6 45 12 (30)B0110001 (70)B0110002 Name", nullptr,
                                      c.variedDesignation);
        EXPECT_EQ(yields, c.yields) << c.roll;
        if (c.yields) {
            EXPECT_EQ(node.designation, c.designation) << c.roll;
            EXPECT_EQ(node.name, "Name");
        }
    }
    // The loop ends with a roll of 5, which could steer the weighted choices of later tests.
    g_alternativeRolls[0] = 50;
}

class OrganizationFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Strength and cost differ between most platoons, so that the sums and loaded records
        // below can be traced to their lines. The P01006 name has a doubled comma and stray blanks
        // on purpose.
        folder.WriteScrambled("platoon01.obx",
                              {CatalogueLine("P01001", 8, 3, 0x2, 0x4, 0, 0, "Schuetzen Platoon, Schuetzen, Rifle"),
                               CatalogueLine("P01002", 5, 4, 0x2, 0x4, 0, 0, "MG Platoon, MG 34, MG"),
                               CatalogueLine("P01005", 3, 6, 0, 0x1000, 0, 0, "PaK 36 Platoon, PaK 36, AT Gun",
                                             40, 3, 44, 11),
                               CatalogueLine("P01006", 3, 9, 0, 0x1000, 0, 0, "PaK 40 Platoon,, PaK 40 ,AT"),
                               CatalogueLine("P01402", 1, 10, 0x2, 0, 0, 0, "Leader, Ldr, Leader")});
        // The first battalion holds two version chains: P01005 up to 1941 followed by P01006 from
        // 1942, and a pair covering 1939 to 1940 and 1941 only. The second battalion holds a
        // company that names the battalion again, and its section is closed by the end of the file
        // rather than an empty line.
        folder.Write("Battalion01.OOB",
                     "[German infantry battalion]\n"
                     "41 6 45 12 B0112001 7 $(0-1) Battalion\n"
                     "41 6 45 12 P01402 Leader\n"
                     "41 6 45 12 C0102001 $(1-2) Company [first company]\n"
                     "39 1 41 12 + P01005 AT Platoon\n"
                     "42 1 45 12 P01006 AT Platoon\n"
                     "39 1 40 12 + P01005 Old AT\n"
                     "41 1 41 12 P01006 Newer AT\n"
                     "\n"
                     "41 6 45 12 B0112009 6 Loop Battalion\n"
                     "41 6 45 12 C0102009 Loop Company\n");
        // The file name is in lower case, unlike the "Company01.OOB" that the builder asks for, so
        // opening a template must ignore case.
        folder.Write("company01.oob",
                     "41 6 45 12 C0102001 5 Company\n"
                     "41 6 45 12 P01001 Rifle Platoon\n"
                     "41 6 45 12 P01001 Rifle Platoon\n"
                     "41 6 45 12 + P01002 MG Platoon\n"
                     "\n"
                     "41 6 45 12 P01001 Not of this company\n"
                     "\n"
                     "41 6 45 12 C0102009 6 Loop Company\n"
                     "41 6 45 12 B0112009 Back to the battalion\n");
        // Each corps after the first fails one filter of the corps list: start date and role, the
        // number 999, or the nation.
        folder.Write("Campaign01.OOB",
                     "41 6 45 12 K0150001 8 @(0-1) Corps\n"
                     "41 6 45 12 B0112001 $ Battalion\n"
                     "\n"
                     "43 1 45 12 K0152001 6 Infantry Corps\n"
                     "41 6 45 12 K0150999 6 Never offered\n"
                     "41 6 45 12 K0250001 6 Other nation\n");
    }
    TestFolder folder;
};

TEST_F(OrganizationFiles, PlatoonRecordsComeFromTheScrambledCatalogue) {
    UnitNode node;
    node.name = "kept";
    LoadPlatoonRecord(node, "P01005");
    EXPECT_EQ(node.strength, 3);
    // A freshly loaded platoon is at full strength, so both values come from the same column.
    EXPECT_EQ(node.maxStrength, 3);
    EXPECT_EQ(node.cost, 6);
    EXPECT_EQ(node.classMask[0], 0u);
    EXPECT_EQ(node.classMask[1], 0x1000u);
    EXPECT_EQ(node.dateFrom, 400300);  // the editors' columns 27 to 30
    EXPECT_EQ(node.dateTo, 441100);
    EXPECT_EQ(node.text, "PaK 36");
    EXPECT_EQ(node.name, "kept");
    LoadPlatoonRecord(node, "P01006");
    EXPECT_EQ(node.text, "PaK 40");  // commas and blanks after the first comma are skipped
    UnitNode missing;
    // With no matching line the node keeps its initial values, so strength 0 is the sign of an
    // unknown platoon.
    LoadPlatoonRecord(missing, "P01099");
    EXPECT_EQ(missing.strength, 0);
    EXPECT_TRUE(missing.text.empty());
    EXPECT_TRUE(PlatoonTypeExists(1402));
    EXPECT_FALSE(PlatoonTypeExists(1403));
    EXPECT_FALSE(PlatoonTypeExists(9001));  // no catalogue for nation 9
}

TEST_F(OrganizationFiles, ExpansionTakesTheVersionValidAtTheDate) {
    // BuildOrganization reseeds from the seed clock, which TestFolder has fixed; the numbers in
    // the unit names are therefore the same in every run.
    UnitNode* root = BuildOrganization(420600, 1, "B0112001");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->strength, 5);
    EXPECT_EQ(root->morale, 7);
    // P01005 is obsolete by 1942, so its variant P01006 stands in; the
    // second chain has no version valid in 1942.
    EXPECT_EQ(ChildDesignations(root), (std::vector<std::string>{"P01402", "C0102001", "P01006"}));
    const UnitNode* leader = root->firstChild;
    const UnitNode* company = leader->nextSibling;
    const UnitNode* at = company->nextSibling;
    EXPECT_EQ(leader->morale, 7);  // raised to the parent's morale
    EXPECT_EQ(leader->text, "Ldr");
    // The company's own line gives morale 5 and the battalion's line for it gives none; the
    // battalion's 7 still wins.
    EXPECT_EQ(company->morale, 7);
    EXPECT_EQ(company->name, "2nd Company");
    EXPECT_EQ(company->strength, 5);
    EXPECT_EQ(at->nextVariant, nullptr);
    EXPECT_EQ(at->strength, 3);
    EXPECT_EQ(at->parent, root);
    // The '+' before the blank line ends the chain and the company's section.
    EXPECT_EQ(ChildDesignations(company), (std::vector<std::string>{"P01001", "P01001", "P01002"}));
    for (const UnitNode* p = company->firstChild; p; p = p->nextSibling) EXPECT_EQ(p->morale, 7);
    EXPECT_EQ(company->cost, 3 + 3 + 4);
    // The leader costs 10, the company 3 + 3 + 4 = 10 and the anti-tank platoon 9, which makes 29
    // for the battalion.
    EXPECT_EQ(root->cost, 10 + company->cost + 9);
    FreeUnitTree(root);

    // In 1941 the first version is valid and keeps its variant.
    root = BuildOrganization(410600, 1, "B0112001");
    ASSERT_NE(root, nullptr);
    // The third child, after the leader and the company, is the head of the first version chain.
    const UnitNode* first = root->firstChild->nextSibling->nextSibling;
    EXPECT_EQ(first->designation, "P01005");
    ASSERT_NE(first->nextVariant, nullptr);
    EXPECT_EQ(first->nextVariant->designation, "P01006");
    EXPECT_EQ(first->nextVariant->strength, 0);  // variants keep 0 until they are used
    EXPECT_EQ(first->nextSibling->designation, "P01006");  // 41 1 41 12: valid in June 1941
    EXPECT_EQ(CountUnitVariants(first), 1);
    FreeUnitTree(root);
    EXPECT_TRUE(folder.messages.empty());
}

TEST_F(OrganizationFiles, MissingDesignationsAndSelfContainingTemplatesAreReported) {
    EXPECT_EQ(BuildOrganization(420600, 1, "B0112077"), nullptr);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].text, "No Units on File");
    EXPECT_EQ(folder.messages[0].caption, "");

    folder.messages.clear();
    // The battalion holds the company, which names the battalion again. The inner battalion is
    // still added as a unit but not expanded, so the tree ends three levels down instead of
    // recursing without end.
    UnitNode* root = BuildOrganization(420600, 1, "B0112009");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_NE(folder.messages[0].text.find("B0112009 contains itself"), std::string::npos);
    ASSERT_NE(root->firstChild, nullptr);
    ASSERT_NE(root->firstChild->firstChild, nullptr);
    EXPECT_EQ(root->firstChild->firstChild->firstChild, nullptr);
    FreeUnitTree(root);
}

TEST_F(OrganizationFiles, WithoutTheKeyTextTheCatalogueIsNotReadAndTheBuilderSaysWhy) {
    // SetUp has already written the catalogue with the key in place, so only the reading side
    // lacks it here.
    SetScrambleKeyText(nullptr);
    UnitNode node;
    LoadPlatoonRecord(node, "P01005");
    EXPECT_EQ(node.strength, 0);  // nothing decoded with a wrong key
    EXPECT_TRUE(node.text.empty());
    EXPECT_FALSE(PlatoonTypeExists(1402));
    // The template files are plain text and could be read, but the build stops with its own
    // message rather than returning a tree of platoons without strength.
    EXPECT_EQ(BuildOrganization(420600, 1, "B0112001"), nullptr);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].text, kNoScrambleKeyError);
    EXPECT_EQ(folder.messages[0].caption, "Error");
    // The key text is global. Should an assertion above leave the test early, the constructor of
    // the next TestFolder sets it again.
    SetScrambleKeyText(kBuildKeyText);
}

TEST_F(OrganizationFiles, CorpsListsFilterByLetterDateNationRoleAndNumber) {
    EXPECT_EQ(ListCorpsOrganizations(1, 420600, 0), std::vector<std::string>{"K0150001"});
    EXPECT_TRUE(ListCorpsOrganizations(1, 420600, 2).empty());
    // K0152001 starts in 43 1, so it is found in 1944 but not by the 1942 query above. Its role is
    // the 2 after the size digit 5.
    EXPECT_EQ(ListCorpsOrganizations(1, 440100, 2), std::vector<std::string>{"K0152001"});
    EXPECT_TRUE(ListCorpsOrganizations(3, 420600, 0).empty());
    UnitNode* corps = BuildOrganization(420600, 1, "K0150001");
    ASSERT_NE(corps, nullptr);
    EXPECT_EQ(corps->name, "I Corps");
    ASSERT_NE(corps->firstChild, nullptr);
    EXPECT_EQ(corps->firstChild->designation, "B0112001");
    // The battalion's template says 7; the corps' 8 passes down to it.
    EXPECT_EQ(corps->firstChild->morale, 8);
    EXPECT_EQ(corps->cost, corps->firstChild->cost);
    FreeUnitTree(corps);
}

TEST(TemplateLines, FieldsOutsideTheirRangesAreDataErrors) {
    TestFolder folder;
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"420111 6 45 12 C0100001 Company", "a date outside the calendar"},  // six-digit year
        {"41 13 45 12 C0100001 Company", "a date outside the calendar"},
        {"41 6 45 0 C0100001 Company", "a date outside the calendar"},
        {"41 6 -1 12 C0100001 Company", "a date outside the calendar"},
        {"41 6 45 C0100001 Company", "a date outside the calendar"},  // a field missing
        {"41 6 45 12 P9999999999 Platoon", "a designation out of range"},
        {"41 6 45 12 (99999999999)C0100001 (50)C0100002 Company", "a weight out of range"},
    };
    for (const auto& c : cases) {
        folder.messages.clear();
        UnitNode node;
        // Each bad field has to end the parsing with exactly one message. The row with a missing
        // field shows why: the designation slides into the place of the end month and must not be
        // read as a number.
        EXPECT_EQ(ParseOrganizationLine(node, c.line), 0) << c.line;
        ASSERT_EQ(folder.messages.size(), 1u) << c.line;
        EXPECT_EQ(folder.messages[0].caption, "Data Error");
        EXPECT_NE(folder.messages[0].text.find(c.says), std::string::npos) << folder.messages[0].text;
    }
    // A name range past the bounds keeps its marker as text.
    for (const char* range : {"$(1-9999999999999) Company", "$(2147483648-2147483649) Company"}) {
        folder.messages.clear();
        UnitNode node;
        // A bad name range is milder than a bad date: the unit is still created, with a message.
        // The second range starts just above the largest signed 32-bit number, where a plain
        // conversion would overflow.
        EXPECT_EQ(ParseOrganizationLine(node, std::string("41 6 45 12 C0100009 ") + range), 1);
        EXPECT_EQ(node.name, range);
        ASSERT_EQ(folder.messages.size(), 1u) << range;
        EXPECT_NE(folder.messages[0].text.find("C0100009 numbers its units outside 0 to 999999"), std::string::npos);
    }
    // The largest signed 32-bit value is still accepted; one more gives -1 instead of wrapping.
    EXPECT_EQ(DesignationAsNumber("P2147483647"), 2147483647);
    EXPECT_EQ(DesignationAsNumber("P2147483648"), -1);
}

TEST_F(OrganizationFiles, CatalogueDatesOutsideTheCalendarLeaveThePlatoonMissing) {
    // The lines go into the catalogue of nation 2, which leaves the fixture's own catalogue
    // untouched. The first has a six-digit year, the second an end month of 14.
    folder.WriteScrambled("platoon02.obx",
                          {CatalogueLine("P02001", 8, 3, 0x2, 0x4, 0, 0, "Rifle Platoon, Rifle, Rifle", 420111, 1),
                           CatalogueLine("P02002", 8, 3, 0x2, 0x4, 0, 0, "MG Platoon, MG, MG", 41, 1, 45, 14)});
    for (const char* designation : {"P02001", "P02002"}) {
        folder.messages.clear();
        UnitNode node;
        LoadPlatoonRecord(node, designation);
        EXPECT_EQ(node.strength, 0) << designation;
        ASSERT_EQ(folder.messages.size(), 1u) << designation;
        EXPECT_EQ(folder.messages[0].caption, "Data Error");
        EXPECT_EQ(folder.messages[0].text,
                  std::string("The catalogue line of ") + designation + " has a date outside the calendar.");
    }
}

TEST_F(OrganizationFiles, AnOrganizationThatDoublesWithEveryLevelIsRefused) {
    // Each formation holds the next one twice: 2^18 units at the bottom. A
    // formation's own line comes before the lines that name it.
    std::string text = "41 6 45 12 B0112018 6 Battalion\n41 6 45 12 P01001 Rifle Platoon\n\n";
    // Sections are written from the bottom up because the search takes the first line containing a
    // designation. Written top down, B0112001 would first be found as a sub-unit line of B0112000.
    for (int level = 17; level >= 0; --level) {
        const std::string self = platform::StrPrintf("B01120%02d", level);
        const std::string next = platform::StrPrintf("B01120%02d", level + 1);
        text += "41 6 45 12 " + self + " 6 Battalion\n41 6 45 12 " + next + " Half\n41 6 45 12 " + next +
                " Half\n\n";
    }
    folder.Write("Battalion01.OOB", text);
    UnitNode* root = BuildOrganization(420600, 1, "B0112000");
    ASSERT_NE(root, nullptr);
    // The whole organization is emptied, not just the branch that went over. The unit limit is
    // what stops it: levels 0 to 16 alone add up to 131071 units, while the chain of 19 formations
    // and a platoon stays below 32 levels.
    EXPECT_EQ(root->firstChild, nullptr);
    EXPECT_EQ(root->cost, 0);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].caption, "Data Error");
    EXPECT_EQ(folder.messages[0].text,
              "The organization B0112000 holds more than 100000 units or 32 levels; it is left without units.");
    FreeUnitTree(root);

    // The next organization starts counting afresh.
    folder.messages.clear();
    // Starting at level 16 gives 1 + 2 + 4 formations and 4 platoons, far below the limit, so only
    // a count left over from the refused build could make this one fail.
    root = BuildOrganization(420600, 1, "B0112016");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ChildDesignations(root), (std::vector<std::string>{"B0112017", "B0112017"}));
    EXPECT_TRUE(folder.messages.empty());
    FreeUnitTree(root);
}
