/*
 * Checks how scenario headers are read, mostly from text in memory built with ScenarioText, and
 * how the unit count and the kind letter are turned into a size class, a file pattern and an
 * engine option. Most cases pass through Read, which starts with a fresh ScenarioInfo. The wrapped
 * description goes to the shared text line globals instead, so the tests that look at those also
 * check that one read leaves nothing for the next.
 */
#include "frontend/browser/scenario_header.h"

#include <gtest/gtest.h>

#include "frontend/browser/testing/scenario_fixture.h"
#include "frontend/common/text_lines.h"
#include "platform/testing/scoped_temp_dir.h"

using namespace frontend;
using frontend::testing::ScenarioText;
using frontend::testing::UnitLines;

namespace {

const ScenarioListChoice kScenarios{true, 'S'};

// Wrapping is off unless asked for, as it concerns only the shared line buffer; the description in
// the returned info is there either way.
ScenarioInfo Read(const ScenarioText& text, ScenarioListChoice choice = kScenarios, bool wrap = false) {
    ScenarioInfo info;
    ReadScenarioHeaderText(text.Text(), info, choice, wrap);
    return info;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(SizeClassOfUnitCount, BoundsOfEveryClass) {
    // Both sides of each limit are tried. A count of 0 or below gives class 10, the same as more
    // than 750 units.
    const struct {
        int count, sizeClass;
    } cases[] = {{1, 1},   {20, 1},  {21, 2},  {50, 2},  {51, 3},  {90, 3},  {91, 4},   {140, 4},
                 {141, 5}, {200, 5}, {201, 6}, {280, 6}, {281, 7}, {380, 7}, {381, 8},  {500, 8},
                 {501, 9}, {750, 9}, {751, 10}, {0, 10}, {-3, 10}, {1 << 30, 10}};
    for (const auto& c : cases) EXPECT_EQ(SizeClassOfUnitCount(c.count), c.sizeClass) << c.count;
}

TEST(ReadScenarioHeader, SideLengthAndSizeClassOfTheHeaderAndBody) {
    // The counts sit near class limits, so one record too many or too few changes the result. Tags
    // 15 and 16 count as units: 19 + 2 = 21 is class 2. A group of 2 after 48 units makes 50,
    // still class 2, while reading its two lines again as records would give 52 and class 3.
    // Adding the negative group count would turn 21 into 16, and taking the night line for a unit
    // would turn 20 into 21.
    const struct {
        const char* what;
        ScenarioText text;
        int side, length, sizeClass;
    } cases[] = {
        {"turn 0: the side of the turn line", {.turn = 0, .side = 1, .length = 180, .firstSide = 0, .body = UnitLines(20)}, 1, 180, 1},
        {"a battle under way: the first side's line", {.turn = 3, .side = 0, .firstSide = 1, .body = UnitLines(21)}, 1, 120, 2},
        {"751 units", {.body = UnitLines(751)}, 0, 120, 10},
        {"no units", {.body = {}}, 0, 120, 10},
        {"lists A and B count, other records do not",
         {.body = Concat(UnitLines(19), {"15 9002 98 2 2 5 100 7 0 0 3 3 3", "16 9004 101 2 2 3 100 7 0 0 3 3 3",
                                          "2 8 5 128", "5 14 4 30 1", "19 1501", "12 20 100 11"})},
         0, 120, 2},
        {"a group's units count, its lines are not read as records",
         {.body = Concat(Concat(UnitLines(48), {"7 0 6 40 100 2 0 0", "0 1009 26 2 2 6 100 8 0 0 3 3 3",
                                                 "0 1301 13 2 1 3 100 6 0 0 3 3 3"}),
                         {"19 1501"})},
         0, 120, 2},
        {"a negative group count skips nothing",
         {.body = Concat({"7 0 6 40 100 -5 0 0"}, UnitLines(21))}, 0, 120, 2},
        {"a group count beyond the file stops at its end",
         {.body = Concat(UnitLines(5), {"7 0 6 40 100 1000 0 0", "    1009 26 2 2 6 100 8 0 0 3 3 3"}),
          .bodyEnd = false},
         0, 120, 1},
        {"version 1: the body follows line 10", {.version = 1, .body = UnitLines(21)}, 0, 120, 2},
        {"version 10: the night line is no unit", {.version = 10, .body = UnitLines(20)}, 0, 120, 1},
        {"the count ends at -1", {.body = UnitLines(20), .losses = {"1001 3"}, .description = {"0 0 0", "0 0"}}, 0, 120, 1},
    };
    for (const auto& c : cases) {
        const ScenarioInfo info = Read(c.text);
        EXPECT_EQ(info.side, c.side) << c.what;
        EXPECT_EQ(info.length, c.length) << c.what;
        EXPECT_EQ(info.sizeClass, c.sizeClass) << c.what;
    }
}

TEST(ReadScenarioHeader, TrailerAfterTheLossesTableOfEveryVersion) {
    for (int version : {1, 7, 10}) {
        // Each version is tried with an empty and a filled losses table, since the author is found
        // only by reading past the table's end line.
        for (const std::vector<std::string>& losses :
             {std::vector<std::string>{}, std::vector<std::string>{"10001 1", "1001 2"}}) {
            // A bar in the title is read as a blank. Trailing blanks of a description line are
            // dropped and a single one is added, so the joined text has no runs of blanks.
            ScenarioText text{.version = version, .title = "Hedgerow|Hell", .body = UnitLines(3), .losses = losses,
                              .author = "Jane Doe", .date = "14 July 1944",
                              .description = {"The 120th Infantry   ", "must clear the hedgerows."}};
            const ScenarioInfo info = Read(text);
            SCOPED_TRACE(::testing::Message() << "version " << version << ", " << losses.size() << " losses");
            EXPECT_EQ(info.title, "Hedgerow Hell");
            EXPECT_EQ(info.author, "Jane Doe");
            EXPECT_EQ(info.date, "14 July 1944");
            EXPECT_EQ(info.description, "The 120th Infantry must clear the hedgerows. ");
            EXPECT_EQ(info.sizeClass, 1);
        }
    }
}

TEST(ReadScenarioHeader, TextsAreCutToTheirFields) {
    ScenarioText text{.title = std::string(50, 't'), .body = UnitLines(1), .author = std::string(300, 'a'),
                      .date = "22 June 1941, early morning"};
    // A first line that leaves room for one more line of 100 and no blank.
    text.description = {std::string(9899, 'x'), std::string(100, 'y'), "z"};
    ScenarioInfo info = Read(text);
    EXPECT_EQ(info.title, std::string(37, 't'));
    EXPECT_EQ(info.author, std::string(254, 'a'));
    // The cut falls after 19 characters, so no blank is left at the end.
    EXPECT_EQ(info.date, "22 June 1941, early");
    // The first line and its blank take 9900 characters, and the next 100 fill the limit of 10000
    // exactly. No blank fits after them, and "z" is left out.
    EXPECT_EQ(info.description, std::string(9899, 'x') + " " + std::string(100, 'y'));

    // The line that would pass the limit ends the description.
    text.description = {std::string(5000, 'x'), std::string(5000, 'y'), "z"};
    info = Read(text);
    // 5001 characters are used, and 5000 more would make 10001. The line is dropped whole rather
    // than cut, and "z" is not taken either, although it would fit.
    EXPECT_EQ(info.description, std::string(5000, 'x') + " ");
}

TEST(ReadScenarioHeader, TheWrappedDescriptionStaysWithinTheLineBuffer) {
    // Words of 17 characters: one word a line of 34.
    std::string words;
    while (words.size() < 9900) words += std::string(17, 'w') + " ";
    ScenarioText text{.body = UnitLines(1), .description = {words}};
    Read(text, kScenarios, true);
    // The loop makes 550 words, and two of them with a blank need 35 characters, so each takes a
    // line of its own. The count has to stop at the capacity instead of running past the buffer.
    EXPECT_EQ(g_textLineCount, kTextLineCapacity);
    EXPECT_EQ(g_textLines[0], std::string(17, 'w'));
    EXPECT_EQ(g_textScroll, 0);

    // The next file without a description leaves no lines of this one.
    text.trailer = false;
    // Without a trailer there is no description to wrap, yet the line count must still be reset,
    // or the previous file's text would stay on show.
    Read(text, kScenarios, true);
    EXPECT_EQ(g_textLineCount, 0);
}

TEST(ReadScenarioHeader, MissingTrailerLinesLeaveTheirFieldsEmpty) {
    ScenarioText text{.body = UnitLines(25), .trailer = false};
    ScenarioInfo info = Read(text);
    EXPECT_EQ(info.sizeClass, 2);
    EXPECT_EQ(info.author, "");
    text.bodyEnd = false;
    // With no "-1" the end of the text ends the count, and the 25 units still give class 2.
    info = Read(text);
    EXPECT_EQ(info.sizeClass, 2);
    EXPECT_EQ(info.author, "");
    // Author without date: the author stays, no description.
    info = Read({.body = UnitLines(2), .date = "", .description = {}});
    EXPECT_EQ(info.author, "Demo Designer");
    EXPECT_EQ(info.description, "");
}

TEST(ReadScenarioHeader, SavedBattlesOfEveryKindSkipTheirLinesAndHaveNoTrailer) {
    const struct {
        char kind;
        int frontLines;
    } kinds[] = {{'S', 0}, {'M', 1}, {'E', 4}, {'H', 4}, {'C', 0}};
    for (const auto& k : kinds) {
        ScenarioText text{.version = 10, .title = "Saved", .turn = 4, .side = 0, .length = 240, .firstSide = 1,
                          .body = UnitLines(30)};
        // The lines before the header differ from the title, so skipping one too few or too many
        // shows up in the fields below.
        for (int i = 0; i < k.frontLines; ++i) text.front.push_back("player" + std::to_string(i));
        const ScenarioInfo info = Read(text, {false, k.kind});
        EXPECT_EQ(info.title, "Saved") << k.kind;
        // Turn 4 means the battle is under way, so the side is the 1 of the first side's line and
        // not the 0 of the turn line.
        EXPECT_EQ(std::tie(info.side, info.length, info.sizeClass), std::make_tuple(1, 240, 2)) << k.kind;
        // The text does contain an author and a date, as the fixture writes its trailer by
        // default; for a saved battle they must not be taken over.
        EXPECT_EQ(info.author + info.date + info.description, "") << k.kind;
    }
}

TEST(ReadScenarioHeader, MalformedAndMissingFiles) {
    // Nothing that scans stays 0; nothing is read past the end.
    ScenarioInfo info;
    // The inputs are an empty text, a single letter, words where numbers belong, and a number too
    // large for 32 bits after a run of empty lines.
    for (const char* bytes : {"", "x", "7\ntitle\nturn side\n", "\n\n\n\n\n\n\n\n\n\n\n\n7 1 1 1 1 2147483647999\n"}) {
        ReadScenarioHeaderText(bytes, info, kScenarios, false);
        EXPECT_EQ(std::tie(info.side, info.length), std::make_tuple(0, 0)) << bytes;
    }
    // CRLF lines read as LF lines.
    std::string crlf;
    // Each line feed becomes a carriage return and line feed. The author and date compared below
    // would show a carriage return left at their ends.
    for (char c : ScenarioText{.side = 1, .body = UnitLines(21)}.Text()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ReadScenarioHeaderText(crlf, info, kScenarios, false);
    EXPECT_EQ(std::tie(info.side, info.sizeClass, info.author, info.date),
              std::make_tuple(1, 2, std::string("Demo Designer"), std::string("22 Jun 41")));

    platform::testing::ScopedTempDir game(true);
    // Values left from an earlier file; a failed read must clear them along with returning false,
    // so that no old facts stay on show.
    g_textLineCount = 3;
    info.length = 5;
    EXPECT_FALSE(ReadScenarioHeader("Gone.SCN", info, kScenarios));
    EXPECT_EQ(info.length, 0);
    EXPECT_EQ(g_textLineCount, 0);
    game.Write("there.scn", ScenarioText{.length = 60, .body = UnitLines(2)}.Text());
    // The file is written in small letters and asked for in capitals, so the lookup ignores case.
    EXPECT_TRUE(ReadScenarioHeader("THERE.SCN", info, kScenarios));
    EXPECT_EQ(info.length, 60);
}

// A letter that is no kind, such as X, gives no pattern, no extra lines and an empty option. The
// options end in a blank, which does not appear in the argument list that the launcher receives.
TEST(KindTables, PatternsLinesAndOptions) {
    const struct {
        char kind;
        const char* pattern;
        int lines;
        const char* option;
    } cases[] = {{'S', "*.BTL", 0, ""},  {'M', "*.BTX", 1, "-h "}, {'E', "*.BTE", 4, "-e "},
                 {'H', "*.BTT", 4, "-t "}, {'C', nullptr, 0, "-c "}, {'X', nullptr, 0, ""}};
    for (const auto& c : cases) {
        // EXPECT_STREQ accepts null pointers and treats two of them as equal, so the kinds without
        // a pattern need no separate check.
        EXPECT_STREQ(BattlePatternForKind(c.kind), c.pattern) << c.kind;
        EXPECT_EQ(ExtraLinesForKind(c.kind), c.lines) << c.kind;
        EXPECT_STREQ(EngineOptionForKind(c.kind), c.option) << c.kind;
    }
}
