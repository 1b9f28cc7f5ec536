/*
 * Writes small data files into a temporary game folder and checks what the campaign table readers
 * make of them. Most random choices are forced by percentages of 0 or 100, so that a result shows
 * which row, section or file was used rather than what was rolled. Where a real draw remains, the
 * test seeds the source and accepts each listed outcome. Some readers leave their results in
 * globals (g_battleConditions, g_randomMapSettings), so within a test the order of the reads
 * matters.
 */
#include "frontend/common/campaign_tables.h"

#include <gtest/gtest.h>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/testing/test_folder.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// One weather section: heading, 11 rows (threshold t for every month in row
// `row`, 0 before, 100 after), end line.
std::string WeatherSection(const char* heading, int row, int visibilityBase) {
    std::string s = std::string(heading) + "\n";
    for (int r = 0; r < kWeatherRows; ++r) {
        // Rolls run from 1 to 100, so a threshold of 0 can never be met and 100 is always met:
        // `row` is the one row that can be picked. Its visibility, base plus row, then tells the
        // region apart, as in 40 + 3 = 43 for "Central".
        for (int m = 0; m < 12; ++m) s += r < row ? "0 " : "100 ";
        s += std::to_string(visibilityBase + r) + "\n";
    }
    return s + "-1\n";
}

std::string GroundSection(const char* heading, const char* codes) {
    std::string s = std::string(heading) + "\n";
    for (int r = 0; r < kGroundRows; ++r) {
        // A threshold of 101 lies above every roll, so the first row wins each time. The other
        // rows carry X codes, which would show up if a later row were taken.
        for (int m = 0; m < 12; ++m) s += "101 ";
        s += r == 0 ? codes : "X X X X";
        s += "\n";
    }
    return s + "-1\n";
}

}  // namespace

TEST(CampaignTables, FixedTablesAndDays) {
    EXPECT_STREQ(NationName(0), "Russian");
    EXPECT_STREQ(NationName(17), "A. Romanian");
    EXPECT_STREQ(NationName(23), "");
    EXPECT_STREQ(NationName(-1), "");
    const int allied[] = {0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19};
    for (int id = 0; id < kFrontEndNationCount; ++id) {
        bool isAllied = std::find(std::begin(allied), std::end(allied), id) != std::end(allied);
        EXPECT_EQ(NationSide(id), isAllied ? 0 : 1) << id;
    }
    EXPECT_STREQ(TheatreName(5), "Hungary");
    EXPECT_STREQ(TheatreName(6), "");
    EXPECT_FALSE(IsNationAvailable(10, 1939, 0));  // Russian from 11/1939
    EXPECT_TRUE(IsNationAvailable(11, 1939, 0));
    // The German side's last month is included: May 1945 is still available and June is not.
    EXPECT_TRUE(IsNationAvailable(5, 1945, 1));
    EXPECT_FALSE(IsNationAvailable(6, 1945, 1));
    EXPECT_FALSE(IsNationAvailable(6, 1941, 23));
    const struct { int32_t from, to; } days[] = {
        {411228, 420101}, {410528, 410601}, {410527, 410528}, {410600, 410601}};
    // Campaign months end on day 28: 410528 is followed by 410601, and 411228 moves the year on as
    // well. A date with day 0, such as 410600, goes on to day 1.
    for (const auto& d : days) EXPECT_EQ(NextCampaignDay(d.from), d.to) << d.from;
}

TEST(CampaignTables, WeatherIsReadPerRegionAndPicked) {
    TestFolder folder;
    folder.Write("weather.dat", WeatherSection("North", 0, 20) + WeatherSection("Central", 3, 40) +
                                    WeatherSection("South", 5, 60) + GroundSection("North", "L F P F") +
                                    GroundSection("Central", "M B N N") + GroundSection("South", "S S P F"));
    ASSERT_EQ(ReadWeatherTables("", 1), 1);
    SeedRandomWith(3);
    for (int i = 0; i < 20; ++i) {
        WeatherPick w = PickWeather(1 + i % 12);
        EXPECT_EQ(w.index, 3);
        EXPECT_EQ(w.visibility, 43);
    }
    PickGroundConditions(7);  // the first row covers every roll
    EXPECT_EQ(g_battleConditions.ground, 'M');
    EXPECT_EQ(g_battleConditions.trees, 'B');
    EXPECT_EQ(g_battleConditions.fields, 'N');
    EXPECT_EQ(g_battleConditions.water, 'N');

    // Reading another region replaces both the weather and the ground tables of the region before.
    ASSERT_EQ(ReadWeatherTables("", 2), 1);
    EXPECT_EQ(PickWeather(3).index, 5);
    PickGroundConditions(3);
    EXPECT_EQ(g_battleConditions.ground, 'S');

    // A prefixed file holds one region and is read from its top.
    folder.Write("Kursk-weather.dat", WeatherSection("Only", 7, 80) + GroundSection("Only", "L F P F"));
    // Region 2 is asked for although the prefixed file has one weather and one ground section, so
    // no section may be skipped here; row 7 gives 80 + 7 = 87.
    ASSERT_EQ(ReadWeatherTables("Kursk", 2), 1);
    EXPECT_EQ(PickWeather(3).visibility, 87);

    std::string error;
    EXPECT_EQ(ReadWeatherTables("", 3, &error), 0);  // only three regions
    EXPECT_NE(error.find("region 3"), std::string::npos);
    EXPECT_EQ(PickWeather(3).visibility, 87);  // the tables are kept
    folder.Write("weather.dat", WeatherSection("North", 0, 20));
    EXPECT_EQ(ReadWeatherTables("", 0), 0);  // ends before the ground part
    EXPECT_EQ(ReadWeatherTables("Missing", 0), 0);
}

TEST(CampaignTables, ForceNeedsComeFromTheFirstMatchingBlock) {
    TestFolder folder;
    std::string block1 = "-1\n420101 A\n", block2 = "430101 D\n", block3 = "430101 A\n";
    for (int m = 1; m <= 11; ++m) {
        block1 += "0 1 1 1 1 1 1 1 1 1 1\n";
        block2 += "0 2 2 2 2 2 2 2 2 2 2\n";
        // The first need is ten times the row's mission type, so the 40 expected below proves that
        // the fourth row was read. The leading number of a row is not a need.
        block3 += std::to_string(m) + " " + std::to_string(m * 10) + " 5 30 0 0 0 0 0 0 9\n";
    }
    folder.Write("forces1.dat", block1 + block2 + block3);
    int32_t needs[kRoleCount];
    ReadForceNeeds("", 4, 'A', 421201, 1, needs);  // the 1942 block is too early, the D block has another letter
    const int32_t expected[kRoleCount] = {40, 5, 30, 0, 0, 0, 0, 0, 0, 9};
    EXPECT_TRUE(std::equal(needs, needs + kRoleCount, expected));
    // The only D block is dated 430101, before the date asked for. Each failed lookup from here on
    // fills all roles with the default of 10 instead of leaving the array as it was.
    ReadForceNeeds("", 4, 'D', 440101, 1, needs);  // no block for the date
    for (int32_t n : needs) EXPECT_EQ(n, 10);
    ReadForceNeeds("", 12, 'A', 400101, 1, needs);  // no such mission type
    for (int32_t n : needs) EXPECT_EQ(n, 10);
    ReadForceNeeds("", 1, 'A', 400101, 0, needs);  // no file for side 0
    for (int32_t n : needs) EXPECT_EQ(n, 10);
}

TEST(CampaignTables, TheatreTablesSkipOneSectionPerTheatre) {
    TestFolder folder;
    // Sections are separated by an empty line, and each starts with a heading. The two theatres
    // hold different percentages so that reading the wrong section changes the result.
    folder.Write("attacker.dat", "North\n410601 100 0\n\nCentral\n410601 0 0\n430101 100 0\n");
    folder.Write("encounters.dat", "North\n\nCentral\n410601 0 0 100 0 0 0 0 0 0 0 0\n");
    folder.Write("replacements1.dat", "-1\n410601 5\n410701 10\n410801 20\n410901 40\n\n");
    folder.Write("Kursk-attacker.dat", "Kursk\n440101 100 0\n");
    SeedRandomWith(11);
    // The first row dated on or after the day applies: 410615 is past the row of 410601, so the
    // 100 percent of the next row makes side 0 the attacker.
    AttackerRoll a = RollAttacker("", 1, 410615);  // the row of 430101 decides
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.attacker, 0);
    a = RollAttacker("", 1, 410601);
    EXPECT_EQ(a.attacker, 1);  // every roll is above 0
    // Status 0 means that the file was read but has no row late enough; -1, below, means that the
    // file is missing.
    EXPECT_EQ(RollAttacker("", 1, 440101).status, 0);
    EXPECT_EQ(RollAttacker("", 0, 420101).status, 0);
    EXPECT_EQ(RollAttacker("Kursk", 1, 430101).attacker, 0);
    EXPECT_EQ(RollAttacker("Other", 1, 430101).status, -1);

    EncounterPick e = PickEncounterType("", 1, 410101);
    EXPECT_EQ(e.status, 1);
    // The whole weight of 100 stands in the third column, which makes the mission type 3.
    EXPECT_EQ(e.missionType, 3);
    EXPECT_EQ(PickEncounterType("", 0, 410101).status, 0);

    // Rows after the first at or after the from-date (410701), through the
    // first after the to-date.
    EXPECT_EQ(SumReplacementPoints("", 1, 1, 410615, 410815), 20 + 40);
    EXPECT_EQ(SumReplacementPoints("", 1, 1, 410615, 410701), 20);
    // Here the starting row, 410701, is itself already after the to-date, so nothing is left to
    // add.
    EXPECT_EQ(SumReplacementPoints("", 1, 1, 410615, 410630), 0);
    EXPECT_EQ(SumReplacementPoints("", 1, 1, 411001, 411201), 0);
    EXPECT_EQ(SumReplacementPoints("", 2, 1, 410101, 411201), 0);
}

TEST(CampaignTables, LocationsAndBriefingTexts) {
    TestFolder folder;
    std::string places;
    for (int i = 1; i <= 10; ++i) places += "Place" + std::to_string(i) + " 0 " + std::to_string(i) + " 5 6\n";
    folder.Write("location.dat", "410601 100 3\n" + places + "\n420101 100 4\nOnly 0 1 2 3\n430101 0 5\n");
    SeedRandomWith(21);
    LocationPick pick = PickLocation("", 0, 410601);
    ASSERT_EQ(pick.status, 1);
    // Each place carries its own number as its second value, so name and numbers must come from
    // the same line whichever place is drawn.
    EXPECT_EQ(pick.mapName, "Place" + std::to_string(pick.a));
    EXPECT_EQ(pick.b, 5);
    EXPECT_EQ(pick.c, 6);
    // The second theatre lists one place after its date line: a draw past it is an error.
    bool sawError = false;
    // Up to twenty draws give the error a chance to appear, since a draw that hits the one listed
    // place is a valid result too.
    for (int i = 0; i < 20 && !sawError; ++i) {
        pick = PickLocation("", 1, 420101);
        if (pick.status == -1) {
            sawError = true;
            EXPECT_NE(pick.error.find("fewer than"), std::string::npos);
        } else {
            EXPECT_EQ(pick.mapName, "Only");
        }
    }
    EXPECT_TRUE(sawError);
    EXPECT_EQ(PickLocation("", 1, 440101).status, -1);

    int32_t date = 410528;
    // One step from 410528 reaches 410601. The return value is the third number of that date line.
    EXPECT_EQ(AdvanceToLocationDate("", date, 0), 3);  // percent 100 ends at once
    EXPECT_EQ(date, 410601);

    // A group starts with its numbers of attack and defence texts, here 1 and 2, followed by the
    // two lists, each closed by an empty line.
    folder.Write("excuse1.dat", "1 2\nAttack one\n\nDefend one\nDefend two\n\n1 1\nSecond group attack\n\nX\n\n");
    std::string text;
    ASSERT_TRUE(PickBriefingText(1, 2, true, text));
    EXPECT_EQ(text, "Second group attack\n");
    ASSERT_TRUE(PickBriefingText(1, 1, false, text));
    EXPECT_TRUE(text == "Defend one\n" || text == "Defend two\n");
    EXPECT_FALSE(PickBriefingText(1, 3, true, text));
    EXPECT_EQ(SubstituteBriefingMarks("Attack the # near % with your $.", "German", "Battalion", "Orel"),
              "Attack the German near Orel with your Battalion.");
    // Inserted text is not scanned again: marks in names stay.
    EXPECT_EQ(SubstituteBriefingMarks("% and #", "100% #1", "", "Hill 50%"), "Hill 50% and 100% #1");
    // Fully replaced, 300 marks of two characters each would give 600 characters; the result is
    // cut at 399.
    EXPECT_EQ(SubstituteBriefingMarks(std::string(300, '%'), "", "", "xx").size(), 399u);
    EXPECT_FALSE(PickBriefingText(1, 0, true, text));
}

TEST(CampaignTables, MapDescriptionsLoadTheRandomMapSettings) {
    TestFolder folder;
    // Nearly all the numbers differ, so a value stored in the wrong setting is noticed.
    std::string line1 = "10 20 30 40 50 60 70 80 90 11 21 31 41 51 61 71 81 91 12 22 32 42 52 62 0 0 0 0 0 0 Steppe";
    folder.Write("Map Description.dat", line1 + "\n" + std::string(30 * 2, ' ') + "Second\n");
    g_randomMapSettings.lakeSwitch = true;
    g_randomMapSettings.reefs = 7;
    g_randomMapSettings.baseElevation = 3;
    EXPECT_EQ(ReadMapDescription(1), "Steppe");
    // This is a reference to the live global, so the last check of the test sees what the later
    // reads have written.
    const RandomMapSettings& s = g_randomMapSettings;
    EXPECT_EQ(s.theatre, -1);
    EXPECT_FALSE(s.lakeSwitch);
    EXPECT_EQ(s.reefs, 0);
    EXPECT_EQ(s.baseElevation, 3);
    EXPECT_EQ(s.hills, 10);
    EXPECT_EQ(s.bigWater, 60);
    EXPECT_EQ(s.forest, 21);
    // The twelfth number of the line is 31, yet this setting stays 0: the column is passed over,
    // and the next one, 41, goes to the hedges.
    EXPECT_EQ(s.unused12, 0);
    EXPECT_EQ(s.hedges, 41);
    EXPECT_EQ(s.rails, 81);
    EXPECT_EQ(s.industry, 52);
    EXPECT_EQ(MapDescriptionExists(2), 2);
    EXPECT_EQ(MapDescriptionExists(3), 0);
    EXPECT_EQ(ReadMapDescription(9), "");  // the last line, without numbers
    EXPECT_EQ(ReadMapDescription(0), "");
    EXPECT_EQ(s.hills, 0);
}

TEST(CampaignTables, LocationDatesPastTheLastYearAreDataErrors) {
    TestFolder folder;
    // Percent 0 never ends a day early: the date must run out by itself.
    folder.Write("location.dat", "991231 0 2\nPlace 0 1 2 3\n");
    int32_t date = 410528;
    EXPECT_EQ(AdvanceToLocationDate("", date, 0), 2);
    // The year runs on past 99 without wrapping: the day after 991228 is 1000101, the first date
    // above the row's 991231. That row is still within the limit, so no message is due.
    EXPECT_EQ(date, 1000101);
    EXPECT_TRUE(folder.messages.empty());

    folder.Write("location.dat", "410601 0 3\nPlace 0 1 2 3\n2147483647 0 7\nPlace 0 1 2 3\n");
    date = 410528;
    // No 32-bit date can be greater than 2147483647, so waiting for the day to pass that row could
    // never end. The row is reported instead, and the result 3 comes from the valid row before it.
    EXPECT_EQ(AdvanceToLocationDate("", date, 0), 3);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].caption, "Data Error");
    EXPECT_EQ(folder.messages[0].text,
              "The location table of theatre 0 holds the date 2147483647, after the last day 991231.");
}
