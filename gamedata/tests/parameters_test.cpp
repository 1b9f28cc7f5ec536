/*
 * Checks how a scenario finds and reads its parameter, weapon and movement files, and how a move
 * allowance follows from speed and time. The folder tests compose plain text with the helpers
 * below, scramble the parameter texts line by line (maps stay plain), write them into the
 * fixture's game folder and let a new CScenario read them. Files have to exist before the read,
 * and a map name has to be set before Load, because the theatre stored in the map picks the
 * prefixed files. Two tests need no folder: one feeds CParameterSet from strings, the other works
 * on types built in memory.
 */
#include "gamedata/parameters.h"

#include <gtest/gtest.h>

#include "gamedata/scenario.h"
#include "gamedata/testing/test_support.h"
#include "platform/core/game_files.h"

namespace {

using gamedata_testing::GameFolderTest;
using gamedata_testing::Scrambled;

// Joins consecutive numbers with single blanks and no trailing one, so Series(12, 28) runs from 12
// to 39. A count of zero gives an empty string.
std::string Series(int from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? " " : "") + std::to_string(from + i);
    return s;
}

// A main file written by hand: every item holds its own number where it can.
std::string MainText(int version, const std::string& triples = "1 40 55\n22 45 70\n0 38 1\n") {
    // The triples go in last and unchanged, which lets a caller decide how the percentage table
    // ends; the default closes it with its third triple.
    std::string t = std::to_string(version) + "\nTest Title\n";
    // After the six single items comes a count of 2 and then two rows of seven numbers: one for
    // entryFirst, one for entrySecond and five for entryFive.
    t += "12 200 5 40 6 9\n2\n1 2 3 4 5 6 7\n8 9 10 11 12 13 14\n";
    t += Series(12, 28) + "\n" + Series(40, 20) + "\n60 61\n" + Series(62, 28) + "\n90\n";
    t += "91 92 93 94\n95\n96 97 98 99\n100 101\n102\n" + Series(103, 28) + "\n131 132 133 134\n";
    return t + triples;
}

// Scrambles the text between newlines and leaves the newlines themselves plain, so the reader can
// still split the file. A last line without a newline stays without one, because start then passes
// the end of the text and the loop stops.
std::string ScrambledLines(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += Scrambled(text.substr(start, end - start));
        if (end < text.size()) out += "\n";
        start = end + 1;
    }
    return out;
}

// Builds the smallest map these tests need, with the theatre as the last number of its third line.
// Theatres 3 and 4 take one more line of zeros than the others: 21 in all against 20, counting the
// closing one.
std::string MapWithTheatre(int theatre) {
    std::string t = "3\n2 1\n0 25 -1 -1 0 " + std::to_string(theatre) + "\n  \n00\n";
    for (int k = 0; k < (theatre == 3 || theatre == 4 ? 20 : 19); ++k) t += "0\n";
    return t + "0\n";
}

// Adds nothing to the folder fixture; it gives these tests a suite name of their own.
class ParameterFileTest : public GameFolderTest {};

}  // namespace

// Since the values equal their item numbers, a read that slips by one place shows up at once:
// terrainValues starts at 12, so its index 27 must hold 39.
TEST_F(ParameterFileTest, TheMainFileFillsEveryItem) {
    dir_.Write("main.pdx", ScrambledLines(MainText(2)));
    CScenario s;
    EXPECT_EQ(s.ReadParameters(), "");
    const CParameterSet& p = s.GetParameters();
    EXPECT_EQ(p.version, 2);
    EXPECT_EQ(p.title, "Test Title");
    EXPECT_EQ(p.minutesPerTurn, 12);
    EXPECT_EQ(p.hexMetres, 200);
    EXPECT_EQ(p.maxCountersPerHex, 5);
    EXPECT_EQ(p.maxStrengthPerHex, 40);
    EXPECT_EQ(p.item6, 6);
    EXPECT_EQ(p.wreckThreshold, 9);
    // Fatal on purpose, because the lines below index into the entry arrays. These are flat: the
    // second row, 8 to 14, puts 9 into entrySecond[1] and 10 to 14 into entryFive[5] to [9].
    ASSERT_EQ(p.entryFirst.size(), 2u);
    EXPECT_EQ(p.entrySecond[1], 9);
    EXPECT_EQ(p.entryFive[9], 14);
    EXPECT_EQ(p.terrainValues[27], 39);
    EXPECT_EQ(p.sideValues[19], 59);
    EXPECT_EQ(p.item61, 61);
    EXPECT_EQ(p.obstacleHeight[0], 62);
    EXPECT_EQ(p.obstacleHeight[27], 89);
    EXPECT_EQ(p.smokeHeight, 90);
    EXPECT_EQ(p.items91to94[3], 94);
    EXPECT_EQ(p.item95, 95);
    EXPECT_EQ(p.items96to99[0], 96);
    EXPECT_EQ(p.items100to101[1], 101);
    EXPECT_EQ(p.item102, 102);
    EXPECT_EQ(p.terrainValues2[27], 130);
    EXPECT_EQ(p.items131to134[3], 134);
    // The first two numbers of a triple are the key and the third is the result. Both must match:
    // 1 with 41 and 23 with 40 are not listed and give 100.
    EXPECT_EQ(p.GetPercentage(1, 40), 55);
    EXPECT_EQ(p.GetPercentage(22, 45), 70);
    EXPECT_EQ(p.GetPercentage(0, 38), 100);  // the triple that ends the table
    EXPECT_EQ(p.GetPercentage(1, 41), 100);
    EXPECT_EQ(p.GetPercentage(23, 40), 100);
    EXPECT_EQ(p.GetPercentage(-1, 40), 100);
}

TEST_F(ParameterFileTest, VersionsAndTheEndOfThePercentages) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
        int minutes;
    };
    const char* kError = "Error reading from parameter data file: main.pdt";
    // The minutes column shows how far the reader got. 12 is the file's value and 10 the default,
    // so the failing cases also prove that items read before the error are kept.
    const Case cases[] = {
        {"a nation of -1 ends the table", MainText(2, "1 40 55\n-1\n"), "", 12},
        {"the end of the text inside the table", MainText(2, "1 40 55\n"), kError, 12},
        {"version 1 has no table", MainText(1, ""), "", 12},
        {"version 3 sets only the version", MainText(3), "", 10},
        {"a word where a number is due", "2\nT\n12 x\n", kError, 12},
        {"an entry list too long", "2\nT\n12 200 5 40 6 9\n999999999\n", kError, 12},
        {"a negative entry count", "2\nT\n12 200 5 40 6 9\n-3\n", kError, 12},
    };
    // One file name serves all cases and is overwritten each time; the new scenario brings back
    // the defaults.
    for (const Case& k : cases) {
        dir_.Write("main.pdx", ScrambledLines(k.text));
        CScenario s;
        EXPECT_EQ(s.ReadParameters(), k.error) << k.name;
        EXPECT_EQ(s.GetParameters().minutesPerTurn, k.minutes) << k.name;
    }
    // A missing main file is no error: the message stays empty and the defaults remain, 10 minutes
    // and 0 counters.
    platform::DeleteGameFile("main.pdx");
    CScenario missing;
    EXPECT_EQ(missing.ReadParameters(), "");
    EXPECT_EQ(missing.GetParameters().minutesPerTurn, 10);
    EXPECT_EQ(missing.GetParameters().maxCountersPerHex, 0);
}

// Reads from strings in memory and unscrambled, which keeps a loop over every position cheap and
// leaves CParameterSet alone under test.
TEST(ParameterSet, CutAndGarbledMainFilesFail) {
    const std::string golden = MainText(2, "1 40 55\n-1 0 0\n");
    // A cut at this position removes the whole terminator, so the table runs into the end of the
    // text and must fail. Longer cuts may already hold a usable -1 and are not asserted.
    const std::size_t complete = golden.rfind("-1");
    for (std::size_t cut = 0; cut < golden.size(); ++cut) {
        CParameterSet p;
        platform::TextReader in(golden.substr(0, cut));
        p.Read(in);
        if (cut <= complete) {
            EXPECT_TRUE(in.fail()) << cut;
        }
    }
    // A garbled text may still parse, so success or failure is left open; what counts is that no
    // damage pushes the entry list past its limit. A 9 in place of the newline after the count,
    // for example, turns 2 and the following 1 into 291.
    for (std::size_t at = 0; at < golden.size(); ++at) {
        for (char garble : {'q', '\n', '-', '9'}) {
            std::string text = golden;
            text[at] = garble;
            CParameterSet p;
            platform::TextReader in(text);
            p.Read(in);
            EXPECT_LE(p.entryFirst.size(), static_cast<std::size_t>(CParameterSet::kMaxEntries));
        }
    }
}

TEST_F(ParameterFileTest, TheTheatreChoosesThePrefixedFiles) {
    dir_.Write("main.pdx", ScrambledLines(MainText(2, "-1\n")));
    std::string desert = MainText(2, "-1\n");
    // The title is the one difference between the two main files, so it tells which of them was
    // read.
    desert.replace(desert.find("Test Title"), 10, "Desert");
    dir_.Write("DES-main.pdx", ScrambledLines(desert));
    // An empty file is enough here, since its presence alone decides the movement file name.
    dir_.Write("DES-movement.pdx", "");
    dir_.Write("desert.map", MapWithTheatre(2));
    dir_.Write("europe.map", MapWithTheatre(0));
    CScenario s;
    EXPECT_EQ(s.GetParameterFileName(), "main.pdx");
    // The folder holds this map in lower case, so the name has to be found whatever its case.
    s.SetMapFileName("DESERT.MAP");
    ASSERT_EQ(s.Load(), "");
    EXPECT_EQ(s.GetParameterFileName(), "DES-main.pdx");
    EXPECT_EQ(s.GetMovementFileName(), "DES-movement.pdx");
    EXPECT_EQ(s.GetParameters().title, "Desert");
    s.SetMapFileName("europe.map");  // no NWE- files
    ASSERT_EQ(s.Load(), "");
    EXPECT_EQ(s.GetParameters().title, "Test Title");
    EXPECT_EQ(s.GetMovementFileName(), "movement.pdx");
}

TEST_F(ParameterFileTest, WeaponRangesAndFirstValues) {
    dir_.Write("platoon01.obx", Scrambled("P01001 8 0 0 40 30 100 4 0 0 1 0 0 0 0 0 1 1 T 6 3 4 0 0 0 39 1 45 12 0 0 0 "
                                          "Rifle") +
                                    "\n" + Scrambled("P01002 8 0 0 40 30 100 4 0 0 1 0 0 0 0 0 1 1 T 6 3 4 0 0 0 39 1 45 12 0 0 0 "
                                                     "Unarmed") +
                                    "\n");
    // A weapon takes two lines, one per table. In the first, 7 is the third value and 2 the
    // twelfth; the x ends the row, so the 9 behind it does not count. P01003 has an empty second
    // table, and its last index there is 0.
    std::string weapons = Scrambled("P0001001 0 0 7 5 0 0 0 0 0 0 0 2 x 9") + "\n" +
                          Scrambled("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1") + "\n" +
                          Scrambled("P01003 " + Series(1, 120)) + "\n" + Scrambled("") + "\n" +
                          Scrambled("P01004 4 4 4") + "\n";  // cut short: dropped
    dir_.Write("weapon.pdx", weapons);
    CScenario s;
    ASSERT_EQ(s.Load(), "");
    ASSERT_EQ(s.GetWeapons().Count(), 2u);
    const WeaponRecord* w = s.FindWeapon(1001);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetLastIndexA(), 12);
    EXPECT_EQ(w->GetLastIndexB(), 20);
    EXPECT_EQ(w->GetFirstValueA(), 7);
    EXPECT_EQ(w->GetFirstValueB(), 1);
    EXPECT_EQ(s.FindWeapon(1003)->tableA[99], 100);  // a hundred values at most
    EXPECT_EQ(s.FindWeapon(1003)->GetLastIndexB(), 0);
    EXPECT_EQ(s.FindWeapon(1004), nullptr);
    const CPlatoonType* rifle = s.GetCatalogue().FindTypeById(1001);
    const CPlatoonType* unarmed = s.GetCatalogue().FindTypeById(1002);
    // Load has to link the type to the very record that FindWeapon returns, not to an equal one.
    // The rifle's range of 20 agrees with the last index of table B and its first value of 7 with
    // table A.
    EXPECT_EQ(rifle->weapon, w);
    EXPECT_EQ(s.GetWeaponRange(*rifle), 20);
    EXPECT_EQ(s.GetFirstTableValue(*rifle), 7);
    // No weapon line names 1002, so both queries must cope with a type that has no weapon and
    // answer 0.
    EXPECT_EQ(s.GetWeaponRange(*unarmed), 0);
    EXPECT_EQ(s.GetFirstTableValue(*unarmed), 0);
}

TEST_F(ParameterFileTest, MovementTablesByClass) {
    std::string text;
    // 48 records are four tables of twelve classes. Each starts at its own number times 100, so a
    // value names both its record and its column.
    for (int record = 0; record < 48; ++record) {
        if (record % 5 == 0) text += Scrambled("   ") + "\n";  // blank lines are skipped
        text += Scrambled(Series(record * 100, 51)) + "\n";
    }
    dir_.Write("movement.pdx", text);
    CScenario s;
    CPlatoonType foot, tracked, snow, none;
    // The 0x1 bit outranks 0x2, which alone would mean class 5. The 0x100 bit changes the class
    // with the table: 5 in table 1 but 8 in table 3.
    foot.classFlags = 0x3;
    tracked.classFlags = 0x8;
    snow.classFlags = 0x100 | 0x1;
    struct Case {
        const CPlatoonType* type;
        int table, movementClass;
    };
    for (Case k : {Case{&foot, 0, 0}, Case{&tracked, 2, 2}, Case{&snow, 1, 5}, Case{&snow, 3, 8}}) {
        EXPECT_EQ(GetMovementClass(*k.type, k.table), k.movementClass);
        const MovementRecord* m = s.GetMovementRecord(k.table, *k.type);
        ASSERT_NE(m, nullptr);
        // For the last case this is 3 * 12 + 8 = 44, so the first cost is 4400, the road cost 4430
        // and the final value 4450.
        int record = k.table * 12 + k.movementClass;
        EXPECT_EQ(m->TerrainCost(0), record * 100);
        EXPECT_EQ(m->SideCost(kSideRoad), record * 100 + 30);
        EXPECT_EQ(m->values[50], record * 100 + 50);
    }
    // Without a class flag there is no record to pick, and callers get a null pointer.
    EXPECT_EQ(s.GetMovementRecord(0, none), nullptr);
    const uint32_t flags[] = {0x1, 0x4, 0x8, 0x10, 0x2000, 0x2, 0x200, 0x400, 0x800, 0x1000};
    const int classes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};
    for (int i = 0; i < 10; ++i) {
        CPlatoonType t;
        t.classFlags = flags[i];
        EXPECT_EQ(GetMovementClass(t, 0), classes[i]) << flags[i];
    }
}

TEST(MoveAllowance, TenthsOfAHex) {
    struct Case {
        int speed;
        uint32_t classFlags;
        int actionPoints, minutes, metres, tenths;
    };
    // The numbers fit a hex cost of metres / 10 divided by speed * minutes / 60, rounded down, at
    // least 1 and tripled for vehicles; the allowance is ten times the action points over that
    // cost, rounded down. Speed 4 gives 37.5, so 37, and 1000 / 37 gives 27.
    const Case cases[] = {
        {10, 0x2, 100, 10, 250, 66},  // 25.0 / 1.6666666666666665 is just above 15
        {10, 0x4, 100, 10, 250, 22},  // a vehicle pays three times
        {4, 0x3, 100, 10, 250, 27},   {40, 0x4, 50, 10, 250, 55},
        {1000, 0x4, 100, 10, 250, 333},  // at least one
        {0, 0x2, 100, 10, 250, 0},    // cannot move by itself
        {10, 0x2, 100, 0, 250, 0},    // turns of no length
        {10, 0x2, 100, -5, 250, 0},
    };
    for (const Case& k : cases) {
        CPlatoonType t;
        t.speed = k.speed;
        t.classFlags = k.classFlags;
        EXPECT_EQ(ComputeMoveAllowance(t, k.actionPoints, k.minutes, k.metres), k.tenths) << k.speed;
    }
}

TEST_F(ParameterFileTest, TheMovementFileFollowsTheMapJustRead) {
    // The plain file's first cost is 1, the desert one's 7.
    auto movement = [](int first) {
        std::string text;
        // All 48 records are alike, so the first cost depends on the file alone and not on the
        // table or class asked for.
        for (int record = 0; record < 48; ++record) text += Scrambled(Series(first, 51)) + "\n";
        return text;
    };
    dir_.Write("movement.pdx", movement(1));
    dir_.Write("DES-movement.pdx", movement(7));
    dir_.Write("desert.map", MapWithTheatre(2));
    dir_.Write("plain.map", MapWithTheatre(-1));
    CPlatoonType foot;
    foot.classFlags = 0x3;
    CScenario s;
    s.SetMapFileName("desert.map");
    ASSERT_EQ(s.Load(), "");
    ASSERT_NE(s.GetMovementRecord(0, foot), nullptr);
    EXPECT_EQ(s.GetMovementRecord(0, foot)->TerrainCost(0), 7);
    // A map without a theatre after a desert one: the plain file, at once.
    s.SetMapFileName("plain.map");
    ASSERT_EQ(s.Load(), "");
    EXPECT_EQ(s.GetMovementRecord(0, foot)->TerrainCost(0), 1);
    // Going back to the desert map shows that the plain table does not stay in use once it has
    // been read.
    s.SetMapFileName("desert.map");
    ASSERT_EQ(s.Load(), "");
    EXPECT_EQ(s.GetMovementRecord(0, foot)->TerrainCost(0), 7);
}
