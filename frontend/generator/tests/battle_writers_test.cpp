/*
 * Checks the text of the scenario, organization and map files, largely against exact strings, so a
 * moved field or a lost space fails a test. Unit trees are built by hand with Node, given states
 * and positions, and handed to the writers, which also read globals such as g_mapDimensions,
 * g_battleConditions and g_memberSlot. Writers store results back as well: the header call fills
 * the record, and SideUnitLines changes entry times, the member slot and the next boat number. The
 * order of calls within a test therefore matters.
 */
#include "frontend/generator/battle_writers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/generator/generator_state.h"
#include "frontend/generator/random_map.h"
#include "platform/core/text_writer.h"

using namespace frontend;
using frontend::testing::CampaignPdt;
using frontend::testing::TestFolder;

namespace {

// The defaults make a foot unit of strength 8. Carriers pass class 0x4 with capability 0x40, and
// the towed gun passes class 0x0. A null parent makes a root, which the test either frees with
// FreeUnitTree or hangs on a record.
UnitNode* Node(UnitNode* parent, const char* designation, int id, int strength = 8, uint32_t classFlags = 0x2,
               uint32_t capability = 0) {
    auto* n = new UnitNode;
    SetDesignation(*n, designation);
    n->unitId = id;
    n->strength = strength;
    n->classMask[0] = classFlags;
    n->classMask[1] = capability;
    AttachChild(n, parent);
    return n;
}

// Counts line ends, so a last line without one would not be included.
int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(BattleWriters, HeaderLinesCarryTheRecordInTheirOrder) {
    TestFolder folder;
    std::string missions;
    for (int m = 1; m <= 11; ++m) missions += "0 0 0 0 0 0 2 1 40 45 20 15 0 0 0 0\n";
    folder.Write("campaign.pdt", CampaignPdt({missions, "", "", "", "", "", "", "", "", "", "", "",
                                              "1 10 2 3 5 0\n"}));
    SeedRandomWith(21);
    BattleGenerator record;
    InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430700, 1, 1, 3, "");
    g_mapDimensions = {20, 14, 280};
    g_battleConditions = {'F', 'M', 'F', 'N', 12};
    // This call also works out length, smoke, ammunition and A/I values and stores them in the
    // record, so the checks on those fields must come after it.
    std::string header = ScenarioHeaderText(record, "Random3.MAP", "Random3.ORG");
    // 13 turns less 19% (2.47, truncated to 2) are 11, and 11 x 6 + 24 = 90, the same sum as here.
    EXPECT_GE(record.scenarioLength, (10 - 1) * 6 + 24 + 12);  // ground M: 10 + 3 turns, -19% .. +20%
    EXPECT_LE(record.scenarioLength, 15 * 6 + 24);
    EXPECT_EQ(record.airSupport[0], 0);  // visibility 12: no air support
    // The drawn values are taken from the record, so this proves their place in the text; their
    // size is checked separately. The letters F, M, F, N become codes 1 2 1 2.
    EXPECT_EQ(header, platform::StrPrintf("1\nStatic Line\n0 1 0 %d\n1 2 1 2 12 \n0 0 %d %d %d %d\n1\n0 0 0 0 3\n"
                                          "%d %d 0 0\nRandom3.MAP\nRandom3.ORG\n",
                                          record.scenarioLength, record.smoke[0], record.smoke[1],
                                          record.ammunition[0], record.ammunition[1], record.aiValue[0],
                                          record.aiValue[1]));
    EXPECT_GE(record.aiValue[1], 41);  // side 1 attacks: column 9 plus 1-10
    EXPECT_GE(record.aiValue[0], 46);
    // N was code 2 in the fourth field above but is 0 in the second and third, so a letter is
    // valid per field, not in general.
    g_battleConditions = {'X', 'N', 'N', 'Q', 3};
    header = ScenarioHeaderText(record, "a", "b");
    EXPECT_NE(header.find("\n0 0 0 0 3 \n"), std::string::npos);  // unknown letters are code 0
    CloseGeneratorLog();
}

TEST(BattleWriters, GroupsPairCarriersWithGunsThenWithFootUnits) {
    g_mapDimensions = {20, 14, 280};
    BattleGenerator record;
    record.scenarioLength = 84;
    UnitNode* company = Node(nullptr, "C0102001", 9);
    // A reserve formation is written as a group: a header of 7, x, y, entry time, odds and member
    // count, then an indented line for each member.
    company->state = UNIT_STATE_RESERVE;
    company->x = 4;
    company->y = 13;
    company->facing = 1;
    company->entryTime = 6;
    company->reinforcementOdds = 30;
    // Two carriers meet one gun and three foot platoons: carrier 10 takes gun 12, carrier 11 takes
    // platoon 13, and 14 and 15 follow alone.
    Node(company, "P01007", 10, 10, 0x4, 0x40);
    Node(company, "P01007", 11, 10, 0x4, 0x40);
    Node(company, "P01010", 12, 4, 0x0);  // a towed gun
    for (int id = 13; id <= 15; ++id) Node(company, "P01001", id);
    for (UnitNode* c = company->firstChild; c; c = c->nextSibling) c->morale = 6;
    g_memberSlot = 1;
    // A member line holds type, id, facing, slot, strength, 100, morale, 0 and a last field that
    // is 16 for the unit paired with the carrier above it. The facing 1 comes from the company,
    // since the platoons were given none.
    EXPECT_EQ(SideUnitLines(record, company),
              "7 4 13 6 30 6\n"
              "    1007 10 1 1 10 100 6 0 0\n"
              "    1010 12 1 2 4 100 6 0 16\n"
              "    1007 11 1 2 10 100 6 0 0\n"
              "    1001 13 1 3 8 100 6 0 16\n"
              "    1001 14 1 3 8 100 6 0 0\n"
              "    1001 15 1 4 8 100 6 0 0\n");
    // The slot is kept in a global, so the next group goes on from where this one stopped.
    EXPECT_EQ(g_memberSlot, 5);

    // A group that would enter after the end gets a time within it.
    record.scenarioLength = 40;
    for (uint32_t seed = 1; seed < 20; ++seed) {
        SeedRandomWith(seed);
        // SideUnitLines writes the new time back into the company, so 48 must be restored for each
        // seed. The latest time allowed is 36, the last multiple of 6 below 40.
        company->entryTime = 48;
        std::string lines = SideUnitLines(record, company);
        EXPECT_EQ(company->entryTime % 6, 0);
        EXPECT_LE(company->entryTime, 36);
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test.
        EXPECT_EQ(lines.rfind("7 4 13 " + std::to_string(company->entryTime) + " 30 6\n", 0), 0u);
    }
    // A carrier without a partner is left out, and a platoon group has itself as member.
    UnitNode* trucks = Node(nullptr, "C0102002", 20);
    trucks->state = UNIT_STATE_RESERVE;
    Node(trucks, "P01007", 21, 10, 0x4, 0x40);
    // With its single member left out the group is empty, and its header is dropped too.
    EXPECT_EQ(SideUnitLines(record, trucks), "");
    UnitNode* staff = Node(nullptr, "P01301", 22, 0);
    staff->state = UNIT_STATE_RESERVE;
    g_memberSlot = 5;
    // In a group, strength 0 is written as 1; a unit placed on the map with strength 0 is skipped
    // instead, as the next test shows.
    EXPECT_EQ(SideUnitLines(record, staff), "7 0 0 0 0 1\n    1301 22 0 5 1 100 6 0 0\n");
    // Slot 5 is followed by 0.
    EXPECT_EQ(g_memberSlot, 0);
    FreeUnitTree(company);
    FreeUnitTree(trucks);
    FreeUnitTree(staff);
}

TEST(BattleWriters, UnitLinesOnAndOffTheMapWithTheirBoats) {
    g_mapDimensions = {20, 14, 280};
    BattleGenerator record;
    record.attacker = 1;
    UnitNode* company = Node(nullptr, "C0102001", 1);
    company->state = UNIT_STATE_SELECTED;
    UnitNode* a = Node(company, "P01301", 2, 3);
    a->x = 3;
    a->y = 9;
    a->facing = 1;
    a->place = 2;
    a->morale = 7;
    UnitNode* gun = Node(company, "P01010", 3, 4);
    gun->x = 7;
    gun->y = 24;  // 10 below the map
    gun->facing = gun->place = 1;
    gun->morale = 6;
    Node(company, "P01007", 4, 10)->state = UNIT_STATE_REMOVED;
    Node(company, "P01001", 5, 0);  // no strength: not written
    // A line starts with 0 for a unit on the map and 6 for one off it, then come x, y, type, id,
    // facing, place and strength. The removed unit 4 leaves no line.
    EXPECT_EQ(SideUnitLines(record, company),
              "0 3 9 1301 2 1 2 3 100 7 0 0\n"
              "6 7 24 1010 3 1 1 4 100 6 0 0\n");
    // Boats carry the attacking side's units whose size digit is not 0.
    record.nextBoatId = 40;
    record.boats = Node(nullptr, "P01073", 40, 6);
    // The boat follows its unit with the same hex and facing, in place 8. The gun P01010 gets
    // none, so one boat is used and the next number is 41.
    EXPECT_EQ(SideUnitLines(record, company),
              "0 3 9 1301 2 1 2 3 100 7 0 0\n"
              "0 3 9 1073 40 1 8 6 100 6 0 0\n"
              "6 7 24 1010 3 1 1 4 100 6 0 0\n");
    EXPECT_EQ(record.nextBoatId, 41);
    FreeUnitTree(company);
}

TEST(BattleWriters, OrganizationFileIndentsChildrenAndClosesFormations) {
    BattleGenerator record;
    record.date = 430715;
    UnitNode* k = Node(nullptr, "K0150001", 1);
    k->name = "I Corps";
    k->morale = 7;
    UnitNode* b = Node(k, "B0112001", 2);
    b->name = "II Battalion";
    b->morale = 7;
    UnitNode* p = Node(b, "P01001", 3);
    // The line end in the name must be dropped, or it would split the record over two lines of the
    // file.
    p->name = "Rifles\n";
    p->morale = 7;
    // A formation gets its End line even without children, while a platoon such as "Lone" gets
    // none.
    Node(b, "C0102001", 4)->name = "Empty Company";
    record.nationOrganization = k;
    record.ownsNationOrganization = true;
    record.enemyOrganization = Node(nullptr, "P00001", 5);
    record.enemyOrganization->name = "Lone";
    record.ownsEnemyOrganization = true;
    record.boats = Node(nullptr, "P01073", 7);
    record.boats->name = "Boats";
    record.boats->nextSibling = Node(nullptr, "P01073", 6);
    record.boats->nextSibling->name = "Boats";
    // Written as the second header line; the third, "7 43", is the month and year of the date.
    g_nextUnitId = 8;
    // Children stand four spaces deeper than their parent, and End is level with the children
    // rather than with the formation it closes. The boats come last, in list order and not by id.
    EXPECT_EQ(OrgFileText(record),
              "1\n8\n7 43\n"
              "K0150001 1 7 I Corps\n"
              "    B0112001 2 7 II Battalion\n"
              "        P01001 3 7 Rifles\n"
              "        C0102001 4 6 Empty Company\n"
              "            End\n"
              "        End\n"
              "    End\n"
              "P00001 5 6 Lone\n"
              "P01073 7 6 Boats\n"
              "P01073 6 6 Boats\n");
}

TEST(BattleWriters, MapFileRowsDigitsAndLabels) {
    TestFolder folder;
    // The file number matches region 2, and a single name makes the random choice certain.
    folder.Write("mapname2.txt", "Ivanovka\n");
    g_randomMapSettings = {};
    g_randomMapSettings.region = 2;
    g_mapDimensions = {14, 2, 28};
    // The cells are sized from g_mapDimensions, so the size must be set first.
    AllocateMapCells();
    for (int x = 0; x < 14; ++x) {
        g_mapCells[x].elevation = static_cast<int8_t>(x);
        g_mapCells[x].artVariant = static_cast<int8_t>(x % 7);
    }
    g_mapCells[0].terrain = 'w';
    // A side mask is written as the character 32 + mask: road 1 becomes "!" (33), and reef 63,
    // with all six sides set, becomes "_" (95).
    g_mapCells[1].sides[LAYER_ROAD] = 1;
    g_mapCells[2].sides[LAYER_REEF] = 63;
    g_townLabels = {{3, 1}};
    g_riverLabels = {{0, 1}};
    std::string text = MapFileText();
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // 3 header lines, 2 + 2 rows, 19 blocks of a flag and 2 rows, the variants.
    ASSERT_EQ(lines.size(), 3u + 2 + 2 + 19 * 3 + 3 + 2);
    EXPECT_EQ(lines[0], "3");
    EXPECT_EQ(lines[1], "14 2");
    EXPECT_EQ(lines[2], "0 20 1 1 0 -1");
    EXPECT_EQ(lines[3], "w             ");
    EXPECT_EQ(lines[5], "0123456789abc6");  // 13 is no level: '6'
    EXPECT_EQ(lines[7], "1");
    EXPECT_EQ(lines[8], std::string(" !") + std::string(12, ' '));
    EXPECT_EQ(lines[7 + 19 * 3], "1");  // the art variants follow the last block
    EXPECT_EQ(lines[8 + 19 * 3], "01234560123456");
    // Labels stand at the hex plus 0.5, and the number before the name is 0 for a town and 1 for a
    // river.
    EXPECT_EQ(lines[lines.size() - 2], "3.5 1.5 1 1 0 Ivanovka");
    EXPECT_EQ(lines.back(), "3.5 1.5 1 1 1 Ivanovka River");  // a river from column 0 is labelled at 3
    EXPECT_EQ(text.find('_'), std::string::npos);  // no Reef block without a theatre

    g_randomMapSettings.theatre = 3;  // the editors read the Reef block for theatres 3 and 4
    // The extra block is a flag line and two map rows.
    EXPECT_EQ(CountLines(MapFileText()), static_cast<int>(lines.size()) + 3);
    EXPECT_NE(MapFileText().find(std::string("  _") + std::string(11, ' ')), std::string::npos);
    FreeMapCells();
}

TEST(BattleWriters, NoForcesNoBattle) {
    TestFolder folder;
    BattleGenerator record;
    InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430700, 1, 1, 3, "");
    record.nationOrganization = Node(nullptr, "C0102001", 1);
    record.ownsNationOrganization = true;
    // The company exists but is not selected, and that counts as having no forces.
    EXPECT_EQ(WriteBattleScenario(record, "Random0", ".SCN"), 0);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].caption, "Data Error");
    // Now the first side passes, so the second refusal is due to the enemy.
    record.nationOrganization->state = UNIT_STATE_SELECTED;
    record.enemyOrganization = Node(nullptr, "C0002001", 2);
    record.ownsEnemyOrganization = true;
    EXPECT_EQ(WriteBattleScenario(record, "Random0", ".SCN"), 0);  // the enemy has nothing selected
    EXPECT_EQ(folder.messages.size(), 2u);
    // Both refusals come before anything is written, so no half-finished scenario is left behind.
    EXPECT_TRUE(folder.Read("Random0.SCN").empty());
    EXPECT_TRUE(folder.Read("Random0.MAP").empty());
    CloseGeneratorLog();
}

TEST(BattleWriters, Helpers) {
    EXPECT_STREQ(MissionTypeName(1), "Meeting Engagement");
    EXPECT_STREQ(MissionTypeName(3), "Static Line");
    EXPECT_STREQ(MissionTypeName(11), "Mountain Pass");
    // Numbers outside 1 to 11 give an empty string and not a null pointer.
    EXPECT_STREQ(MissionTypeName(0), "");
    EXPECT_STREQ(MissionTypeName(12), "");
    // The letter is dropped and the rest read as a decimal number, so leading zeros vanish.
    EXPECT_EQ(DesignationAsNumber("P00051"), 51);
    EXPECT_EQ(DesignationAsNumber("P10037"), 10037);
    EXPECT_EQ(DesignationAsNumber("K0150001"), 150001);
    // The facing bit moves up two places within six bits: 1 becomes 4 and 8 becomes 32, while 16
    // and 32 wrap round to 1 and 2. A facing of 0 gives 1.
    const int bits[][2] = {{1, 4}, {2, 8}, {4, 16}, {8, 32}, {32, 2}, {16, 1}, {0, 1}};
    for (const auto& b : bits) EXPECT_EQ(FacingBit(b[0]), b[1]);
    EXPECT_EQ(BoatTypeOf(9), 9096);
    EXPECT_EQ(BoatTypeOf(23), 0);
}
