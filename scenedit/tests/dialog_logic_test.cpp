/*
 * Pins down the calculations behind the editor's dialogs without opening one: number fields, turn
 * and time conversion, header limits, description text, list lines, the off-board picture and the
 * pontoon buttons. Most tests push a table of rows through one function, and the trace or message
 * names the row that failed. The list-line test also needs platoon types and an organization,
 * which Forces builds from literals in memory.
 */
#include "scenedit/dialog_logic.h"

#include <gtest/gtest.h>

#include <climits>

#include "gamedata/heap_string.h"
#include "gamedata/nations.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"

TEST(DialogNumbers, EditTextsParseAsDecimalOrKeepTheValue) {
    const struct {
        const char* text;
        bool parsed;
        int32_t value;  // after, starting from 77
    } cases[] = {
        {"12", true, 12},           {"  -5", true, -5},     {"+8x", true, 8},
        {"", false, 77},            {"abc", false, 77},     {"-", false, 77},
        {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"2147483648", false, 77},  {"99999999999999", false, 77}, {"0012", true, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each row. No successful row yields 77, so a refused text that still wrote
        // something would show up here.
        int32_t v = 77;
        EXPECT_EQ(ParseEditNumber(c.text, v), c.parsed);
        EXPECT_EQ(v, c.value);
    }
    int32_t v = 0;
    // Cut to nine characters the text is 123456789, which fits int32_t. Uncut it would be out of
    // range and refused, like the 2147483648 row above.
    EXPECT_TRUE(ParseEditNumber("1234567890123", v, 9));  // only nine characters are read
    EXPECT_EQ(v, 123456789);

    int32_t a = 1, b = 2;
    EXPECT_TRUE(ParseEditPair(" 4 7", a, b));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(ParseEditPair("9", a, b));  // both or neither
    EXPECT_EQ(a, 4);
    // The second number is readable here, yet b keeps its 7 because the first one is not.
    EXPECT_FALSE(ParseEditPair("x 3", a, b));
    EXPECT_EQ(b, 7);
}

TEST(DialogNumbers, TurnsAndTimesNeverOverflowNorDivideByZero) {
    // Turn 1 starts at time 0, so the time is (turn - 1) x minutes: turn 3 of 10 minutes gives 20
    // and turn 0 gives -10. A turn length of 0 counts as 1, hence turn 4 at time 3. Results
    // outside int32_t stop at its limits.
    const struct {
        int32_t turn, minutes, time;
    } toTime[] = {{1, 10, 0}, {3, 10, 20}, {0, 10, -10}, {4, 0, 3}, {INT_MAX, 60, INT_MAX}, {INT_MIN, 60, INT_MIN}};
    for (const auto& c : toTime) EXPECT_EQ(TurnToTime(c.turn, c.minutes), c.time) << c.turn << " " << c.minutes;
    // The way back is time / minutes + 1 with the fraction dropped: 19 / 10 + 1 = 2. The last row
    // would step past INT_MAX by that + 1 and has to stay on it.
    const struct {
        int32_t time, minutes, turn;
    } toTurn[] = {{0, 10, 1}, {19, 10, 2}, {20, 10, 3}, {-10, 10, 0}, {5, 0, 6}, {INT_MAX, 1, INT_MAX}};
    for (const auto& c : toTurn) EXPECT_EQ(TimeToTurn(c.time, c.minutes), c.turn) << c.time << " " << c.minutes;
    // A plain product with no turn subtracted: 6 turns of length 0, counted as 1, are 6 minutes.
    EXPECT_EQ(TurnsToMinutes(INT_MAX, 10), INT_MAX);
    EXPECT_EQ(TurnsToMinutes(6, 0), 6);
}

TEST(HeaderValues, LimitsAppliedInOrder) {
    // Ammo and ai get one value below and one above their range of 0 to 100. Smoke pairs a
    // negative value with a 7 that must pass unchanged.
    HeaderValues v;
    v.title = std::string(50, 'T');
    v.visibility = -3;
    v.length = 0;
    v.ammo[0] = 150;
    v.ammo[1] = -1;
    v.smoke[0] = -2;
    v.smoke[1] = 7;
    v.ai[0] = -5;
    v.ai[1] = 101;
    v.victoryLevels[0] = -999;
    v.starshells[0] = -4;
    ClampHeaderValues(v);
    EXPECT_EQ(v.title, std::string(37, 'T'));
    EXPECT_EQ(v.visibility, 0);
    // The lower limit of the length is 1, while a visibility of 0 is allowed.
    EXPECT_EQ(v.length, 1);
    EXPECT_EQ(v.ammo[0], 100);
    EXPECT_EQ(v.ammo[1], 0);
    EXPECT_EQ(v.smoke[0], 0);
    EXPECT_EQ(v.smoke[1], 7);
    EXPECT_EQ(v.ai[0], 0);
    EXPECT_EQ(v.ai[1], 100);
    EXPECT_EQ(v.victoryLevels[0], -999);  // taken as typed
    EXPECT_EQ(v.starshells[0], -4);
}

TEST(DescriptionWrap, LinesBreakAtTheFirstBlankSixtyCharactersOn) {
    const std::string s59(59, 'a'), s60(60, 'b'), s70(70, 'c');
    // A line ends at the first blank whose position in that line is 60 or more, so lines can run
    // longer than 60. In "ab " + s59 the blank at position 2 is kept and the one at 62 breaks,
    // which leaves a first line of 62 characters. The breaking blank itself is dropped.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"59 without blanks", s59, {s59}},
        {"blank before 60 is kept", "ab " + s59 + " next", {"ab " + s59, "next"}},
        {"blank at 60 breaks", s60 + " two", {s60, "two"}},
        {"blank at 59 does not", s59 + " xy", {s59 + " xy"}},
        {"long word runs on", s70 + " z", {s70, "z"}},
        {"trailing blank gives no empty line", s60 + " ", {s60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrapDescription(c.text), c.lines);
    }
    // Typed or pasted breaks become blanks, CRLF one blank.
    EXPECT_EQ(FlattenLineBreaks("one\r\ntwo\nthree\rfour"), "one two three four");

    CLinkedList<CHeapString> lines;
    lines.Append(CHeapString("One"));
    lines.Append(CHeapString(""));
    lines.Append(CHeapString("Two"));
    // One blank goes between neighbouring lines, so the empty middle line leaves two in a row.
    EXPECT_EQ(JoinDescription(lines), "One  Two");
}

namespace {

// A catalogue and an organization of both sides for the list lines.
struct Forces {
    // Fills the catalogue first and then reads the tree from text. FindByNumber(1) gives I.
    // Battalion and FindByNumber(2) gives Major Keller.
    Forces() {
        const struct {
            uint32_t ref;
            const char* name;
            int cost;
        } types[] = {{1001, "Schuetzen", 2}, {1404, "Leader", 0}, {1, "Strelki", 3}, {9501, "Spitfire", 0}};
        for (const auto& t : types) {
            auto* type = new CPlatoonType;
            type->reference = t.ref;
            type->name = t.name;
            type->cost = t.cost;
            catalogue.Append(type);
        }
        platform::TextReader in{std::string_view("1\n10\n6 43\nB0100101 1 7 I. Battalion\n    P01404 2 7 Major Keller\n"
                                                 "    End\nC3 3 6 Russian Company\n    End\n")};
        tree.Read(in);
    }
    // Unit records built on this pointer refer to the type itself, so the Forces object has to
    // outlive them.
    const CPlatoonType* Type(uint32_t ref) const { return catalogue.FindTypeById(ref); }
    CPlatoonTypeTable catalogue;
    COrgTree tree;
};

}  // namespace

TEST(DialogLines, ScheduleReleaseObjectiveOffBoardAndAirplaneLines) {
    Forces f;
    ReinforcementGroup g(4, 7);
    g.time = 20;
    g.probability = 50;
    g.flags = kGroupParatroopDrop;
    g.units.Append(UnitRecord(f.Type(1), nullptr));
    g.units.Append(UnitRecord(f.Type(1), nullptr));
    // Time 20 at 10 minutes a turn is turn 3. Only the first unit is named; the dots stand for the
    // second.
    EXPECT_EQ(ScheduleLine(g, 10), "3 (50%) (Para) at 4, 7 Allied Strelki, ...");
    g.flags = kGroupParatroopDrop | kGroupGliderLanding;
    g.units.Remove(g.units.Last());
    EXPECT_EQ(ScheduleLine(g, 10), "3 (50%) (Para, Glider) at 4, 7 Allied Strelki");
    g.flags = kGroupGliderLanding;
    g.units.Clear();
    // A turn length of 0 counts as 1, which makes time 20 turn 21. A group without units has no
    // type to name and reads Unknown.
    EXPECT_EQ(ScheduleLine(g, 0), "21 (50%) (Glider) at 4, 7 Unknown");

    ReleaseRecord r;
    r.Set(20, 100, f.tree.FindByNumber(1));
    // The star marks a release whose turn lies before the given one: 3 < 4 has it, 3 against 3
    // does not.
    EXPECT_EQ(ReleaseLine(r, 10, 4), "* 3 (100%) Axis I. Battalion");
    EXPECT_EQ(ReleaseLine(r, 10, 3), "3 (100%) Axis I. Battalion");  // the turn, not the minutes, is compared

    // A negative value v prints as -v - 1 followed by X, so -11 shows 10 X and -1 shows 0 X.
    // Coordinates are padded to two places and values to three; 100 and 1000 take the room they
    // need instead of being cut.
    const struct {
        int nation, c, r, value;
        const char* line;
    } objectives[] = {
        {1, 3, 4, 10, "German\t( 3,  4) \tvalue =  10"},
        {0, 12, 10, -11, "Russian\t(12, 10) \tvalue =  10 X"},
        {0, 0, 0, -1, "Russian\t( 0,  0) \tvalue =   0 X"},
        {-1, 100, 2, 1000, "Unknown\t(100,  2) \tvalue = 1000"},
    };
    for (const auto& o : objectives) EXPECT_EQ(ObjectiveLine(o.nation, o.c, o.r, o.value), o.line);

    OffBoardArtilleryEntry e;
    e.unit = UnitRecord(f.Type(1404), f.tree.FindByNumber(2));  // a leader shows his node's name
    e.column = 3;
    e.row = -1;
    EXPECT_EQ(OffBoardLine(e), "Major Keller at 3, -1");
    EXPECT_EQ(AirplaneItem(*f.Type(9501)), "British Spitfire");
}

TEST(OffBoardPicture, SizeAndClickToHex) {
    // A border of 60 pixels on each side is taken off first. An area of 360 x 200 leaves 240 x 80;
    // the width becomes 16 x 80 / 12 = 106, and centring it gives x0 = 60 + (240 - 106) / 2 = 127.
    const struct {
        int aw, ah, cols, rows;
        OffBoardPicture expected;
    } sizes[] = {
        {360, 300, 16, 12, {60, 60, 240, 180}},    // width bound
        {360, 200, 16, 12, {127, 60, 106, 80}},    // height bound: 80 high, 16 x 80 / 12 wide
        {120, 300, 16, 12, {0, 0, 0, 0}},          // no room: empty, never divides
        {360, 300, 0, 12, {0, 0, 0, 0}},
        {360, 100, 16, 12, {0, 0, 0, 0}},
    };
    for (const auto& c : sizes) {
        const OffBoardPicture p = ComputeOffBoardPicture(c.aw, c.ah, c.cols, c.rows);
        EXPECT_EQ(p.x0, c.expected.x0) << c.aw << "x" << c.ah;
        EXPECT_EQ(p.y0, c.expected.y0);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
    const OffBoardPicture p = ComputeOffBoardPicture(360, 300, 16, 12);
    // A hex is 240 / 16 = 15 pixels wide and 180 / 12 = 15 high. Clicks outside the picture give
    // hexes off the map, with the division cut towards zero: x = 40 is -20 / 15 = -1, but x = 59
    // is still column 0.
    const struct {
        int x, y;
        HexPos hex;
    } clicks[] = {
        {60, 60, {0, 0}}, {299, 239, {15, 11}}, {300, 100, {16, 2}}, {40, 100, {-1, 2}}, {59, 100, {0, 2}},
        {10, 10, {-3, -3}}, {350, 290, {19, 15}},
    };
    for (const auto& c : clicks) EXPECT_EQ(PictureHexAt(p, c.x, c.y, 16, 12), c.hex) << c.x << "," << c.y;
    // An empty picture has no width or height to divide by, so the answer is fixed.
    EXPECT_EQ(PictureHexAt(OffBoardPicture{}, 5, 5, 16, 12), (HexPos{-1, -1}));

    int x = 0, y = 0;
    OffBoardSquareAt(p, 360, 300, 4, 6, 16, 12, x, y);
    EXPECT_EQ(x, 60 + 60);
    EXPECT_EQ(y, 60 + 90);
    // The limit at the bottom is 294, six pixels short of the area's height of 300.
    OffBoardSquareAt(p, 360, 300, -100, 200, 16, 12, x, y);  // kept inside the area
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 294);
}

TEST(PontoonButtons, EachAxisIsOneButton) {
    // Directions are single bits, and a bit and the one three places higher are opposite ends of
    // an axis: 1 and 8 share button 1. Going back yields the lower bit, so 8 returns as 1. The
    // value 3 has two bits set and matches no button; -1 converts back to 64, as button 0 does.
    const struct {
        int direction, button, back;
    } cases[] = {{1, 1, 1}, {8, 1, 1}, {2, 2, 2}, {16, 2, 2}, {4, 3, 4}, {32, 3, 4}, {64, 0, 64}, {3, -1, 64}};
    for (const auto& c : cases) {
        EXPECT_EQ(PontoonButtonOf(HexDirection(c.direction)), c.button) << c.direction;
        EXPECT_EQ(PontoonDirectionOf(c.button).Value(), c.back) << c.direction;
    }
}
