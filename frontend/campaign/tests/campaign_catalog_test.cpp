/*
 * Checks how the campaign catalogue is read and what is derived from it. Text in two formats
 * becomes entries, LoadCampaignCatalog joins the entries of both lists with those of the linked
 * campaigns, and theatre lookups then work by index and date in that joined list. The remaining
 * tests cover starting ranks, weather regions, the headquarters id, and commander and leader
 * names, which depend on the files present in the TestFolder.
 */
#include "frontend/campaign/campaign_catalog.h"

#include <gtest/gtest.h>

#include "frontend/common/testing/test_folder.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// After the title come the enemy, then the nation, the two dates, theatre lines up to 999, and the
// description up to "-1". The line "-2" ends the whole list.
const char kFormat2[] =
    "2\n"
    "Barbarossa\n1\n0\n410622 420630\n3 420630\n4 430101\n999 0\nThe first line.\nThe second.\n-1\n"
    "Kursk\n0\n1\n430705 430830\n1 0\n999 0\nSummer.\n-1\n"
    "-2\nNever read\n";

}  // namespace

TEST(CampaignCatalog, EntriesOfBothFormatsWithTheirTheatres) {
    std::vector<CampaignCatalogEntry> entries = ReadCampaignCatalog(kFormat2, false);
    ASSERT_EQ(entries.size(), 2u);
    const CampaignCatalogEntry& e = entries[0];
    EXPECT_EQ(e.displayName, "Barbarossa");
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.enemy, 1);
    EXPECT_EQ(e.nation, 0);
    EXPECT_EQ(e.startDate, 410622);
    EXPECT_EQ(e.endDate, 420630);
    EXPECT_EQ(e.description, "The first line.\nThe second.\n");
    // A theatre line holds up to and including its date: 420630 is still 3 and 420701 is 4. Past
    // the last line the first theatre applies again, so 430102 gives 3.
    struct Case {
        int32_t date, theatre;
    } cases[] = {{0, 3}, {420630, 3}, {420701, 4}, {430101, 4}, {430102, 3}, {450101, 3}};
    for (const Case& c : cases) EXPECT_EQ(CatalogTheatreForDate(e, c.date), c.theatre) << c.date;
    EXPECT_EQ(CatalogTheatreNameForDate(e, 421201), "Finland");

    // Format 1 has a single theatre number in place of the dated lines, so even 440101, after the
    // campaign's end, gives 2. With the flag true the first line goes to name, the field that
    // stays empty for "Barbarossa".
    std::vector<CampaignCatalogEntry> numbered =
        ReadCampaignCatalog("1\nDemo\n0\n1\n430101 430601\n2\nA data set.\n-1\n", true);
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(numbered[0].name, "Demo");
    EXPECT_EQ(CatalogTheatreForDate(numbered[0], 440101), 2);
    EXPECT_EQ(CatalogTheatreForDate(CampaignCatalogEntry{}, 0), 0);

    CampaignCatalogEntry many;
    // The list stops growing at 100 theatres; the last 20 calls leave its size as it is.
    for (int i = 0; i < 120; ++i) AddCatalogTheatre(many, i % 6, i);
    EXPECT_EQ(many.theatreIds.size(), 100u);
}

TEST(CampaignCatalog, TheWholeCatalogueAndTheEntryOfACampaign) {
    TestFolder folder;
    // The order of the sources fixes the indexes that saves refer to: two entries from this file,
    // then "Demo" at 2, then the linked campaign at 3.
    folder.Write("chardesc.txt", kFormat2);
    folder.Write("chardesc1.txt", "1\nDemo\n0\n1\n430101 430601\n5\nA data set.\n-1\n");
    folder.Write("Demo.lcg", "12 0 2\nThe Demo Front\n1 0 2 440601\nLinked.\n\n1 a.scl/ 1 2 -1 -1 -1 -1 -1 0 One\n");
    std::vector<CampaignCatalogEntry> all = LoadCampaignCatalog();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].displayName, "The Demo Front");
    EXPECT_TRUE(all[3].linked);
    EXPECT_EQ(all[3].name, "Demo.lcg");
    EXPECT_EQ(all[3].commandLevel, 2);
    EXPECT_EQ(all[3].firstBattleId, 1);
    EXPECT_EQ(all[3].endDate, 0);
    EXPECT_EQ(CatalogTheatreForDate(all[3], 0), 2);

    CampaignCatalogEntry entry;
    ASSERT_TRUE(ReadCatalogEntryAt(2, entry));
    EXPECT_EQ(entry.name, "Demo");
    EXPECT_FALSE(ReadCatalogEntryAt(3, entry));  // a linked entry is never a dynamic campaign's
    EXPECT_FALSE(ReadCatalogEntryAt(-1, entry));
    // The last argument counts only when the index has no entry, so the 9 is ignored for entries 0
    // and 2.
    EXPECT_EQ(CampaignTheatreForDate(0, 421201, 9), 4);
    EXPECT_EQ(CampaignTheatreForDate(2, 0, 9), 5);
    EXPECT_EQ(CampaignTheatreForDate(7, 0, 1), 1);  // no entry: the record's own
}

TEST(CampaignCatalog, RanksRegionsAndTheHeadquartersId) {
    int32_t ranks[] = {1, 2, 3, 1, 5, 7, 7, 1};  // levels 0 to 7... 0 and 6 give 1
    // The arrays pair by position and not by level: level 6 gives 1, level 3 gives 5, and levels 4
    // and 5 share 7. The out of range -1 gives 1 too.
    int32_t levels[] = {0, 1, 2, 6, 3, 4, 5, -1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(StartingRankForLevel(levels[i]), ranks[i]) << levels[i];
    int regions[] = {0, 1, 2, 1, 0, 2};
    for (int t = 0; t < 6; ++t) EXPECT_EQ(WeatherRegionOfTheatre(t), regions[t]) << t;
    // A plain sum fits 48 + 7 = 55 and 0 + 23 = 23 but not 50, which gives 79 instead of 57.
    EXPECT_EQ(CommanderHqUnitId(50, 7), 79);
    EXPECT_EQ(CommanderHqUnitId(48, 7), 55);
    EXPECT_EQ(CommanderHqUnitId(0, 23), 23);
}

TEST(CampaignCatalog, CommanderNamesThatCannotNameTheCampaignsFiles) {
    TestFolder folder;
    // An existing file blocks its name whatever the case of the letters, so "Demo" and "TAKEN" are
    // refused. A ".ccl" blocks only while allowLinked is false.
    folder.Write("demo.org", "");
    folder.Write("Taken.ccd", "");
    folder.Write("Linked.ccl", "");
    struct Case {
        const char* name;
        bool allowLinked;
        bool ok;
    } cases[] = {
        {"Hans Mueller", false, true}, {"von_Kluge-2", false, true}, {"", false, false},
        {"-k", false, false},          {"a  b", false, false},      {" a", false, false},
        {"a ", false, false},          {"../x", false, false},      {"a/b", false, false},
        {"a\\b", false, false},        {"a*b", false, false},       {"Demo", false, false},
        {"TAKEN", false, false},       {"Linked", false, false},    {"Linked", true, true},
        {"Twenty characters xx", false, false},
    };
    // An empty text means that the name can be used. One blank between words is accepted; two
    // together, or one at either end, are not.
    for (const Case& c : cases) EXPECT_EQ(CommanderNameProblem(c.name, c.allowLinked).empty(), c.ok) << c.name;
    EXPECT_EQ(CommanderNameProblem("Taken"), "This Name is already in use, please choose another...");
}

TEST(CampaignCatalog, LeaderNamesFromTheNationsList) {
    TestFolder folder;
    EXPECT_EQ(RandomLeaderName(1), "Anonymous");
    // With a single line the random choice has one possible result and can be compared exactly.
    folder.Write("leader1.oob", "Guderian\n");
    EXPECT_EQ(RandomLeaderName(1), "Guderian");
    folder.Write("leader1.oob", "Guderian\nHoth\nManstein\n");
    std::string name = RandomLeaderName(1);
    EXPECT_TRUE(name == "Guderian" || name == "Hoth" || name == "Manstein") << name;
}
