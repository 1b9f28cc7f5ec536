/*
 * Fixes the stream-like behaviour of TextReader on in-memory text, plus the number formats of
 * TextWriter. The tables give each row a fresh reader, so no failure carries over to the next row.
 * The other reader tests make several reads on one reader, because the position and flags left by
 * one read decide what the next one does.
 */
#include "platform/core/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text_writer.h"

using platform::TextReader;

TEST(TextReader, CrBeforeLfIsDroppedButLoneCrStays) {
    // After the CRs are dropped the text is "ab", "cd\re" and an empty line, each ended by LF. The
    // empty line succeeds because its delimiter was extracted; the fourth read finds nothing at
    // all.
    TextReader in("ab\r\ncd\re\r\n\r\n");
    std::string line;
    ASSERT_TRUE(in.getline(line));
    EXPECT_EQ(line, "ab");
    ASSERT_TRUE(in.getline(line));
    EXPECT_EQ(line, "cd\re");
    ASSERT_TRUE(in.getline(line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(in.getline(line));
    EXPECT_TRUE(in.fail());
}

struct SignedCase {
    const char* text;
    bool ok;
    int32_t value;
};

TEST(TextReader, SignedExtractionTable) {
    const SignedCase cases[] = {
        {"42", true, 42},
        {"  \n\t-17 ", true, -17},
        {"007", true, 7},          // never octal
        {"+5", true, 5},
        {"0x10", true, 0},         // reads the 0, stops at x
        {"4294967295", true, -1},  // wraps at 32 bits
        {"4294967296", true, 0},
        {"2147483648", true, INT32_MIN},
        {"abc", false, 99},
        {"-", false, 99},
        {"", false, 99},
    };
    for (const SignedCase& c : cases) {
        TextReader in(c.text);
        // No successful row expects 99, so a stray store on failure would show.
        int32_t v = 99;
        in >> v;
        EXPECT_EQ(!in.fail(), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;  // a failed extraction leaves the value
    }
}

TEST(TextReader, UnsignedExtractionWrapsNegativeNumbers) {
    // Negation is modulo 2^32: "-2" gives 4294967296 - 2 = 4294967294. "4294967297" is 2^32 + 1
    // and keeps 1.
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {{"-1", 4294967295u}, {"-2", 4294967294u}, {"0004294967295", 4294967295u}, {"4294967297", 1u}};
    for (const auto& c : cases) {
        TextReader in(c.text);
        uint32_t v = 0;
        in >> v;
        EXPECT_FALSE(in.fail()) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(TextReader, SixtyFourBitExtractionReachesBothEnds) {
    const struct {
        const char* text;
        // The magnitude of INT64_MIN is 2^63, one more than INT64_MAX can hold.
        int64_t value;
    } cases[] = {{"-9223372036854775808", INT64_MIN}, {"9223372036854775807", INT64_MAX}, {"-12", -12}};
    for (const auto& c : cases) {
        TextReader in(c.text);
        int64_t v = 0;
        in >> v;
        EXPECT_FALSE(in.fail()) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(TextReader, FailureIsStickyUntilCleared) {
    // The failed number read does not consume the x, which is why the word read after clear()
    // still finds it.
    TextReader in("x 5");
    int32_t v = 0;
    in >> v;
    ASSERT_TRUE(in.fail());
    in >> v;
    EXPECT_EQ(v, 0);
    std::string line;
    EXPECT_FALSE(in.getline(line));
    in.clear();
    std::string word;
    in >> word >> v;
    EXPECT_EQ(word, "x");
    EXPECT_EQ(v, 5);
}

TEST(TextReader, EofAfterLastNumberIsNotAFailure) {
    TextReader in("1 2");
    int32_t a = 0, b = 0, c = 0;
    in >> a >> b;
    EXPECT_FALSE(in.fail());
    // The digit scan of "2" ran into the end of the data. That sets eof alone; only the next read,
    // with nothing left, fails.
    EXPECT_TRUE(in.eof());
    in >> c;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(a + b, 3);
}

TEST(TextReader, LineLimitLeavesTheRestForTheNextRead) {
    // 1500 characters split into 1023 and 477, and the b at index 1023 must be the first character
    // of the second part.
    std::string longLine(1500, 'a');
    longLine[1023] = 'b';
    TextReader in(longLine + "\nnext\n");
    std::string line;
    ASSERT_TRUE(in.getline(line, '\n', 1023));
    EXPECT_EQ(line.size(), 1023u);
    ASSERT_TRUE(in.getline(line, '\n', 1023));
    EXPECT_EQ(line.size(), 477u);
    EXPECT_EQ(line[0], 'b');
    ASSERT_TRUE(in.getline(line, '\n', 1023));
    EXPECT_EQ(line, "next");
}

TEST(TextReader, LineOfExactlyTheLimitTakesItsDelimiter) {
    TextReader in(std::string(1023, 'z') + "\nafter");
    std::string line;
    ASSERT_TRUE(in.getline(line, '\n', 1023));
    EXPECT_EQ(line.size(), 1023u);
    // Had the first read left the newline behind, this one would return an empty line instead of
    // "after".
    ASSERT_TRUE(in.getline(line, '\n', 1023));
    EXPECT_EQ(line, "after");
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
}

TEST(TextReader, WordsCharsAndDoubles) {
    // ".5" and "7." check that digits on one side of the point are enough.
    TextReader in("  alpha\n\tbeta  x 2.5e1 -0.25 .5 7.");
    std::string w1, w2;
    char c = 0;
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    in >> w1 >> w2 >> c >> d1 >> d2 >> d3 >> d4;
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(w1, "alpha");
    EXPECT_EQ(w2, "beta");
    EXPECT_EQ(c, 'x');
    EXPECT_DOUBLE_EQ(d1, 25.0);
    EXPECT_DOUBLE_EQ(d2, -0.25);
    EXPECT_DOUBLE_EQ(d3, 0.5);
    EXPECT_DOUBLE_EQ(d4, 7.0);
}

TEST(TextWriter, NumbersUseTheClassicLocale) {
    platform::TextWriter out;
    // 1234567.0 has seven significant digits and is rounded to six, which switches it to exponent
    // form.
    out << 12 << ' ' << -3 << ' ' << 4294967295u << ' ' << 2.5 << ' ' << 0.1 << ' ' << 1234567.0 << ' ' << 100.0;
    // "%5.2f" pads 3.14 to five columns, so two blanks precede it in the result.
    out.Printf(" %5.2f|%03d", 3.14159, 7);
    EXPECT_EQ(out.str(), "12 -3 4294967295 2.5 0.1 1.23457e+06 100  3.14|007");
}
