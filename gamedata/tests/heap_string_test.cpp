/*
 * Pins how CHeapString treats its text: a null pointer acts as empty text, a copy has its own
 * buffer, and line and word reads follow fixed rules. Input comes from an in-memory
 * platform::TextReader and output goes to a platform::TextWriter, so the tests need no files.
 */
#include "gamedata/heap_string.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(HeapString, NullTextsGiveEmptyNeverNull) {
    CHeapString a(nullptr);
    ASSERT_NE(a.c_str(), nullptr);
    EXPECT_STREQ(a.c_str(), "");
    CHeapString b("x");
    b = static_cast<const char*>(nullptr);
    EXPECT_STREQ(b.c_str(), "");
    CHeapString c("keep");
    c += static_cast<const char*>(nullptr);
    EXPECT_STREQ(c.c_str(), "keep");
    EXPECT_STREQ(ConcatTexts(nullptr, "r").c_str(), "r");
    EXPECT_STREQ(ConcatTexts("l", nullptr).c_str(), "l");
    EXPECT_STREQ(ConcatTexts(nullptr, nullptr).c_str(), "");
}

TEST(HeapString, CopiesNeverShareAndSelfAssignmentHolds) {
    CHeapString a("alpha");
    CHeapString b(a);
    EXPECT_NE(a.c_str(), b.c_str());
    a = a.c_str();  // assigning its own text
    EXPECT_STREQ(a.c_str(), "alpha");
    a = a;
    EXPECT_STREQ(a.c_str(), "alpha");
    // The source is the very buffer being extended, so its text has to survive until the append is
    // done.
    a += a;
    EXPECT_STREQ(a.c_str(), "alphaalpha");
    EXPECT_TRUE(CHeapString("x") + "y" == CHeapString("xy"));
    EXPECT_TRUE("x" + CHeapString("y") == "xy");
    EXPECT_FALSE(CHeapString("xy") != "xy");
}

TEST(HeapString, Blankness) {
    EXPECT_TRUE(CHeapString("").IsBlank());
    EXPECT_TRUE(CHeapString(" \t\n\v\f\r").IsBlank());
    EXPECT_FALSE(CHeapString("  a ").IsBlank());
}

TEST(HeapString, ReadLineKeepsTheLineRules) {
    std::string text = std::string(1500, 'q') + "\n\nlast";
    platform::TextReader in(text);
    CHeapString s("previous");
    // A line longer than 1023 characters comes in pieces: 1023 first, then the remaining 477
    // together with the line end, so that the next read finds the empty line.
    ASSERT_TRUE(s.ReadLine(in));
    EXPECT_EQ(s.Length(), 1023u);
    ASSERT_TRUE(s.ReadLine(in));
    EXPECT_EQ(s.Length(), 477u);
    ASSERT_TRUE(s.ReadLine(in));  // the empty line
    EXPECT_STREQ(s.c_str(), "");
    ASSERT_TRUE(s.ReadLine(in));
    EXPECT_STREQ(s.c_str(), "last");
    // At the end of the input the read fails and also clears the string, so "last" does not
    // linger.
    EXPECT_FALSE(s.ReadLine(in));
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_TRUE(in.fail());
}

TEST(HeapString, ReadWordAndWrite) {
    platform::TextReader in("  \n first second");
    CHeapString w;
    w.Read(in);
    EXPECT_STREQ(w.c_str(), "first");
    w.Read(in);
    EXPECT_STREQ(w.c_str(), "second");
    platform::TextWriter out;
    w.Write(out, '\n');
    w.Write(out);
    EXPECT_EQ(out.str(), "second\nsecond");
    platform::TextWriter built;
    // The embedded zero ends the text, so what is written after it is left out.
    built << "msg " << 5 << '\0' << "ignored";
    EXPECT_STREQ(CHeapString(built).c_str(), "msg 5");
}
