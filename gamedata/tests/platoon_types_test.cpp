/*
 * Checks how a catalogue line becomes a CPlatoonType, how flag words and reference numbers are
 * interpreted, and how CPlatoonTypeTable gathers types from one or more files. The parsing tests
 * hand plain text to ParseLine, while the table tests write scrambled catalogues into the
 * fixture's folder and call LoadAll on a new table. Lookups by index or reference come after
 * loading, since they work on the order and the group numbers that LoadAll sets up.
 */
#include "gamedata/platoon_types.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gamedata/testing/test_support.h"

using gamedata_testing::GameFolderTest;
using gamedata_testing::Scrambled;

namespace {

// The letter P counts as the first column and the number behind it as the second, which makes the
// 4 after the strength value4. Dates have the year before the month: 40 3 is March 1940.
const char kLine[] =
    "P00123 8 4 5 40 30 90 4 7 11 K 13 14 15 16 17 18 19 GerInf 6 3 3716 8 258 26 40 3 44 11 31 32 33 "
    "Schuetzen Platoon , Schuetzen,Rifle";

// Starts from a new object, so fields the parser does not reach show their defaults.
CPlatoonType Parsed(const char* line) {
    CPlatoonType t;
    t.ParseLine(line);
    return t;
}

}  // namespace

TEST(PlatoonType, ParsesEveryCatalogueColumn) {
    CPlatoonType t = Parsed(kLine);
    EXPECT_EQ(t.reference, 123u);  // the leading zeros are not octal
    EXPECT_EQ(t.strength, 8);
    EXPECT_EQ(t.value4, 4);
    EXPECT_EQ(t.value5, 5);
    EXPECT_EQ(t.fireCost, 40);
    EXPECT_EQ(t.loadCost, 30);
    EXPECT_EQ(t.value8, 90);
    EXPECT_EQ(t.speed, 4);
    EXPECT_EQ(t.value10, 7);
    EXPECT_EQ(t.value11, 11);
    EXPECT_EQ(t.kind, 'K');
    EXPECT_EQ(t.values13to16[0], 13);
    EXPECT_EQ(t.values13to16[3], 16);
    EXPECT_EQ(t.value17, 17);
    EXPECT_EQ(t.value18, 18);
    EXPECT_EQ(t.value19, 19);
    EXPECT_EQ(t.iconToken, "GerInf");
    EXPECT_EQ(t.cost, 6);
    EXPECT_EQ(t.classFlags, 3u);
    EXPECT_EQ(t.capabilityFlags, 3716u);
    EXPECT_EQ(t.thirdFlags, 8u);
    EXPECT_EQ(t.fourthFlags, 258u);
    EXPECT_EQ(t.value26, 26);
    EXPECT_EQ(t.startYear, 40);
    EXPECT_EQ(t.startMonth, 3);
    EXPECT_EQ(t.endYear, 44);
    EXPECT_EQ(t.endMonth, 11);
    EXPECT_EQ(t.values31to33[2], 33);
    // The blank before the comma belongs to neither name and must be trimmed.
    EXPECT_EQ(t.name, "Schuetzen Platoon");
    EXPECT_EQ(t.shortName, "Schuetzen");
    EXPECT_EQ(t.thirdName, "Rifle");
}

TEST(PlatoonType, NamesSplitAtCommas) {
    struct Case {
        const char* text;
        const char* name;
        const char* shortName;
        const char* third;
    };
    // A missing short name repeats the name, and a missing third name repeats the short one. Two
    // commas split at most, so in the last case everything after the second comma, "C, D", stays
    // together.
    const Case cases[] = {
        {"Long Name  ,  Short, Third", "Long Name", "Short", "Third"},
        {"Long Name, Short", "Long Name", "Short", "Short"},
        {"Only One", "Only One", "Only One", "Only One"},
        {"A, B, C, D", "A", "B", "C, D"},
    };
    for (const Case& k : cases) {
        // Fills the columns up to the three numbers before the names, so the case text lands where
        // the names begin.
        std::string line = std::string("P1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 T 0 0 0 0 0 0 41 6 45 12 0 0 0 ") + k.text;
        CPlatoonType t = Parsed(line.c_str());
        EXPECT_EQ(t.name, k.name);
        EXPECT_EQ(t.shortName, k.shortName);
        EXPECT_EQ(t.thirdName, k.third);
    }
}

TEST(PlatoonType, ABadFieldKeepsTheLaterDefaults) {
    // The x stands in the fireCost column. Parsing stops there, so the 5 behind it is not taken
    // for loadCost and both costs keep their default of 100.
    CPlatoonType t = Parsed("P01001 9 1 2 x 5");
    EXPECT_EQ(t.reference, 1001u);
    EXPECT_EQ(t.strength, 9);
    EXPECT_EQ(t.value5, 2);
    EXPECT_EQ(t.fireCost, 100);
    EXPECT_EQ(t.loadCost, 100);
    EXPECT_EQ(t.kind, '1');
    EXPECT_EQ(t.startMonth, 6);
    EXPECT_EQ(t.endYear, 45);
    EXPECT_EQ(t.name, "");
}

TEST(PlatoonType, PredicatesReadTheirFlagWords) {
    struct Case {
        uint32_t cls, cap, fourth;
        int speed;
        bool vehicle, transport, rider, carrier, carried, fatigue;
    };
    // Cases that differ in one word isolate a bit: 0x8 alone is a plain vehicle, and adding
    // capability 0x10 makes it a carrier but neither a transport nor a rider carrier. In the last
    // case 0x100 in the fourth word is enough for a carrier without any capability bit.
    const Case cases[] = {
        {0x3, 0x4, 0, 4, false, false, false, false, true, true},
        {0x4, 0x40, 0, 40, true, true, false, true, false, false},
        {0x2, 0x1000, 0, 0, false, false, false, false, true, true},
        {0x8, 0, 0, 30, true, false, false, false, false, false},
        {0x8, 0x10, 0, 30, true, false, false, true, false, false},
        {0x800, 0x8000, 0, 40, true, false, true, true, false, true},
        {0x4, 0, 0x100, 0, false, false, false, true, false, false},
    };
    for (const Case& k : cases) {
        CPlatoonType t;
        t.classFlags = k.cls;
        t.capabilityFlags = k.cap;
        t.fourthFlags = k.fourth;
        t.speed = k.speed;
        EXPECT_EQ(t.IsVehicle(), k.vehicle);
        EXPECT_EQ(t.IsTransport(), k.transport);
        EXPECT_EQ(t.IsRiderCarrier(), k.rider);
        EXPECT_EQ(t.IsCarrier(), k.carrier);
        EXPECT_EQ(t.CanBeCarried(), k.carried);
        EXPECT_EQ(t.CanBeFatigued(), k.fatigue);
    }
}

TEST(PlatoonType, ReferenceNumbersCarryNationAndKind) {
    struct Case {
        int level;
        uint32_t reference;
        int nation, side;
        bool headquarters, leader, airplane;
    };
    // At level 0 the thousands are the nation and the rest gives the kind: 12345 is nation 12 with
    // 345, a headquarters, while 404 is a leader and 501 an airplane. Higher levels fit a division
    // by 100000, so 2100101 is nation 21 and 12345 at level 2 is nation 0 and no headquarters.
    const Case cases[] = {
        {0, 12345, 12, 0, true, false, false}, {2, 12345, 0, 0, false, false, false},
        {0, 1404, 1, 1, false, true, false},   {0, 10501, 10, 0, false, false, true},
        {3, 2100101, 21, 1, false, false, false}, {0, 99001, 99, 1, false, false, false},
    };
    for (const Case& k : cases) {
        CAvailableUnit e(k.level);
        e.reference = k.reference;
        EXPECT_EQ(GetRefNation(&e), k.nation) << k.reference;
        EXPECT_EQ(GetRefSide(&e), k.side) << k.reference;
        EXPECT_EQ(IsHeadquartersRef(&e), k.headquarters);
        EXPECT_EQ(IsLeaderRef(&e), k.leader);
        EXPECT_EQ(IsAirplaneRef(&e), k.airplane);
    }
}

TEST(PlatoonType, AvailabilityWindowsIncludeBothEnds) {
    CAvailableUnit e(0);  // 6/41 to 12/45
    struct Case {
        int month, year;
        bool available;
    };
    // The year decides before the month: 1/43 is inside although January comes before the starting
    // June, and 12/40 is outside although December comes after it.
    for (Case k : {Case{5, 41, false}, Case{6, 41, true}, Case{1, 43, true}, Case{12, 45, true}, Case{1, 46, false},
                   Case{12, 40, false}}) {
        EXPECT_EQ(e.IsAvailableAt(k.month, k.year), k.available) << k.month << "/" << k.year;
    }
    // With both ends in one year, the two month limits have to hold together.
    e.startYear = e.endYear = 43;
    e.startMonth = 3;
    e.endMonth = 5;
    EXPECT_FALSE(e.IsAvailableAt(2, 43));
    EXPECT_TRUE(e.IsAvailableAt(4, 43));
    EXPECT_FALSE(e.IsAvailableAt(6, 43));
}

class PlatoonTableTest : public GameFolderTest {
protected:
    // Callers pass c_str() of temporary strings, which live until the end of the calling
    // statement. The text is therefore built and written here, and no pointer is kept.
    void WriteCatalogue(const std::string& name, std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += Scrambled(line) + "\n";
        dir_.Write(name, text);
    }
    // Puts the token into the icon column and derives the name from the reference, so a test can
    // recognise a type by either.
    static std::string Line(int reference, const char* token) {
        return "P" + std::to_string(reference) + " 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 " + token +
               " 0 0 0 0 0 0 41 6 45 12 0 0 0 Type " + std::to_string(reference);
    }
};

TEST_F(PlatoonTableTest, PerNationFilesComeFirstInNationOrder) {
    // Nation 9 is written first and in upper case, so the expected order can come neither from the
    // order of writing nor from an exact match of the name.
    WriteCatalogue("PLATOON09.OBX", {Line(9001, "A").c_str()});
    WriteCatalogue("platoon01.obx", {Line(1001, "B").c_str(), Line(1002, "A").c_str()});
    WriteCatalogue("platoon.obx", {Line(5, "C").c_str()});
    CPlatoonTypeTable table;
    EXPECT_EQ(table.LoadAll("platoon.obx", "platoon%02d.obx"), "");
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.GetAt(0)->reference, 1001u);
    EXPECT_EQ(table.GetAt(1)->reference, 1002u);
    // An index of -1 means the last type; other indexes outside the table give a null pointer.
    EXPECT_EQ(table.GetAt(-1)->reference, 9001u);
    EXPECT_EQ(table.GetAt(3), nullptr);
    EXPECT_EQ(table.GetAt(-2), nullptr);
    EXPECT_EQ(table.FindById(5), nullptr);  // the single file is not read
    EXPECT_EQ(table.IndexOf(table.FindById(9001)), 2);
    // The answer for a null pointer equals the index of the first type, so 0 does not prove that a
    // type was found.
    EXPECT_EQ(table.IndexOf(nullptr), 0);
    // Group indexes follow the icon tokens: B 0, A 1, A again 1.
    EXPECT_EQ(table.FindTypeById(1001)->groupIndex, 0);
    EXPECT_EQ(table.FindTypeById(1002)->groupIndex, 1);
    EXPECT_EQ(table.FindTypeById(9001)->groupIndex, 1);
}

TEST_F(PlatoonTableTest, TheSingleFileServesWhenNoNationHasOne) {
    // With no catalogue at all, loading still succeeds and leaves an empty table.
    CPlatoonTypeTable empty;
    EXPECT_EQ(empty.LoadAll("platoon.obx", "platoon%02d.obx"), "");
    EXPECT_EQ(empty.Count(), 0);
    WriteCatalogue("platoon.obx", {Line(5, "C").c_str(), Line(6, "D").c_str()});
    CPlatoonTypeTable table;
    EXPECT_EQ(table.LoadAll("platoon.obx", "platoon%02d.obx"), "");
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.FindTypeById(6)->name, "Type 6");
    EXPECT_EQ(table.FindTypeById(6)->groupIndex, 1);
}

TEST_F(PlatoonTableTest, CutAndGarbledCataloguesNeverFailAndKeepTheLinesRead) {
    std::string golden = Scrambled(Line(1001, "A")) + "\n" + Scrambled(Line(1002, "B")) + "\n";
    for (std::size_t cut = 0; cut <= golden.size(); ++cut) {
        // The null character means no garbling; the newline replaces the middle character and so
        // splits a line in two.
        for (char garble : {'\0', '\n'}) {
            std::string text = golden.substr(0, cut);
            if (garble && !text.empty()) text[text.size() / 2] = garble;
            dir_.Write("platoon.obx", text);
            CPlatoonTypeTable table;
            EXPECT_EQ(table.LoadAll("platoon.obx", "platoon%02d.obx"), "");
            // Leaves the last character out of the count, because a closing newline starts no
            // further line: the full text has one newline inside and gives 2. Damaged pieces count
            // as types too, even a lone newline.
            std::size_t lines = text.empty() ? 0 : 1 + std::count(text.begin(), text.end() - 1, '\n');
            EXPECT_EQ(table.Count(), static_cast<int>(lines)) << cut;
        }
    }
}
