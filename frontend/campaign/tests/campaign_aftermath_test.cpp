/*
 * Checks what a battle does to a campaign record: the rating and score ratio, a medal, rank and
 * command level by points, and the commander's fate. Tests that need data files first make a
 * TestFolder, write the files there, and let the functions find them by bare names such as
 * "campaign.pdt". Results are read from the BattleAftermath, from the record or from the save
 * written to disk. The command level thresholds and the seed clock are global, so a test sets them
 * before it relies on them.
 */
#include "frontend/campaign/campaign_aftermath.h"

#include <gtest/gtest.h>

#include "frontend/campaign/linked_campaign.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/common/text_lines.h"

using namespace frontend;
using frontend::testing::CampaignPdt;
using frontend::testing::TestFolder;

namespace {

// A block of section 6: the class line and 22 names "<class>-<nation>".
std::string MedalBlock(int cls, const char* threshold) {
    std::string text = std::to_string(cls) + " " + threshold + "\n";
    // Names count nations from 0, so a record of nation 1 takes the second name: for class 2 that
    // is "Medal2-1".
    for (int n = 0; n < 22; ++n) text += "Medal" + std::to_string(cls) + "-" + std::to_string(n) + "\n";
    return text;
}

// Nothing is saved here. The unnamed parameter is not read, but it makes the caller hold a folder
// before the record, whose name decides the file "Hans.ccd". The campaign starts unfinished, as
// 430710 lies before 431231.
CampaignRecord SavedCampaign(const TestFolder&) {
    CampaignRecord r;
    r.commanderName = "Hans";
    r.nation = 1;
    r.rank = 3;
    r.commandLevel = 1;
    r.portrait = 7;
    r.startDate = 430701;
    r.currentDate = 430710;
    r.endDate = 431231;
    r.location = "Orel";
    return r;
}

}  // namespace

TEST(BattleAftermath, RatiosGiveTheirRatings) {
    // The upper bounds are inclusive: 0.7, 1.3 and 2.0 keep the lower rating, and the next
    // hundredth moves up.
    struct Case {
        float ratio;
        int32_t rating;
    } cases[] = {{0.f, 0}, {0.7f, 0}, {0.71f, 1}, {1.3f, 1}, {1.31f, 2}, {1.5f, 2}, {2.f, 2}, {2.01f, 3}, {7.f, 3}};
    for (const Case& c : cases) EXPECT_EQ(RatingForRatio(c.ratio), c.rating) << c.ratio;
    EXPECT_STREQ(RatingName(2), "Good");
    // A rating past the last one gives an empty string, not null, so it can be printed directly.
    EXPECT_STREQ(RatingName(4), "");
}

TEST(BattleAftermath, TheReturnNeedsItsSaveAndItsBattleFile) {
    // With b above 0 the ratio is a / b, so 30 and 20 give 1.5; without a positive b a dynamic
    // campaign gets a + 2. The ratio is expected even where the return is not valid, so callers
    // must look at valid and not at the ratio.
    struct Case {
        int32_t a, b;
        bool ccd, ccl, cpn;
        bool valid, linked;
        float ratio;
    } cases[] = {
        {30, 20, true, false, true, true, false, 1.5f},
        {5, -1, true, false, true, true, false, 7.f},   // a + 2
        {5, 0, true, false, true, true, false, 7.f},    // only a ".ccd": dynamic, as for b < 0
        {1, 0, false, true, true, true, true, 0.f},     // linked
        {30, 20, true, false, false, false, false, 1.5f},  // no battle file: a repeated return
        {30, 20, false, false, true, false, false, 1.5f},  // no save
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.ccd << c.ccl << c.cpn);
        TestFolder folder;
        CampaignRecord saved = SavedCampaign(folder);
        // A start other than zero shows that the points come from the save and that the score is
        // added to them: 100 and 30 give 130.
        saved.campaignPoints = 100;
        if (c.ccd) {
            ASSERT_TRUE(SaveCampaign(saved));
        }
        if (c.ccl) folder.Write("Hans.ccl", "Demo.lcg\n1 1 430701 1\n0\n-1\n");
        if (c.cpn) folder.Write("Hans.cpn", "1\n");
        // The linked row needs these readers in place before InitBattleAftermath, since a ".ccl"
        // save is read through them.
        InstallLinkedCampaignReaders();
        CampaignRecord record;
        BattleAftermath m;
        InitBattleAftermath(m, record, "Hans", c.a, c.b);
        EXPECT_EQ(m.valid, c.valid);
        EXPECT_EQ(m.linked, c.linked);
        EXPECT_FLOAT_EQ(m.scoreRatio, c.ratio);
        EXPECT_EQ(m.battleFileName, "Hans.cpn");
        if (c.valid && !c.linked) {
            EXPECT_EQ(record.campaignPoints, 100 + c.a);
        }
        ReleaseCampaignContents(record);
    }
}

TEST(BattleAftermath, DecorationsComeFromTheHighestPassedBlock) {
    // For 1.5 the search passes 1.0 and 1.4 and stops at 3.0, which leaves class 2. Each later
    // block replaces the earlier result, so only one medal is given.
    struct Case {
        float ratio;
        std::string section;
        int32_t medalClass;
        const char* name;
    } cases[] = {
        {1.5f, MedalBlock(1, "1.0") + MedalBlock(2, "1.4") + MedalBlock(3, "3.0"), 2, "Medal2-1"},
        {5.f, MedalBlock(1, "1.0") + MedalBlock(2, "1.4"), 2, "Medal2-1"},  // the section ends
        {0.9f, MedalBlock(1, "0.5"), 0, ""},                                 // below 1: never
        {1.2f, MedalBlock(1, "1.3"), 0, ""},
        {9.f, MedalBlock(1, "1") + MedalBlock(2, "1") + MedalBlock(3, "1") + MedalBlock(4, "1") + MedalBlock(5, "1") +
                  MedalBlock(6, "1") + MedalBlock(7, "1"),
         6, "Medal6-1"},  // six classes at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        TestFolder folder;
        std::vector<std::string> sections(7);
        // The vector index is the section number, so six empty sections have to stand before the
        // medals.
        sections[6] = c.section;
        folder.Write("campaign.pdt", CampaignPdt(sections));
        CampaignRecord record;
        record.nation = 1;
        BattleAftermath m;
        AwardDecoration(m, record, c.ratio);
        EXPECT_EQ(m.medalClass, c.medalClass);
        EXPECT_EQ(m.medalName, c.name);
        // medals[k] counts class k + 1: class 2 raises medals[1] alone, and class 0 leaves all six
        // at zero.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(record.medals[k], k + 1 == c.medalClass ? 1 : 0);
    }
    // A file that ends inside the search gives nothing.
    TestFolder folder;
    // The six "-1" lines close sections 0 to 5. The ratio 1.5 does pass the 1.0 of the block, but
    // no further class line or "-1" follows it, so no medal is given.
    folder.Write("campaign.pdt", "-1\n-1\n-1\n-1\n-1\n-1\n" + MedalBlock(1, "1.0"));
    CampaignRecord record;
    BattleAftermath m;
    AwardDecoration(m, record, 1.5f);
    EXPECT_EQ(m.medalClass, 0);
}

TEST(BattleAftermath, RanksAndCommandLevelsFollowThePoints) {
    TestFolder folder;
    std::vector<std::string> sections(5);
    // Lines hold a rank and its lowest points. 499 stays at rank 2, while 500 reaches the last
    // line and gives 0, the same result as points below the first line.
    sections[3] = "1 0\n2 100\n3 500\n";
    // Level 0 is skipped and level 7 stops the reading, so the "3 1" behind it is not used and
    // level 3 keeps its default of 25000.
    sections[4] = "1 100\n0 5\n2 300\n7 1\n3 1\n";
    folder.Write("campaign.pdt", CampaignPdt(sections));
    struct Case {
        int32_t points, rank;
    } ranks[] = {{-5, 0}, {0, 1}, {99, 1}, {100, 2}, {499, 2}, {500, 0}};
    for (const Case& c : ranks) EXPECT_EQ(RankForPoints(c.points), c.rank) << c.points;

    ResetLevelPointThresholds();
    struct Level {
        int32_t points, level;
    } levels[] = {{99, 0}, {100, 1}, {299, 1}, {300, 2}, {25000, 3}, {6000000, 6}};
    for (const Level& c : levels) EXPECT_EQ(CommandLevelForPoints(c.points), c.level) << c.points;
    EXPECT_EQ(g_levelPointThresholds[2], 25000);  // the section ended at 7
    // Thresholds read from a file stay in the global array. Without this reset the 300 for level 2
    // would still hold below, and 2000 points would give level 2 instead of 1.
    ResetLevelPointThresholds();

    TestFolder empty;
    EXPECT_EQ(RankForPoints(1000), 0);
    EXPECT_EQ(CommandLevelForPoints(2000), 1);
}

TEST(BattleAftermath, RankTitlesAndDates) {
    const char* titles[] = {"N/A", "Lt. General", "Lieutenant", "Captain", "Major", "Lt. Colonel",
                            "Colonel", "Brig. General", "Major General", "Lt. General"};
    // The titles are shifted by one so that rank -1 can be tested; ranks 0 and 8 share a title.
    for (int rank = -1; rank <= 8; ++rank) EXPECT_STREQ(RankTitle(0, rank), titles[rank + 1]) << rank;
    // The date is year, month and day in two digits each. November plus 2 is month 13, which
    // carries into January of the next year; the day is kept.
    EXPECT_EQ(AddMonths(431105, 2), 440105);
    EXPECT_EQ(AddMonths(431201, 1), 440101);
    EXPECT_EQ(AddMonths(430310, 3), 430610);
}

TEST(BattleAftermath, FateTextsTakeTheirMarksWithoutRescanning) {
    // The name itself holds both marks. If the inserted text were searched again, its "$" would
    // turn into "Major".
    EXPECT_EQ(SubstituteFateMarks("% ($) %", "Major", "A$%"), "A$% (Major) A$%");
    TestFolder folder;
    // The sections stand in the order wounded, captured, killed, each with a count first. Blank
    // lines and a line that begins with a blank are passed over, and the last section may end with
    // the file.
    folder.Write("wound1.dat", "\n2\nWounded % one\n\nWounded $ two\n-1\n1\nCaptured, $ %.\n-1\n1\n Not a text\nKilled %\n");
    CampaignRecord r;
    r.nation = 1;
    r.rank = 3;
    r.commanderName = "Hans";
    EXPECT_EQ(ChooseFateText(r, COMMANDER_FATE_CAPTURED), "Captured, Major Hans.");
    EXPECT_EQ(ChooseFateText(r, COMMANDER_FATE_KILLED), "Killed Hans");
    std::string wounded = ChooseFateText(r, COMMANDER_FATE_WOUNDED);
    EXPECT_TRUE(wounded == "Wounded Hans one" || wounded == "Wounded Major two") << wounded;
    r.nation = 2;
    EXPECT_EQ(ChooseFateText(r, COMMANDER_FATE_KILLED), "");
}

TEST(BattleAftermath, TheCommandersFateEndsOrDelaysTheCampaign) {
    for (uint32_t seed = 1; seed < 40; seed += 3) {
        TestFolder folder;
        // A lambda without captures can still read a static, so the seed gets to the clock this
        // way.
        static uint32_t s_seed;
        s_seed = seed;
        SetSeedClock([]() -> uint32_t { return s_seed; });
        CampaignRecord r = SavedCampaign(folder);
        CommanderFate fate = RollCommanderFate(r);
        if (fate.fate == COMMANDER_FATE_WOUNDED) {
            EXPECT_EQ(fate.picture, "Wound1.bmp");
            // A wound costs one to three months. Even the longest, to 431010, ends before 431231,
            // so the campaign goes on.
            EXPECT_TRUE(r.currentDate == 430810 || r.currentDate == 430910 || r.currentDate == 431010);
            EXPECT_FALSE(IsCampaignFinished(r));
        } else {
            EXPECT_EQ(fate.picture, fate.fate == COMMANDER_FATE_CAPTURED ? "Capture1.bmp" : "Dead1.bmp");
            EXPECT_EQ(r.endDate, r.currentDate);
            EXPECT_TRUE(IsCampaignFinished(r));
        }
        // Nothing in this test saves the record, so finding the end date in "Hans.ccd" shows that
        // RollCommanderFate did.
        EXPECT_NE(folder.Read("Hans.ccd").find(std::to_string(r.endDate)), std::string::npos);
    }
}
