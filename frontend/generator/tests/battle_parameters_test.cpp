/*
 * Checks the numbers a battle is built from: mission values, objectives, map size, turn limits and
 * the generator log. A test typically writes a campaign.pdt into a TestFolder, fills a
 * BattleGenerator through InitBattleGenerator and then calls one reading step on it. Results go
 * partly into the record and partly into globals such as g_mapDimensions, and some steps read
 * globals such as g_battleConditions, so these are set before the call. Random results are checked
 * as ranges whose bounds follow from the table row and the size of the random step.
 */
#include <gtest/gtest.h>

#include "frontend/campaign/campaign_record.h"
#include "frontend/campaign/campaign_state.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/generator/battle_generator.h"

using namespace frontend;
using frontend::testing::CampaignPdt;
using frontend::testing::TestFolder;

namespace {

// Mission rows: air 3/1, A/I 40/50, ammunition 10/20, fortification counts
// 1/0 and modifiers 0/0.
std::string MissionRows() {
    std::string rows;
    // Missions 1 to 11 share one row, so a test can change the mission type without changing the
    // table values.
    for (int m = 1; m <= 11; ++m) rows += "0 0 0 0 0 0 3 1 40 50 10 20 1 0 0 0\n";
    return rows;
}

std::string StandardPdt() {
    // Sections are found by position, counted from 0, so unused ones must stay as empty strings.
    // Section 2 holds the modifiers by year, 7 the points rows, 10 the map rows (level, width,
    // height, two point values, objectives) and 12 the turn limits: level, base turns, then extras
    // by ground.
    return CampaignPdt({MissionRows(), "4 1000\n", "43 2 5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "", "", "", "",
                        "0 100\n1 600\n2 1200\n", "", "", "1 20 14 100 50 2\n2 30 20 200 50 3\n", "",
                        "1 8 2 4 6 0\n3 12 1 1 1 0\n"});
}

}  // namespace

TEST(BattleParameters, MissionValuesFortificationsAndAirSupport) {
    TestFolder folder;
    folder.Write("campaign.pdt", StandardPdt());
    // Seeded once for both passes, so the second continues the random sequence and the bounds must
    // hold for either.
    SeedRandomWith(1);
    for (int visibility : {14, 15}) {
        BattleGenerator record;
        InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, 1, 3, 3, "");
        // No map size is read here, so width, height and hex count (20 x 14 = 280) must be set
        // before features are placed.
        g_mapDimensions = {20, 14, 280};
        g_battleConditions.visibility = visibility;
        ReadMissionParameters(record);
        int features = 0;
        for (MapFeature* f = record.features; f; f = f->next) {
            ++features;
            EXPECT_EQ(f->kind, 4);
            EXPECT_EQ(f->owner, 0);  // side 1 attacks, side 0 defends
            EXPECT_GE(f->x, 0);
            EXPECT_LT(f->x, 20);
            EXPECT_LT(f->y, 14);
        }
        EXPECT_EQ(features, 27);  // 3 to the power of level 3, times column 13
        EXPECT_GE(record.aiValue[1], 41);  // the attacker's column 9 plus 1-10
        EXPECT_LE(record.aiValue[1], 50);
        EXPECT_GE(record.aiValue[0], 51);
        // Modifiers of 1943: Russian 2, German 5. German ammunition
        // 10 + 1..12 + 10 + 69, Russian 20 + 1..12 + 4 + 69.
        EXPECT_GE(record.ammunition[1], 90);
        EXPECT_LE(record.ammunition[1], 101);
        // The modifiers count double: 2 x 2 = 4 for the Russians, so the lowest value is 20 + 1 +
        // 4 + 69 = 94.
        EXPECT_GE(record.ammunition[0], 94);
        EXPECT_LE(record.ammunition[0], 105);
        EXPECT_GE(record.smoke[0], 7);
        EXPECT_LE(record.smoke[0], 16);
        // The limit lies between the two passes: at 14 both sides get nothing in spite of their
        // table values 3 and 1.
        if (visibility == 14) {
            EXPECT_EQ(record.airSupport[0], 0);
            EXPECT_EQ(record.airSupport[1], 0);
        } else {
            // Side 1 attacks: 3 + 3 + 1..7 + 5 - 5; side 0: 1 + 3 + 1..7 + 2 - 5.
            EXPECT_GE(record.airSupport[1], 7);
            EXPECT_LE(record.airSupport[1], 13);
            EXPECT_GE(record.airSupport[0], 2);
            EXPECT_LE(record.airSupport[0], 8);
        }
    }
    CloseGeneratorLog();
}

TEST(BattleParameters, ObjectivesShareTheirTotal) {
    TestFolder folder;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        SeedRandomWith(seed);
        BattleGenerator record;
        InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, 0, 1, 3, "");
        // Count and total are passed in, so this test needs no campaign.pdt.
        AddObjectives(record, 2, 250);
        ASSERT_NE(record.features, nullptr);
        MapFeature* second = record.features;  // newest first
        MapFeature* first = second->next;
        ASSERT_NE(first, nullptr);
        // Shares are rounded up to a multiple of 5. With d = 1 the first is 63, stored as 65, and
        // the second 187, stored as 190: 255 together, within the 4 + 4 that rounding can add.
        EXPECT_EQ(first->value % 5, 0);
        EXPECT_EQ(second->value % 5, 0);
        // b = 62 each; the first takes 62 + d (d 1..126), the second the rest.
        EXPECT_GE(first->value, 65);
        EXPECT_LE(first->value + second->value, 250 + 8);
        EXPECT_GE(first->value + second->value, 250);
        EXPECT_EQ(first->owner, 1);  // side 0 attacks: the German nation defends
        EXPECT_EQ(first->kind, FEATURE_OBJECTIVE);
    }
    CloseGeneratorLog();
}

TEST(BattleParameters, MapSizeExitObjectivesAndRiverCrossings) {
    TestFolder folder;
    folder.Write("campaign.pdt", StandardPdt());
    const int missions[] = {3, 9, 1, 6};
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SeedRandomWith(seed);
        BattleGenerator record;
        // Seeds 1, 2, 3 and 4 give missions 9, 1, 6 and 3, then the cycle repeats.
        const int mission = missions[seed % 4];
        InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, 1, 1, mission, "");
        ReadMapSize(record);
        EXPECT_GE(g_mapDimensions.width, 20);
        // 20 plus 19% is 23 in whole numbers, and the width must be even, hence 24.
        EXPECT_LE(g_mapDimensions.width, 24);
        EXPECT_EQ(g_mapDimensions.width % 2, 0);
        // Meeting Engagement and Highway Clearing add a fifth, River Crossing a half.
        int height = mission == 3 ? 14 : mission == 6 ? 21 : 16;
        EXPECT_GE(g_mapDimensions.height, height);
        // With integer division the base heights 14, 16 and 21 can grow by 2, 3 and 3 rows, to 16,
        // 19 and 24.
        EXPECT_LE(g_mapDimensions.height, height + 19 * height / 100);
        int objectives = 0, exits = 0;
        // An exit has the value -1 and shares the list with the objectives. The conditional yields
        // the counter itself, so the increment reaches the chosen one.
        for (MapFeature* f = record.features; f; f = f->next) (f->value == -1 ? exits : objectives)++;
        EXPECT_EQ(objectives, 2);
        EXPECT_EQ(exits, mission == 9 ? 1 : 0);
        if (exits) {
            EXPECT_EQ(record.features->owner, 1);  // the attacking nation
        }
    }

    BattleGenerator crossing;
    InitBattleGenerator(crossing, 1, 0, nullptr, nullptr, 430601, 1, 2, 6, "");
    // Cleared first, so the check below proves that DecideRiverCrossing switched it on.
    g_randomMapSettings.riverSwitch = false;
    DecideRiverCrossing(crossing);
    EXPECT_EQ(crossing.missionType, 6);
    EXPECT_TRUE(g_randomMapSettings.riverSwitch);
    EXPECT_GE(g_randomMapSettings.rivers, 4);
    EXPECT_LE(g_randomMapSettings.rivers, 10);
    // The designation is read from the global campaign, not from the record: the same record now
    // turns from mission type 6 into 7.
    g_campaign.designation = "B0110001";  // a tank formation
    DecideRiverCrossing(crossing);
    EXPECT_EQ(crossing.missionType, 7);
    // g_campaign outlives the test, so the tank designation must not reach later tests.
    ResetCampaignRecord(g_campaign);
    CloseGeneratorLog();
}

TEST(BattleParameters, PointsTurnLimitsAndTheLog) {
    TestFolder folder;
    folder.Write("campaign.pdt", StandardPdt());
    EXPECT_EQ(ReadPointsRow(1), 600);
    EXPECT_EQ(ReadPointsRow(2), 1200);
    // A level without a row is worth 0 points.
    EXPECT_EQ(ReadPointsRow(5), 0);
    BattleGenerator record;
    InitBattleGenerator(record, 9, 1, nullptr, nullptr, 440601, 0, 1, 2, "");
    // Read before CloseGeneratorLog, so the opening lines must already be in the file by then.
    EXPECT_EQ(folder.Read("campaign.log"),
              "campaign generation log\n"
              "nation = 9, enemy = 1, date = 440601, attacker = 0, level = 1, mission type = 2\n");
    // The row "1 8 2 4 6 0" gives 8 + 2 for L, 8 + 4 for M and 8 + 6 for S; F and no ground at all
    // keep the base of 8.
    const struct { char ground; int turns; } limits[] = {{'L', 10}, {'M', 12}, {'S', 14}, {'F', 8}, {0, 8}};
    for (const auto& l : limits) EXPECT_EQ(ReadTurnLimit(record, l.ground), l.turns) << l.ground;
    record.commandLevel = 4;
    EXPECT_EQ(ReadTurnLimit(record, 'L'), 10);  // no row: the default
    record.commandLevel = 1;
    // ComputeScenarioLength takes the ground from this global, while ReadTurnLimit gets it as an
    // argument.
    g_battleConditions.ground = 'L';
    for (int i = 0; i < 50; ++i) {
        int length = ComputeScenarioLength(record);
        EXPECT_GE(length, (10 - 1) * 6 + 24);  // -19% of 10 turns is 1.9, truncated
        // 20% more than 10 turns is 12, so the longest battle is 12 x 6 + 24 = 96 and the shortest
        // 9 x 6 + 24 = 78.
        EXPECT_LE(length, 12 * 6 + 24);
    }
    GeneratorLog("considering force = %s %s [%d]", "C0100001", "1st Company", 72);
    int32_t needs[kRoleCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, -10};
    // A space goes before each number, so the expected text has two spaces after the equals sign.
    GeneratorLogNeeds("Doing 25% pass, needs = ", needs);
    CloseGeneratorLog();
    EXPECT_NE(folder.Read("campaign.log")
                  .find("considering force = C0100001 1st Company [72]\n"
                        "Doing 25% pass, needs =  1 2 3 4 5 6 7 8 9 -10\n"),
              std::string::npos);
    // A message sent after closing is dropped; it does not reopen the log.
    GeneratorLog("not logged");
    EXPECT_EQ(folder.Read("campaign.log").find("not logged"), std::string::npos);
}

TEST(BattleParameters, MapRowsTheGeneratorCannotTakeAreRefused) {
    // The limits are met from just outside: 401 is one more than 400, and 281 one more than 20 x
    // 14 hexes. The last row has two point values at the 32-bit maximum, whose sum no longer fits
    // in 32 bits.
    const struct {
        const char* row;
        const char* says;
    } cases[] = {
        {"1 32768 14 100 50 2", "is 32768 x 14 hexes; at most 400 x 400"},  // wrapped negative in 16 bits
        {"1 20 401 100 50 2", "is 20 x 401 hexes"},
        {"1 20 14 100 50 281", "asks for 281 objectives on a map of 280 hexes"},
        {"1 20 14 2147483647 2147483647 2", "objective points of command level 1 lie outside"},
    };
    for (const auto& c : cases) {
        // A new folder for each row starts with no messages, so the single message counted below
        // belongs to this row.
        TestFolder folder;
        folder.Write("campaign.pdt", CampaignPdt({MissionRows(), "", "", "", "", "", "", "", "", "", c.row}));
        SeedRandomWith(3);
        BattleGenerator record;
        InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, 1, 1, 3, "");
        ReadMapSize(record);
        // The defaults stand: 20 x 14 and two objectives.
        EXPECT_LE(g_mapDimensions.width, 24) << c.row;
        EXPECT_LE(g_mapDimensions.height, 16) << c.row;
        int objectives = 0;
        for (MapFeature* f = record.features; f; f = f->next) ++objectives;
        EXPECT_EQ(objectives, 2) << c.row;
        ASSERT_EQ(folder.messages.size(), 1u) << c.row;
        EXPECT_EQ(folder.messages[0].caption, "Data Error");
        EXPECT_NE(folder.messages[0].text.find(c.says), std::string::npos) << folder.messages[0].text;
        EXPECT_NE(folder.messages[0].text.find("(campaign.pdt, section 10)"), std::string::npos);
    }
}

TEST(BattleParameters, TurnLimitsPastTheScenarioLengthAreRefused) {
    TestFolder folder;
    std::vector<std::string> sections(13);
    sections[0] = MissionRows();
    // 20 + 2147483647 = 2147483667 exceeds 32 bits, yet the message must quote it, so the sum has
    // to be formed in a wider type. The value -5 lies below the range and 999 is its last allowed
    // value.
    sections[12] = "1 20 2147483647 0 0 0\n2 -5 0 0 0 0\n3 999 0 0 0 0\n";
    folder.Write("campaign.pdt", CampaignPdt(sections));
    BattleGenerator record;
    InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, 1, 1, 3, "");
    EXPECT_EQ(ReadTurnLimit(record, 'M'), 20);  // the ground has no extra
    EXPECT_TRUE(folder.messages.empty());
    const struct { int level; char ground; const char* says; } cases[] = {
        {1, 'L', "command level 1 is 2147483667 turns; 0 to 999"},
        {2, 'M', "command level 2 is -5 turns"},
    };
    for (const auto& c : cases) {
        // Messages pile up in the folder, and the count of 1 below is per case.
        folder.messages.clear();
        record.commandLevel = c.level;
        EXPECT_EQ(ReadTurnLimit(record, c.ground), 10) << c.level;  // the default
        ASSERT_EQ(folder.messages.size(), 1u);
        EXPECT_EQ(folder.messages[0].caption, "Data Error");
        EXPECT_NE(folder.messages[0].text.find(c.says), std::string::npos) << folder.messages[0].text;
    }
    record.commandLevel = 3;
    // 999 + 0 is the limit itself and is accepted.
    EXPECT_EQ(ReadTurnLimit(record, 'L'), 999);
    CloseGeneratorLog();
}
