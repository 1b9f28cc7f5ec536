/*
 * Checks the lookups for nations, sides, levels and mission types, above all what they return for
 * values outside their tables. Unknown input gives a fixed fallback instead of an error.
 */
#include "gamedata/nations.h"

#include <gtest/gtest.h>

#include <string>

TEST(Nations, TableAndOutOfRangeIds) {
    EXPECT_STREQ(GetNationName(0), "Russia");
    EXPECT_STREQ(GetNationAdjective(19), "A.Bulgarian");
    EXPECT_EQ(GetNationSide(10), 0);
    EXPECT_EQ(GetNationSide(21), 1);
    // -1 and 23 lie just outside the table. An unknown nation still gets a side, 1, so the side
    // alone does not show that an id is valid.
    for (int id : {-1, 23, 1000}) {
        EXPECT_STREQ(GetNationName(id), "Unknown");
        EXPECT_STREQ(GetNationAdjective(id), "Unknown");
        EXPECT_EQ(GetNationSide(id), 1);
    }
    int allied = 0;
    for (int id = 0; id < kNationCount; ++id) allied += GetNationSide(id) == 0;
    EXPECT_EQ(allied, 15);
}

TEST(Nations, SidesKeepTheirOwnCopies) {
    EXPECT_EQ(OtherSide(0), 1);
    EXPECT_EQ(OtherSide(1), 0);
    EXPECT_EQ(OtherSide(2), -1);
    {
        std::string first = "Red", second = "Blue";
        SetSideNames(first.c_str(), second.c_str());
        first = "gone";
        // Both source strings are changed and then destroyed, so the names read below must come
        // from copies.
        second.assign(40, 'x');
    }
    EXPECT_STREQ(GetSideName(0), "Red");
    EXPECT_STREQ(GetSideName(1), "Blue");
    EXPECT_STREQ(GetSideName(-1), "Unknown");
    // The names outlive this test, so Red and Blue must not stay for tests that run later.
    SetSideNames("Allied", "Axis");
}

TEST(Nations, LevelsAndMissions) {
    const char* letters = "PCBRGDKA";
    for (int level = 0; level < 8; ++level) {
        EXPECT_EQ(GetLevelLetter(level)[0], letters[level]);
        EXPECT_EQ(GetLevelFromLetter(letters[level]), level);
    }
    EXPECT_STREQ(GetLevelLetter(8), "X");
    EXPECT_STREQ(GetLevelLetter(-1), "X");
    // Unknown and lower-case letters give level 0, the same as 'P'.
    EXPECT_EQ(GetLevelFromLetter('X'), 0);
    EXPECT_EQ(GetLevelFromLetter('b'), 0);
    EXPECT_EQ(GetLevelFromLetter("B"), 2);
    EXPECT_STREQ(GetMissionTypeName(0), "Non-Specific");
    EXPECT_STREQ(GetMissionTypeName(12), "Non-Specific");
    EXPECT_STREQ(GetMissionTypeName(-3), "Non-Specific");
    EXPECT_STREQ(GetMissionTypeName(1), "Meeting Engagement");
    EXPECT_STREQ(GetMissionTypeName(11), "Mountain Pass");
}
