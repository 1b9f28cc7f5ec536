/*
 * Pins down the number source, its scaling into dice and percent rolls, and the wrapping and
 * trimming of text. The code under test keeps its state process-wide, so a test that draws numbers
 * seeds the source first, and the wrapping tests read results back from g_textLines up to
 * g_textLineCount.
 */
#include <gtest/gtest.h>

#include <set>

#include "frontend/common/random_numbers.h"
#include "frontend/common/text_lines.h"

using namespace frontend;

TEST(RandomNumbers, SourceIsTheFifteenBitLinearCongruentialGenerator) {
    SeedRandomWith(1);
    // Stepping the state as state * 214013 + 2531011 and taking bits 16 to 30 gives these: from
    // seed 1 the first state is 2745024, and 2745024 >> 16 is 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected) EXPECT_EQ(NextRandomValue(), e);
}

TEST(RandomNumbers, SeedRandomTakesTheInstalledClock) {
    SetSeedClock([]() -> uint32_t { return 1; });
    SeedRandom();
    EXPECT_EQ(NextRandomValue(), 41);
    // The clock outlives the test, so the fixed one is taken out again.
    SetSeedClock(nullptr);
}

TEST(RandomNumbers, ScalingCoversOneToNAndNeverMore) {
    EXPECT_EQ(ScaleRandomValue(32767, 100), 100);
    EXPECT_EQ(ScaleRandomValue(0, 100), 1);
    EXPECT_EQ(ScaleRandomValue(32767, 32767), 32767);
    // 16384 is the midpoint of the 32768 source values: 16384 * 2 / 32768 + 1 = 2, while 16383
    // still falls in the lower half.
    EXPECT_EQ(ScaleRandomValue(16384, 2), 2);
    EXPECT_EQ(ScaleRandomValue(16383, 2), 1);
    EXPECT_EQ(ScaleRandomValue(12345, 0), 1);
    EXPECT_EQ(ScaleRandomValue(32767, 65536 + 6), 6);  // n is taken as 16-bit
    SeedRandomWith(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random(6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
        ASSERT_EQ(Random(1), 1);
        // Two dice give 2 to 12, and the modifier 3 shifts that to 5 to 15.
        int d = RollDice(2, 6, 3);
        ASSERT_GE(d, 5);
        ASSERT_LE(d, 15);
    }
    EXPECT_EQ(seen.size(), 6u);
    // With no dice to roll, the modifier alone comes back.
    EXPECT_EQ(RollDice(0, 6, 4), 4);
    EXPECT_EQ(RollDice(-3, 6, 4), 4);
}

TEST(RandomNumbers, PercentChanceTakesItsArgumentAsSignedEightBit) {
    SeedRandomWith(99);
    for (int i = 0; i < 500; ++i) {
        ASSERT_FALSE(PercentChance(0));
        ASSERT_FALSE(PercentChance(-5));
        ASSERT_TRUE(PercentChance(100));
        ASSERT_TRUE(PercentChance(127));
        ASSERT_FALSE(PercentChance(200));  // -56 as a signed byte
    }
}

TEST(TextLines, WrapsAtBlanksAndBreaksOverlongWords) {
    using L = std::vector<std::string>;
    const struct {
        const char* text;
        int width;
        L lines;
    } cases[] = {
        // 34 characters with a blank at 30: the first 30, then the last 3.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbb", 34, L{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbb"}},
        {"one two three four", 8, L{"one two", "three", "four"}},
        {"short", 45, L{"short"}},
        {"", 45, L{}},
        {"abcdefghij", 4, L{"abcd", "efgh", "ij"}},
        {"ab abcdefghij cd", 4, L{"ab", "abc", "defg", "hij", "cd"}},  // after a break, end + width
    };
    for (const auto& c : cases) {
        // A nonzero scroll beforehand makes the check for 0 below mean something.
        g_textScroll = 5;
        EXPECT_EQ(WrapText(c.text, c.width), static_cast<int>(std::string(c.text).size()) + c.width);
        L got(g_textLines.begin(), g_textLines.begin() + g_textLineCount);
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(g_textScroll, 0);
    }
    WrapTextNarrow("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbb");
    EXPECT_EQ(g_textLineCount, 2);
}

TEST(TextLines, NeverHoldMoreThanTheBufferTakes) {
    std::string text;
    // Each word fills its own line at width 5, so 800 lines are asked for and the cap must cut in.
    for (int i = 0; i < 800; ++i) text += "word ";
    WrapText(text, 5);
    EXPECT_EQ(g_textLineCount, kTextLineCapacity);
    WrapText(std::string(200, 'x'), 120);  // wider than a line: 80 characters a line
    EXPECT_EQ(g_textLineCount, 3);
    EXPECT_EQ(g_textLines[0].size(), 80u);
    WrapText("some text", 0);
    EXPECT_EQ(g_textLineCount, 0);
}

TEST(TextLines, TrimTrailingBlanksFromTheThirdCharacterOn) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ab   \n", "ab   "},  // blank from the third character on: only the line feed goes
        {"abc  ", "abc"},
        {"Title of it  \n", "Title of it"},
        {"a", "a"},
        {"\n", ""},
        {"x y", "x y"},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        TrimTrailingBlanks(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
}
