/*
 * Checks the settings of the main and sister editions through the lookups built on them: nation
 * names and sides, year and month combos, image indexes and level letters. Lookups whose answer
 * depends on the edition take it as an argument, so both tables are read side by side in one test.
 * Many checks sit on the last valid index and the first one beyond it, because input out of range
 * gets a fixed fallback value and not an error.
 */
#include "orgedit/editions.h"

#include <gtest/gtest.h>

TEST(Editions, NationNamesAndSides) {
    const OrgEdition& main = MainOrgEdition();
    const OrgEdition& sister = SisterOrgEdition();
    EXPECT_EQ(main.nationCount, 20);
    EXPECT_EQ(sister.nationCount, 23);
    const char* const common[16] = {"Russia", "Germany", "Italy", "Romania", "Hungary", "Finland",
                                    "Slovakia", "Poland", "France", "Great Britain", "United States",
                                    "Netherlands", "Belgium", "Yugoslavia", "Norway", "Greece"};
    for (int n = 0; n < 16; ++n) {
        EXPECT_STREQ(OrgEditorNationName(main, n), common[n]);
        EXPECT_STREQ(OrgEditorNationName(sister, n), common[n]);
    }
    // Numbers outside an edition's table, negative ones included, are named Unknown and fall on
    // side 1. Nation 20 shows the edge: the main table ends at 19, so it answers side 1, while the
    // sister edition has an entry there on side 0.
    const struct { int nation; const char* main; const char* sister; int mainSide, sisterSide; } cases[] = {
        {0, "Russia", "Russia", 0, 0},
        {1, "Germany", "Germany", 1, 1},
        {6, "Slovakia", "Slovakia", 1, 1},
        {7, "Poland", "Poland", 0, 0},
        {15, "Greece", "Greece", 0, 0},
        {16, "Bulgaria", "Thailand", 1, 1},
        {17, "Allied Romania", "Allied Romania", 0, 0},
        {18, "Allied Italy", "Allied Italy", 0, 0},
        {19, "A Bulgaria", "Free France", 0, 0},
        {20, "Unknown", "Nationalist China", 1, 0},
        {21, "Unknown", "Japan", 1, 1},
        {22, "Unknown", "Red China", 1, 0},
        {23, "Unknown", "Unknown", 1, 1},
        {-1, "Unknown", "Unknown", 1, 1},
        {40, "Unknown", "Unknown", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(OrgEditorNationName(main, c.nation), c.main) << c.nation;
        EXPECT_STREQ(OrgEditorNationName(sister, c.nation), c.sister) << c.nation;
        EXPECT_EQ(OrgEditorNationSide(main, c.nation), c.mainSide) << c.nation;
        EXPECT_EQ(OrgEditorNationSide(sister, c.nation), c.sisterSide) << c.nation;
    }
}

TEST(Editions, TheOtherSettings) {
    const OrgEdition& main = MainOrgEdition();
    const OrgEdition& sister = SisterOrgEdition();
    EXPECT_STREQ(main.editorTitle, "Varnok II Organization Editor");
    EXPECT_STREQ(sister.editorTitle, "The Corvale Organization Editor");
    EXPECT_STREQ(main.version, "Version 1.01");
    EXPECT_STREQ(sister.version, "Version 1.0");
    EXPECT_STREQ(main.frontEnd, "Varnok -i");
    EXPECT_STREQ(sister.frontEnd, "Corvale -i");
    EXPECT_EQ(main.defaultMonth, 6);
    EXPECT_EQ(sister.defaultMonth, 12);
    EXPECT_EQ(main.moraleNation, -1);
    EXPECT_EQ(sister.moraleNation, 21);
    EXPECT_EQ(sister.moraleValue, 8);
    // The year combos, and the wider texts of the sister edition.
    EXPECT_EQ(YearComboIndex(main, 39), 0);
    // The index is the distance from the first year listed: 45 - 39 = 6. The next year, 46, is not
    // in the main edition's list and gives -1.
    EXPECT_EQ(YearComboIndex(main, 45), 6);
    EXPECT_EQ(YearComboIndex(main, 46), -1);
    EXPECT_EQ(YearComboIndex(sister, 41), 0);
    EXPECT_EQ(YearComboIndex(sister, 46), 5);
    EXPECT_EQ(YearComboIndex(sister, 40), -1);
    EXPECT_EQ(ParseYearText(main, "1943"), 43);
    EXPECT_EQ(ParseYearText(main, "1946"), 39);
    EXPECT_EQ(ParseYearText(main, "x"), 39);
    // Parsing accepts more than the combo lists: 37 is read here although the sister combo starts
    // at 41. Text that is no number or lies outside the accepted years gives a fallback, 39 in the
    // main edition and 37 in the sister edition.
    EXPECT_EQ(ParseYearText(sister, "1937"), 37);
    EXPECT_EQ(ParseYearText(sister, "1946"), 46);
    EXPECT_EQ(ParseYearText(sister, "1947"), 37);
    EXPECT_EQ(YearText(41), "1941");
    EXPECT_EQ(YearText(5), "1905");
    // Images: roots, levels, the edition's flags and a neutral one beyond.
    EXPECT_EQ(LevelImage(0), 1);
    EXPECT_EQ(LevelImage(7), 8);
    // A flag's index is the nation's number plus 9: 19 gives 28, and 22 gives 31 in the sister
    // edition.
    EXPECT_EQ(NationImage(main, 19), 28);
    EXPECT_EQ(NationImage(main, 21), kRootImage);
    EXPECT_EQ(NationImage(sister, 22), 31);
    EXPECT_EQ(NationImage(sister, 23), kRootImage);
}

TEST(Editions, MonthsAndLevelLetters) {
    const char* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_STREQ(MonthName(m), months[m - 1]);
        EXPECT_EQ(ParseMonthText(months[m - 1]), m);
        EXPECT_EQ(MonthComboIndex(m), m - 1);
    }
    // Names must match in case too. Text that matches no month gives 1, so the result alone does
    // not tell January from unreadable input.
    EXPECT_EQ(ParseMonthText("march"), 1);
    EXPECT_EQ(ParseMonthText(""), 1);
    EXPECT_EQ(MonthComboIndex(13), -1);
    EXPECT_EQ(MonthComboIndex(0), -1);
    EXPECT_STREQ(MonthName(0), "");
    const char letters[] = "PCBRGDKA";
    // The position in the string is the level, from 0 for P to 7 for A.
    for (int level = 0; level < 8; ++level) EXPECT_EQ(OrgLevelLetter(level), letters[level]);
    EXPECT_EQ(OrgLevelLetter(8), 'X');
    EXPECT_EQ(OrgLevelLetter(-1), 'X');
}
