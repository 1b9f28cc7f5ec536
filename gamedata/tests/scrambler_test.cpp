/*
 * Scrambling shifts the printable characters 32 to 126 round a ring of 95 by a key made of the
 * text's length plus the byte sum of a key text. Unscrambling works out the same key from the
 * scrambled line, so the length must not change in between. Slot 1 takes its key text from shared
 * state set by SetScrambleKeyText, and tests that change it hold a KeyGuard to put it back; slots
 * 2 and 3 are exercised here with the length alone.
 */
#include "gamedata/scrambler.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/build_key.h"

namespace {

// Restores slot 1 after a test changes it.
struct KeyGuard {
    std::string saved = GetScrambleKeyText() ? GetScrambleKeyText() : "";
    // Null and empty are different states: null makes slot 1 refuse to decode, empty lets it
    // decode by length. The copy in saved cannot tell them apart.
    bool had = GetScrambleKeyText() != nullptr;
    ~KeyGuard() { SetScrambleKeyText(had ? saved.c_str() : nullptr); }
};

}  // namespace

TEST(Scrambler, NoKeyTextShiftsByLength) {
    EXPECT_EQ(ScrambleTextWithKey("abc", nullptr), "def");
    std::string line = "def";
    UnscrambleTextSlot2(line);
    EXPECT_EQ(line, "abc");
    line = "def";
    UnscrambleTextSlot3(line);
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(GetScrambleKeySlot2("abcd"), 4);
}

TEST(Scrambler, SlotOneRefusesToDecodeBeforeTheKeyTextIsSet) {
    KeyGuard guard;
    SetScrambleKeyText(nullptr);
    std::string line = ScrambleTextWithKey("P01005 3 6", kBuildKeyText);
    const std::string read = line;
    EXPECT_FALSE(UnscrambleText(line));
    EXPECT_EQ(line, read);
    char buffer[] = "def";
    EXPECT_FALSE(UnscrambleText(buffer));
    EXPECT_STREQ(buffer, "def");
    SetScrambleKeyText("");  // an empty key text is a key text: length only
    // Just the result is checked, because the line was scrambled with another key text.
    EXPECT_TRUE(UnscrambleText(line));
}

TEST(Scrambler, TheKeyOf95BecomesNinetySix) {
    // A shift of 95 is a full turn of the ring and would leave the text readable. With 96, 'A'
    // gives 65 + 96 = 161, less 95 is 66, 'B'.
    std::string line(95, 'A');
    EXPECT_EQ(GetScrambleKeySlot2(line), 96);
    std::string encoded = ScrambleTextWithKey(line, nullptr);
    EXPECT_EQ(encoded, std::string(95, 'B'));  // 'A' + 96 wraps to 'B'
    UnscrambleTextSlot2(encoded);
    EXPECT_EQ(encoded, line);
    EXPECT_EQ(GetScrambleKeySlot2(std::string(190, 'x')), 190);  // only exactly 95 is adjusted
}

TEST(Scrambler, RoundTripsEveryPrintableCharacterAtManyLengths) {
    KeyGuard guard;
    SetScrambleKeyText(kBuildKeyText);
    for (std::size_t len : {1u, 2u, 40u, 95u, 96u, 511u, 512u, 2000u}) {
        std::string plain;
        // 7 and 95 share no factor, so from length 95 upward every printable character occurs.
        for (std::size_t i = 0; i < len; ++i) plain.push_back(static_cast<char>(32 + (i * 7) % 95));
        std::string encoded = ScrambleText(plain);
        ASSERT_EQ(encoded.size(), plain.size());
        for (char c : encoded) {
            ASSERT_GE(c, 32);
            ASSERT_LE(c, 126);
        }
        std::string decoded = encoded;
        EXPECT_TRUE(UnscrambleText(decoded));
        EXPECT_EQ(decoded, plain) << len;
        char buffer[4096];
        encoded.copy(buffer, encoded.size());
        // std::string::copy writes no terminator, and the char buffer overload needs one to find
        // the length.
        buffer[encoded.size()] = '\0';
        EXPECT_TRUE(UnscrambleText(buffer));
        EXPECT_EQ(std::string(buffer), plain);
    }
}

TEST(Scrambler, ControlAndHighBytesPassAndDelIsABlank) {
    KeyGuard guard;
    SetScrambleKeyText("Key");
    std::string plain = "a\tb\n\xC4\x80\x7F";
    std::string encoded = ScrambleText(plain);
    EXPECT_EQ(encoded[1], '\t');
    EXPECT_EQ(encoded[3], '\n');
    EXPECT_EQ(encoded[4], '\xC4');
    EXPECT_EQ(encoded[5], '\x80');
    EXPECT_TRUE(UnscrambleText(encoded));
    // DEL is 127, one past the ring, so it lands on 127 - 95 = 32 and comes back as a blank.
    EXPECT_EQ(encoded, std::string("a\tb\n\xC4\x80 "));
    EXPECT_EQ(ScrambleText(""), "");
}

TEST(Scrambler, KeyTextAndLengthBothChangeTheShift) {
    KeyGuard guard;
    SetScrambleKeyText("Key");  // 'K'+'e'+'y' = 75+101+121
    EXPECT_EQ(GetScrambleKey("ab"), 2 + 297);
    // The keys are 1 + 297 and 2 + 297, so the same letter shifts differently.
    EXPECT_NE(ScrambleText("a")[0], ScrambleText("aa")[0]);
    EXPECT_NE(ScrambleText("abc"), ScrambleTextWithKey("abc", nullptr));
    SetScrambleKeyText("\xF0");  // a byte counts as signed: -16
    EXPECT_EQ(GetScrambleKey("abc"), 3 - 16);
    // A negative key shifts backwards: with -13, 'a' (97) becomes 'T' (84).
    std::string s = ScrambleText("abc");
    EXPECT_TRUE(UnscrambleText(s));
    EXPECT_EQ(s, "abc");
}
