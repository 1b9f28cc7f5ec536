// Whole campaign steps on the demo game data, with scripted dialogs.
#include "frontend/campaign/flow/campaign_flow.h"

#include <gtest/gtest.h>

#include "frontend/campaign/flow/tests/first_organization.h"
#include "frontend/campaign/linked_campaign.h"
#include "frontend/common/random_numbers.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/common/text_lines.h"
#include "frontend/generator/force_selection.h"
#include "gamedata/build_key.h"
#include "platform/core/game_files.h"
#include "tools/mkgamedir/game_folder_builder.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// The demo's game and generator data, and dialogs that answer as a player would.
class CampaignFlow : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and keeps the test body from running, so no test meets
    // half-built game data; TearDown still runs.
    void SetUp() override {
        for (const char* manifest : {"gamedata.manifest", "generator.manifest"}) {
            std::string error;
            ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", manifest,
                                                      folder.path(), kBuildKeyText, &error))
                << error;
        }
        // g_campaign is global and outlives each test. It reaches its unit tree and history
        // through pointers, so these are released before the fields are reset.
        ReleaseCampaignContents(g_campaign);
        ResetCampaignRecord(g_campaign);
        InstallLinkedCampaignReaders();
        CampaignDialogs& d = CampaignDialogHooks();
        // A null commanderName plays the dialog left without a name. Portrait 7 is chosen so that
        // it can be recognised later in the id of the commander's platoon.
        d.commander = [this](int) -> std::optional<CommanderChoice> {
            ++commanderRuns;
            if (!commanderName) return std::nullopt;
            CommanderChoice c;
            c.name = commanderName;
            c.portrait = 7;
            return c;
        };
        d.organization = frontend::testing::FirstOrganization;
        // Buys until the list is empty or a purchase is refused. The empty check comes first, so
        // nothing is bought without an entry to select; the loop body is empty because the
        // condition does the buying.
        d.replacements = [this](CampaignRoster& roster, int32_t points) {
            ++replacementRuns;
            ReplacementsList list(roster, points);
            while (!list.empty() && list.BuyForSelected()) {
            }
        };
        // An empty linkedSave plays a cancelled save dialog.
        d.linkedSaveFile = [this]() -> std::optional<std::string> {
            if (linkedSave.empty()) return std::nullopt;
            return linkedSave;
        };
        // Opening adds the template id and closing adds 0 to the same list, so one comparison
        // checks both that the wait box was closed again and the order.
        d.showWait = [this](int id) { waits.push_back(id); };
        d.closeWait = [this]() { waits.push_back(0); };
    }
    // The scripted dialogs capture this fixture, which is destroyed after each test. Clearing the
    // hooks keeps a later test from calling into a dead object.
    void TearDown() override {
        CampaignDialogHooks() = CampaignDialogs{};
        ReleaseCampaignContents(g_campaign);
        ResetCampaignRecord(g_campaign);
    }

    // Dates are whole numbers written yymmdd, so 410801 is 1 August 1941 and plain integer
    // comparison puts them in order.
    CampaignCatalogEntry DynamicEntry() const {
        CampaignCatalogEntry e;
        e.displayName = "Leningrad";
        e.nation = 1;
        e.enemy = 0;
        e.startDate = 410801;
        e.endDate = 420301;
        AddCatalogTheatre(e, 0, 0);
        return e;
    }

    TestFolder folder;
    const char* commanderName = "Hans";
    std::string linkedSave;
    int commanderRuns = 0, replacementRuns = 0;
    std::vector<int> waits;
};

}  // namespace

// The player's formation is a 'B' inside a tree whose root is a 'K'. The tree has to reach above
// the formation, because a larger command is taken from its parent.
TEST_F(CampaignFlow, ANewDynamicCampaignCommandsAFormationOfTheTopLevelTree) {
    ASSERT_TRUE(StartNewCampaign(DynamicEntry(), 0, 1, 0, 1));
    const CampaignRecord& r = g_campaign;
    EXPECT_EQ(r.commanderName, "Hans");
    EXPECT_EQ(r.rank, 2);
    EXPECT_EQ(r.commandLevel, 1);
    EXPECT_EQ(DesignationLetter(r.designation), 'B');
    ASSERT_TRUE(r.unitTree);
    EXPECT_EQ(DesignationLetter(r.unitTree->designation), 'K');  // the whole corps, for upgrades and promotion
    UnitNode* formation = FindUnitByDesignation(r.unitTree, r.designation);
    ASSERT_TRUE(formation && formation->parent);
    ASSERT_TRUE(formation->firstChild);
    EXPECT_EQ(formation->firstChild->unitId, r.hqUnitId);
    // The platoon's id carries the portrait as its remainder by 24: an id of 79 is 3 x 24 + 7,
    // which gives back portrait 7.
    EXPECT_EQ(r.hqUnitId % 24, 7);
    EXPECT_EQ(formation->firstChild->name, "Hans");
    EXPECT_TRUE(IsHqPlatoon(formation->firstChild));
    EXPECT_GT(r.selectedForceCost, 0);
    EXPECT_EQ(r.unitName, formation->name);
    EXPECT_TRUE(platform::GameFileExists("Hans.ccd"));
    EXPECT_EQ(waits, (std::vector<int>{kWaitGenerating, 0}));
    EXPECT_EQ(g_campaignSummary.commanderName, "Hans");
    // The summary takes over plain fields such as the name but no tree pointer, so the tree is not
    // reached from two records.
    EXPECT_EQ(g_campaignSummary.unitTree, nullptr);
}

// Two ways to fail: a cancelled dialog ends the start silently, while a date without formations
// must tell the player why. Neither may leave a save behind.
TEST_F(CampaignFlow, NewCampaignsThatCannotStart) {
    commanderName = nullptr;
    EXPECT_FALSE(StartNewCampaign(DynamicEntry(), 0, 1, 0, 1));
    EXPECT_TRUE(folder.messages.empty());

    commanderName = "Fritz";
    CampaignCatalogEntry late = DynamicEntry();
    // 300101 lies before the formations' dates, so the choice of organizations comes up empty
    // although the commander dialog was answered.
    late.startDate = 300101;  // no formation exists yet
    EXPECT_FALSE(StartNewCampaign(late, 0, 1, 0, 1));
    ASSERT_FALSE(folder.messages.empty());
    EXPECT_EQ(folder.messages.back().text,
              "No Organizations are available for the selected date with the level of command selected. Please "
              "Change your selections.");
    EXPECT_FALSE(platform::GameFileExists("Fritz.ccd"));
}

TEST_F(CampaignFlow, TheNextBattleIsGeneratedAndItsReturnProcessedOnce) {
    ASSERT_TRUE(StartNewCampaign(DynamicEntry(), 0, 1, 0, 1));
    ASSERT_TRUE(PrepareNextCampaignBattle());
    EXPECT_TRUE(CampaignBattleFileExists(g_campaign));
    EXPECT_GT(g_campaign.currentDate, 410801);
    EXPECT_FALSE(g_campaign.location.empty());
    EXPECT_EQ(replacementRuns, 0);  // no history yet
    // The two command lines differ only in the slot before the file name. A fresh battle leaves it
    // empty, hence the two blanks in a row; a prepared one puts -o there.
    EXPECT_EQ(CampaignBattleCommandLine(g_campaign, false),
              "vn.exe -k 1 " + std::to_string(g_campaign.hqUnitId) + " 1  Hans.cpn");
    EXPECT_EQ(CampaignBattleCommandLine(g_campaign, true),
              "vn.exe -k 1 " + std::to_string(g_campaign.hqUnitId) + " 1 -o Hans.cpn");

    // Read before the return, which adds to the total: the first number, 30, is added whole, and
    // 30 of 20 gives the ratio 1.5 that rates as good.
    int32_t points = g_campaign.campaignPoints;
    CampaignReturn back = HandleCampaignBattleReturn("Hans", 30, 20);
    EXPECT_FALSE(back.noCampaign);
    EXPECT_EQ(g_campaign.campaignPoints, points + 30);
    ASSERT_EQ(CountHistoryEntries(g_campaign), 1);
    EXPECT_EQ(g_campaign.history->rating, CAMPAIGN_RATING_GOOD);
    EXPECT_EQ(g_campaign.selectedForceCost, 0);
    EXPECT_FALSE(platform::GameFileExists("Hans.cpn"));
    EXPECT_FALSE(platform::GameFileExists("Hans.map"));
    // The whole save is kept as text so that the repeated return can be compared byte for byte,
    // not just by its history count.
    std::string saved = folder.Read("Hans.ccd");

    // The same return again finds no battle file: nothing changes.
    CampaignReturn again = HandleCampaignBattleReturn("Hans", 30, 20);
    EXPECT_FALSE(again.noCampaign);
    EXPECT_EQ(folder.Read("Hans.ccd"), saved);
    EXPECT_EQ(CountHistoryEntries(g_campaign), 1);

    // Here the save itself cannot be read, which is reported as noCampaign; a missing battle file
    // alone, as above, is not.
    CampaignReturn none = HandleCampaignBattleReturn("Nobody", 30, 20);
    EXPECT_TRUE(none.noCampaign);
}

// The quotes go around the name with its extension. An hqUnitId of -1 is printed as it is, so the
// number of arguments stays the same without a platoon.
TEST_F(CampaignFlow, CommandLinesQuoteABattleFileWithBlanks) {
    CampaignRecord r;
    r.commanderName = "Hans Peter";
    r.nation = 0;
    r.hqUnitId = -1;
    EXPECT_EQ(CampaignBattleCommandLine(r, false), "vn.exe -k 0 -1 0  \"Hans Peter.cpn\"");
}

TEST_F(CampaignFlow, TheLargerCommandMovesTheCommandersPlatoon) {
    ASSERT_TRUE(StartNewCampaign(DynamicEntry(), 0, 1, 0, 1));
    std::string old = g_campaign.designation;
    // The parent is looked up before the promotion, since the record's designation changes with
    // it. The pointer stays usable afterwards because the platoon is moved within the same tree.
    UnitNode* parent = FindUnitByDesignation(g_campaign.unitTree, old)->parent;
    // The designation holds its size as a character, so '0' is subtracted to get the level number.
    // Level 1 is refused below because the player already holds it.
    EXPECT_TRUE(CanCommandLevel(g_campaign, DesignationSizeDigit(parent->designation) - '0'));
    EXPECT_FALSE(CanCommandLevel(g_campaign, 1));
    AcceptLargerCommand(g_campaign);
    EXPECT_EQ(g_campaign.commandLevel, 2);
    EXPECT_EQ(g_campaign.designation, parent->designation);
    EXPECT_EQ(parent->firstChild->unitId, g_campaign.hqUnitId);
    // The platoon must be moved and not copied: the old formation now starts with another unit.
    EXPECT_NE(FindUnitByDesignation(g_campaign.unitTree, old)->firstChild->unitId, g_campaign.hqUnitId);
    // Loading into a second record proves that the promotion reached the disk. That record has a
    // tree of its own and is released separately.
    CampaignRecord loaded;
    ASSERT_TRUE(LoadCampaignSave(loaded, "Hans.ccd"));
    EXPECT_EQ(loaded.commandLevel, 2);
    ReleaseCampaignContents(loaded);
}

TEST_F(CampaignFlow, ALinkedStartWithoutAForceStartsNothing) {
    folder.Write("Lost.lcg", "77 0 1\nLost Front\n1 0 1 430705\nNo force.\n\n1 lost1.scl/ 1 2 -1 -1 -1 -1 -1 0 One\n");
    // The linked entry is expected at the end of the catalogue; the next check stops the test if
    // that order changes.
    CampaignCatalogEntry entry = LoadCampaignCatalog().back();
    ASSERT_TRUE(entry.linked);
    // A save name is supplied so that the start gets past the dialog and fails on the missing
    // scenario, not on a cancelled choice.
    linkedSave = "Fritz.ccl";
    EXPECT_FALSE(StartNewCampaign(entry, 0, 1, 0, 1));  // its first scenario is missing
    EXPECT_FALSE(platform::GameFileExists("Fritz.ccl"));
    ASSERT_FALSE(folder.messages.empty());
    EXPECT_EQ(folder.messages.back().caption, "Campaign Error");
    EXPECT_FALSE(g_campaign.linked);
}

// One return on a small campaign: the save before it, the battle file as the
// engine leaves it and the save after it, all written out by hand. No
// "campaign.pdt": no decoration, no promotion, no larger command.
TEST(CampaignReturnGolden, OneBattleOfASmallCampaign) {
    TestFolder folder;
    // In the platoon lines the third and fourth numbers are the present and the full strength, and
    // the number after the unit id is its experience.
    const std::string before =
        "Hans\n"
        "B0012001\n"
        "Rifle Battalion\n"
        "0 7 2 1 1 0 1\n"
        "410622 411231 410701 0 -1\n"
        "0 0 0\n"
        "Brest \n"
        "0 0 0 0 0 0 \n"
        "-1\n"
        "80 79 1\n"
        "ORGANIZATION INFORMATION\n"
        "   1 1 1 1 40 7 410600 451200 4 0 B0012001 \nRifle Battalion \nRifle Battalion \n0 \n"
        "      2 1 1 1 1 7 0 0 79 0 P00401 \nHans \nHans \n0 \n"
        "      2 1 6 6 50 6 410600 451200 5 0 P00001 \nRifle Platoon \nRifles \n0 \n"
        "      2 1 4 4 60 6 410600 451200 6 0 P00002 \nMG Platoon \nMG \n0 \n";
    folder.Write("Hans.ccd", before);
    // Version 1: ten header lines, mission type 4 on the seventh; the
    // commander's platoon unharmed, platoon 5 down to 4, platoon 6 lost.
    folder.Write("Hans.cpn",
                 "1\nT\n0 0 0 0\n0 0 0 0 0\n0 0 0 0 0 0\n0\n0 0 0 0 4\n0 0 0 0\nHans.map\nHans.org\n"
                 "0 1 1 1401 79 1 1 1 10 7 0 0\n"
                 "0 1 2 1 5 1 1 4 10 6 0 0\n"
                 "15 2 6 1 1 0 10 6 0 0\n"
                 "-1\n0 -1\n0\n");
    // The battle file names this map, and it exists here only so that its removal can be checked.
    folder.Write("Hans.map", "map\n");

    // 20 of 20: ratio 1, Satisfactory; 20 x 5 / 100 = 1 point of experience
    // for the platoons written back (those after the selected commander).
    CampaignReturn back = HandleCampaignBattleReturn("Hans", 20, 20);
    EXPECT_FALSE(back.noCampaign || back.promoted || back.medal || back.largerCommandOffer || back.commanderLost);
    // The points go from 0 to 20 and the history gains Brest with date 410701 and mission type 4.
    // Platoon 5 stands at 4 of 6; platoon 6 stays in the tree at 0 of 4, so the loss can still be
    // replaced. The battalion and the commander's platoon gain no experience.
    const std::string after =
        "Hans\n"
        "B0012001\n"
        "Rifle Battalion\n"
        "0 7 2 1 1 20 1\n"
        "410622 411231 410701 0 -1\n"
        "0 0 0\n"
        "Brest \n"
        "0 0 0 0 0 0 \n"
        "Brest\n"
        "410701 4 1\n"
        "-1\n"
        "80 79 1\n"
        "ORGANIZATION INFORMATION\n"
        "   1 1 1 1 40 7 410600 451200 4 0 B0012001 \nRifle Battalion \nRifle Battalion \n0 \n"
        "      2 1 1 1 1 7 0 0 79 0 P00401 \nHans \nHans \n0 \n"
        "      2 1 4 6 50 6 410600 451200 5 1 P00001 \nRifle Platoon \nRifles \n0 \n"
        "      2 1 0 4 60 6 410600 451200 6 1 P00002 \nMG Platoon \nMG \n0 \n";
    EXPECT_EQ(folder.Read("Hans.ccd"), after);
    // The .ccx file is the save as it was before this battle, which a replay goes back to.
    EXPECT_EQ(folder.Read("Hans.ccx"), before);
    EXPECT_FALSE(platform::GameFileExists("Hans.cpn"));
    EXPECT_FALSE(platform::GameFileExists("Hans.map"));

    // The same "-k" again: no battle file, nothing changes.
    HandleCampaignBattleReturn("Hans", 20, 20);
    EXPECT_EQ(folder.Read("Hans.ccd"), after);
    // If the repeated return wrote the backup again, it would hold the state after the battle and
    // the replay would be lost.
    EXPECT_EQ(folder.Read("Hans.ccx"), before);
    // This test has no fixture to clean up the global record that the return loaded.
    ReleaseCampaignContents(g_campaign);
    ResetCampaignRecord(g_campaign);
}
