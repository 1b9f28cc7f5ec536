// The scenario file: hand-written goldens of versions 1, 7 and 10, the
// reader's rules, and cut and garbled files.
#include <gtest/gtest.h>

#include "gamedata/scenario.h"
#include "gamedata/testing/test_support.h"

namespace {

using gamedata_testing::Scrambled;

// One catalogue entry for the given reference. The line break is added outside Scrambled, so that
// entries joined together still stand on lines of their own.
std::string CatalogueLine(int reference, uint32_t capabilities) {
    return Scrambled("P" + std::to_string(reference) + " 8 0 0 40 30 100 4 0 0 1 0 0 0 0 0 1 1 T 6 3 " +
                     std::to_string(capabilities) + " 0 0 0 39 1 45 12 0 0 0 Type") +
           "\n";
}

// The map has 4 columns and 3 rows, so column 4 is the first one off the map. The cases for bad
// positions build on that.
const char kMap[] =
    "3\n4 3\n0 25 -1 -1 0 -1\n f  \nw  v\n  f \n0000\n0000\n0000\n"
    "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";

// The nodes are numbered 1 to 6: the battalion 1 with its platoons 2 to 5, and the separate
// platoon 6. The records name their units by these numbers, so 99 is a node that does not exist.
const char kOrg[] =
    "1\n8\n6 44\n"
    "B100101 1 7 Bn\n"
    "    P1007 2 7 Trucks\n"
    "    P1001 3 6 First\n"
    "    P1001 4 6 Second\n"
    "    P1001 5 7 Third\n"
    "    End\n"
    "P10001 6 6 Allied\n";

// As the battle generator writes them: plain names, no extras, no spotting turn.
const char kVersion1[] =
    "1\n"
    "Generated|Battle\n"
    "2 1 0 120\n"
    "1 0 0 2 15\n"
    "0 1 2 3 80 70\n"
    "1\n"
    "-10 -5 5 10 4\n"
    "60 70 3 128\n"
    "g.map\n"
    "g.org\n"
    "0 1 1 1007 2 2 1 10 100 7 0 0\n"
    "0 1 1 1001 3 2 2 8 90 6 0 16\n"
    "0 3 2 1001 4 16 16 8 100 6 0 1\n"
    "4 3 2 0 2\n"
    "4 0 0 1 1\n"
    "5 2 2 10 1\n"
    "7 0 1 30 100 1\n"
    "    10001 -1 2 2 8 100 6 0 0\n"
    "-1\n"
    "1001 2\n"
    "0 -1\n"
    "1\n";

// What the old file gains when it is written back. The bar in the title becomes a blank, the file
// names are scrambled and followed by a blank, and two rows of nine values and the line for the
// night appear. Units get 3 3 3 at the end, and spotting records get turn 1. The records are also
// sorted by hex, so the spotting record of 0,0 moves to the front.
std::string Version1Written() {
    return "10\n"
           "Generated Battle\n"
           "2 1 0 120\n"
           "1 0 0 2 15\n"
           "0 1 2 3 80 70\n"
           "1\n"
           "-10 -5 5 10 4\n"
           "60 70 3 128\n" +
           Scrambled("g.map") + " \n" + Scrambled("g.org") + " \n" +
           " 3 3 3 3 3 3 3 3 3\n"
           " 3 3 3 3 3 3 3 3 3\n"
           "0 0 0\n"
           "4 0 0 1 1 1\n"
           "0 1 1 1007 2 2 1 10 100 7 0 0 3 3 3\n"
           "0 1 1 1001 3 2 2 8 90 6 0 16 3 3 3\n"
           "5 2 2 10 1\n"
           "0 3 2 1001 4 16 16 8 100 6 0 1 3 3 3\n"
           "4 3 2 0 2 1\n"
           "7 0 1 30 100 1 0 0\n"
           "    10001 -1 2 2 8 100 6 0 0 3 3 3\n"
           "-1\n"
           "1001 2\n"
           "0 -1\n"
           "1\n";
}

// Every record kind, in an order of its own.
const char kVersion7[] =
    "7\n"
    "Seven\n"
    "1 0 1 90\n"
    "0 1 1 0 10\n"
    "0 0 1 1 80 80\n"
    "0\n"
    "0 0 0 0 2\n"
    "50 50 0 0\n"
    "g.map\n"
    "g.org\n"
    " 1 2 3 4 5 6 7 8 9\n"
    " 9 8 7 6 5 4 3 2 1\n"
    "0 2 1 1001 5 4 4 8 100 7 0 512 1 2 3\n"
    "1 2 1 12\n"
    "2 2 1 130\n"
    "9 2 1 0\n"
    "11 2 1 4 6\n"
    "6 -1 2 1001 3 1 1 8 100 6 0 0 4 5 6\n"
    "7 3 0 45 50 2 2 1\n"
    "    1007 2 1 1 10 100 7 0 0 3 3 3\n"
    "    1001 3 1 1 8 100 6 0 16 3 3 3\n"
    "12 10 90 1\n"
    "15 1001 -1 1 1 8 100 6 0 0 3 3 3\n"
    "16 10001 6 1 1 8 100 6 0 0 3 3 3\n"
    "14 5 2 1 3 0 1\n"
    "17 1 1 )\n"
    "18 0 2 3 0\n"
    "19 1501\n"
    "20 3 1 0\n"
    "21 3 1 1\n"
    "13 0 0 5\n"
    "10 0 1 1 0\n"
    "8 1 0 -3\n"
    "-1\n"
    "0 -1\n"
    "4\n";

// The records of the hexes come first, by column and then by row, and within a hex in a fixed
// order of kinds: 21 stands before 20 here although the file had them the other way round. Records
// kept in lists follow in the order they were read, and so does 17, even though it names a hex.
// The defaults are what version 7 leads to; other values turn the same text into further version
// 10 files.
std::string Version7Written(const char* night = "0 0 0", const char* losses = "") {
    return std::string("10\n"
                       "Seven\n"
                       "1 0 1 90\n"
                       "0 1 1 0 10\n"
                       "0 0 1 1 80 80\n"
                       "0\n"
                       "0 0 0 0 2\n"
                       "50 50 0 0\n") +
           Scrambled("g.map") + " \n" + Scrambled("g.org") + " \n" +
           " 1 2 3 4 5 6 7 8 9\n"
           " 9 8 7 6 5 4 3 2 1\n" +
           night + "\n" +
           "13 0 0 5\n"
           "10 0 1 1 0\n"
           "8 1 0 -3\n"
           "0 2 1 1001 5 4 4 8 100 7 0 512 1 2 3\n"
           "1 2 1 12\n"
           "2 2 1 130\n"
           "9 2 1 0\n"
           "11 2 1 4 6\n"
           "21 3 1 1\n"
           "20 3 1 0\n"
           "6 -1 2 1001 3 1 1 8 100 6 0 0 4 5 6\n"
           "7 3 0 45 50 2 2 1\n"
           "    1007 2 1 1 10 100 7 0 0 3 3 3\n"
           "    1001 3 1 1 8 100 6 0 16 3 3 3\n"
           "12 10 90 1\n"
           "15 1001 -1 1 1 8 100 6 0 0 3 3 3\n"
           "16 10001 6 1 1 8 100 6 0 0 3 3 3\n"
           "14 5 2 1 3 0 1\n"
           "17 1 1 )\n"
           "18 0 2 3 0\n"
           "19 1501\n"
           "-1\n" +
           losses +
           "0 -1\n"
           "4\n";
}

// Scenario files read in a folder holding their map, organization and catalogue.
class ScenarioFileTest : public gamedata_testing::GameFolderTest {
protected:
    // Reading a scenario also loads the files it names, so they must be in the folder before the
    // first Read. The order of the catalogue matters as well: the tests find the losses by
    // position, with 1001 at 0, 1007 at 1 and 10001 at 3.
    void SetUp() override {
        dir_.Write("platoon.obx", CatalogueLine(1001, 0x4) + CatalogueLine(1007, 0x40) + CatalogueLine(1501, 0) +
                                      CatalogueLine(10001, 0x4));
        dir_.Write("g.map", kMap);
        dir_.Write("g.org", kOrg);
    }
    // With stamp set to false the header keeps the version number found in the file, which the
    // version 7 test checks. The writer puts 10 in either case.
    bool Read(CScenario& s, const std::string& text, bool stamp = true) {
        platform::TextReader in(text);
        return s.ReadScenario(in, stamp);
    }
    // EXPECT_TRUE is used because the fatal ASSERT macros only work in functions that return void.
    // After a failed write the text so far is still returned and compared.
    std::string Written(const CScenario& s) {
        platform::TextWriter out;
        EXPECT_TRUE(s.WriteScenarioFile(out));
        return out.str();
    }
    // A version-10 header naming the test's files.
    std::string Header(const std::string& title = "T") {
        return "10\n" + title + "\n1 0 0 60\n0 0 0 0 20\n0 0 0 0 80 80\n0\n0 0 0 0 0\n50 50 0 0\n" + Scrambled("g.map") +
               " \n" + Scrambled("g.org") + " \n 3 3 3 3 3 3 3 3 3\n 3 3 3 3 3 3 3 3 3\n0 0 0\n";
    }
    // Closes the records with -1 and the losses with 0 -1, then gives the trailing value, so that
    // only the records passed in can make the read fail.
    std::string Body(const std::string& records) { return Header() + records + "-1\n0 -1\n1\n"; }
};

// Counts only the stacks on the map. Off-board units and waiting reinforcements are left out.
int UnitsOnMap(const CScenario& s) {
    int n = 0;
    for (int c = 0; c < s.GetMap().GetColumns(); ++c)
        for (int r = 0; r < s.GetMap().GetRows(); ++r) n += static_cast<int>(s.GetStack(c, r)->Count());
    return n;
}

}  // namespace

TEST_F(ScenarioFileTest, Version1IsWrittenBackAsVersion10) {
    CScenario s;
    ASSERT_TRUE(Read(s, kVersion1));
    EXPECT_EQ(s.GetMapFileName(), "g.map");
    EXPECT_EQ(s.GetMap().GetColumns(), 4);
    EXPECT_EQ(s.GetLosses()[0], 2);
    EXPECT_EQ(Written(s), Version1Written());
}

TEST_F(ScenarioFileTest, Version7IsWrittenBackSortedAsVersion10) {
    CScenario s;
    ASSERT_TRUE(Read(s, kVersion7, false));
    EXPECT_EQ(s.Header().version, 7);
    EXPECT_EQ(s.Header().trailingValue, 4);
    // The sides are stored as a single character counted from the blank: the file has ')', code
    // 41, and 41 - 32 = 9, which sets bits 0 and 3.
    EXPECT_EQ(s.GetHexMarks(1, 1)->damagedSides.Mask(), 9u);
    EXPECT_EQ(Written(s), Version7Written());
}

TEST_F(ScenarioFileTest, Version10ReadsAndWritesByteForByte) {
    // A text in the writer's own form must come back unchanged, so loading and saving does not
    // wear a scenario down. The second text adds what the plain goldens lack: a night with
    // starshells and entries in the losses table.
    for (const std::string& golden : {Version7Written(), Version7Written("1 2 3", "1001 3\n10001 1\n"),
                                      Version1Written()}) {
        CScenario s;
        ASSERT_TRUE(Read(s, golden));
        EXPECT_EQ(Written(s), golden);
    }
    CScenario night;
    // The first value of the line counts as night even when it is 5 and not 1. The other two are
    // the starshells of the sides, so index 1 holds 3.
    ASSERT_TRUE(Read(night, Version7Written("5 2 3")));
    EXPECT_TRUE(night.Header().night);
    EXPECT_EQ(night.Header().starshells[1], 3);
}

TEST_F(ScenarioFileTest, RecordsThatFailTheRead) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    const std::string header = Header();
    // Some cases come in pairs that mark a limit. Column 4 is refused for a unit on the map but
    // accepted for an off-board unit, whose place is not bound to the map. A missing -1 is
    // accepted at the end of the file, whereas a word in place of a tag is not. Cutting 6
    // characters from the header removes exactly its last line, 0 0 0 with its line break, and
    // version 10 does not do without it.
    const Case cases[] = {
        {"tag 3", Body("3 1 1 1\n"), false},
        {"tag 22", Body("22 1 1 1\n"), false},
        {"tag -2", Body("-2\n"), false},
        {"a word instead of a tag", Body("0 1 1 1001 3 1 1 8 100 6 0 0 3 3 3\nEnd of body\n"), false},
        {"the end of the file ends the body", header + "0 1 1 1001 3 1 1 8 100 6 0 0 3 3 3\n", true},
        {"a unit one column off the map", Body("0 4 0 1001 3 1 1 8 100 6 0 0 3 3 3\n"), false},
        {"an off-board unit there", Body("6 4 0 1001 3 1 1 8 100 6 0 0 3 3 3\n"), true},
        {"a unit of no catalogue type", Body("0 1 1 4242 3 1 1 8 100 6 0 0 3 3 3\n"), false},
        {"a unit cut short", Body("0 1 1 1001 3 1 1 8\n"), false},
        {"a pontoon off the map", Body("11 9 9 4 6\n"), false},
        {"a release of no node", Body("12 10 100 99\n"), false},
        {"an airplane of no type", Body("19 4242\n"), false},
        {"a group too large", Body("7 1 1 0 100 2000 0 0\n"), false},
        {"a smoke record cut short", Body("9 1 1\n"), false},
        {"damaged sides off the map", Body("17 5 1 !\n"), false},
        {"version 0", "0\n", false},
        {"version 11", "11\n", false},
        {"side 2 to move", "10\nT\n1 2 0 60\n", false},
        {"a header cut short", header.substr(0, header.size() - 6), false},
        {"a header of version 1 cut short", "1\nT\n1 0 0 60\n0 0 0 0 20\n0 0 0 0 80 80\n0\n", false},
    };
    for (const Case& k : cases) {
        CScenario s;
        EXPECT_EQ(Read(s, k.text), k.ok) << k.name;
    }
}

TEST_F(ScenarioFileTest, WhatTheReaderMakesOfItsRecords) {
    CScenario s;
    // Everything here is odd but must not fail the read: the reader repairs or drops a bad value
    // and goes on. That includes 4242 in the losses, a reference the catalogue does not have.
    ASSERT_TRUE(Read(s, Header() + ("0 1 1 1001 3 1 1 8 100 6 0 0 3 3 3\n"
                             "0 1 1 1001 4 1 2 8 100 6 0 80 3 3 3\n"  // carried by a unit that cannot carry
                             "0 2 2 1007 2 1 1 10 100 7 0 64 3 3 3\n"  // carrying is never read
                             "4 2 0 5 1 7\n"
                             "5 0 2 0 3\n"
                             "11 3 2 3 5\n"
                             "7 0 0 0 100 1 0 0\n    1001 -1 9 99 8 100 6 0 0 3 3 3\n"
                             "-1\n1001 5\n10001 1\n4242 9\n0 -1\n1\n")));
    // The flags 80 are 64 for carrying and 16 for carried. The 16 is kept only behind a unit able
    // to carry, as in version 1, where the platoon follows truck 1007. Here a 1001 stands before
    // it, so both flags go.
    for (const UnitRecord& u : *s.GetStack(1, 1)) EXPECT_FALSE(u.Has(kUnitCarried | kUnitCarrying));
    EXPECT_FALSE(s.GetStack(2, 2)->First()->value.Has(kUnitCarrying));
    EXPECT_EQ(s.GetSpotting(2, 0, 0), 1);  // side 5 spots for both
    EXPECT_EQ(s.GetSpotting(2, 0, 1), 1);
    EXPECT_EQ(s.GetHexMarks(2, 0)->spotting[1].turn, 7);
    EXPECT_EQ(s.GetHexMarks(3, 2)->pontoon.direction.Value(), HexDirection::kNone);  // 3 is no direction
    const UnitRecord& waiting = s.GetReinforcements().First()->value.units.First()->value;
    // The unit was given 9 and 99 as directions. Neither exists, and both become kUp.
    EXPECT_EQ(waiting.facing.Value(), HexDirection::kUp);
    EXPECT_EQ(waiting.place.Value(), HexDirection::kUp);
    EXPECT_EQ(s.GetLosses()[0], 5);
    EXPECT_EQ(s.GetLosses()[3], 1);
    EXPECT_EQ(s.GetOrgTree().FindByNumber(3)->mark, 1);  // the units' nodes are marked
    // No unit names node 1. It is marked because it stands above nodes that units do name, while
    // node 6, which nobody uses, stays unmarked.
    EXPECT_EQ(s.GetOrgTree().FindByNumber(1)->mark, 1);
    EXPECT_EQ(s.GetOrgTree().FindByNumber(6)->mark, 0);
    std::string written = Written(s);
    EXPECT_EQ(written.find("5 0 2 0 3"), std::string::npos);  // an objective of value 0 is not kept
    EXPECT_NE(written.find("0 1 1 1001 4 1 2 8 100 6 0 0 3 3 3\n"), std::string::npos);
    // Spotting for both sides is kept per side, so the single record with side 5 is written as
    // two.
    EXPECT_NE(written.find("4 2 0 0 1 7\n4 2 0 1 1 7\n"), std::string::npos);

    CScenario bars;
    ASSERT_TRUE(Read(bars, Header("A|B||C") + "-1\n"));
    EXPECT_EQ(bars.Header().title, "A B  C");
    EXPECT_EQ(bars.Header().trailingValue, 1);  // no losses and no trailing value: reset values

    // Version 9: the writer's blank follows the name; a lone blank is no name.
    CScenario nine;
    // Version 9 has no line for the night, so the -1 comes directly after the two rows of nine.
    // The read succeeds even though no map is named.
    ASSERT_TRUE(Read(nine, "9\nT\n1 0 0 60\n0 0 0 0 20\n0 0 0 0 80 80\n0\n0 0 0 0 0\n50 50 0 0\n \n" +
                               Scrambled("g.org") + " \n 3 3 3 3 3 3 3 3 3\n 3 3 3 3 3 3 3 3 3\n-1\n"));
    EXPECT_EQ(nine.GetMapFileName(), "");
    EXPECT_EQ(nine.GetOrgFileName(), "g.org");

    // The losses table stops at anything it cannot read.
    CScenario losses;
    // The entry for 1007 comes after the unreadable line and is lost, but the scenario itself
    // still counts as read.
    ASSERT_TRUE(Read(losses, Header() + "-1\n1001 3\nxyz\n1007 4\n0 -1\n1\n"));
    EXPECT_EQ(losses.GetLosses()[0], 3);
    EXPECT_EQ(losses.GetLosses()[1], 0);
}

TEST_F(ScenarioFileTest, CutAndGarbledFilesFailCleanly) {
    const std::string golden = Version7Written("1 2 3", "1001 3\n");
    CScenario full;
    ASSERT_TRUE(Read(full, golden));
    const int units = UnitsOnMap(full);
    const std::size_t body = golden.find("13 0 0 5");
    // One object reads them all: every read starts from a reset.
    CScenario s;
    for (std::size_t cut = 0; cut < golden.size(); ++cut) {
        bool ok = Read(s, golden.substr(0, cut));
        // At body - 1 only the line break after the header is missing and all its values are
        // there, so that cut may succeed. Anything shorter lacks part of the header and has to
        // fail.
        if (cut < body - 1) {
            EXPECT_FALSE(ok) << cut;
        }
        // This holds for failed reads too. Units left over from the read before would push the
        // count above that of the full file.
        EXPECT_LE(UnitsOnMap(s), units);
    }
    for (std::size_t at = 0; at < golden.size(); ++at) {
        for (char garble : {'x', '\n', '9', '-', ' '}) {
            std::string text = golden;
            text[at] = garble;
            // The result is ignored, since many garbled texts are still valid scenarios. What
            // counts is the state left behind: the map within its limit, and each unit on it with
            // a type and one of the six directions.
            Read(s, text);
            ASSERT_LE(s.GetMap().GetColumns(), kMaxMapColumns);
            for (int c = 0; c < s.GetMap().GetColumns(); ++c)
                for (int r = 0; r < s.GetMap().GetRows(); ++r)
                    for (const UnitRecord& u : *s.GetStack(c, r)) {
                        ASSERT_NE(u.type, nullptr);
                        ASSERT_LT(DirectionIndex(u.facing), 6);
                    }
        }
    }
}
