/*
 * Checks that the two conversions undo each other and handle characters or bytes without a
 * counterpart.
 */
#include "platform/core/codepage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Codepage, RoundTripsEveryByte) {
    std::string all;
    // Includes the five unassigned bytes, which come back only because both directions treat them
    // as controls.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, KnownCharactersAndFallbacks) {
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");        // euro sign
    EXPECT_EQ(Cp1252ToUtf8("M\xFC" "ller"), "M\xC3\xBCller");
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x94"), "\x97");         // em dash
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");            // no Windows-1252 form
    EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a\xFF" "b");       // invalid UTF-8 kept as bytes
}
