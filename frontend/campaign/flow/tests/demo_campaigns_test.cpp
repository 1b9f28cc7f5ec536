// Whole campaigns on the demo folder: the steps of the screens with scripted
// dialogs, the engine stand-in's results in place of a battle, and the
// front end's battle return.
#include <gtest/gtest.h>

#include "frontend/campaign/campaign_catalog.h"
#include "frontend/campaign/flow/campaign_flow.h"
#include "frontend/campaign/flow/tests/first_organization.h"
#include "frontend/campaign/linked_campaign.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/common/text_lines.h"
#include "frontend/generator/force_selection.h"
#include "gamedata/build_key.h"
#include "platform/core/game_files.h"
#include "tools/engine-standin/battle_results.h"
#include "tools/engine-standin/engine_standin.h"
#include "tools/mkgamedir/game_folder_builder.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// Each test gets a freshly built game folder and scripted dialogs. A battle is then always three
// steps in this order: prepare it, let FightBattle change the battle file, and hand the result to
// the return.
class DemoCampaigns : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sources = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
        std::string error;
        for (const char* manifest : {"gamedata.manifest", "generator.manifest"})
            ASSERT_TRUE(demogen::BuildManifestTargets(sources, manifest, folder.path(), kBuildKeyText, &error))
                << error;
        // The campaigns' data files (its pictures and sounds are not needed here).
        std::vector<demogen::ManifestEntry> entries;
        // The campaign manifest is read before the build because its verbs decide which targets
        // the filter lets through.
        ASSERT_TRUE(demogen::ReadManifest(sources + "/campaign.manifest", entries, &error)) << error;
        demogen::BuildOptions options;
        options.sourceDir = sources;
        options.outDir = folder.path();
        options.keyText = kBuildKeyText;
        // Keeps a target only when its manifest entry is copied or scrambled, and turns down
        // targets the manifest does not name. It holds entries by reference, which is enough
        // because the build runs before SetUp ends.
        options.filter = [&entries](const std::string& target) {
            for (const demogen::ManifestEntry& e : entries)
                if (e.target == target) return e.verb == "copy" || e.verb == "scramble";
            return false;
        };
        ASSERT_TRUE(demogen::BuildGameFolder(options, &error)) << error;

        ReleaseCampaignContents(g_campaign);
        ResetCampaignRecord(g_campaign);
        InstallLinkedCampaignReaders();
        CampaignDialogs& d = CampaignDialogHooks();
        // The organization type is read when the dialog runs, not when it is installed, so a test
        // can still change it before it starts the campaign.
        d.commander = [this](int) -> std::optional<CommanderChoice> {
            CommanderChoice c;
            c.name = "Hans";
            c.portrait = 5;
            c.organizationType = organizationType;
            return c;
        };
        d.organization = frontend::testing::FirstOrganization;
        // Notes the points of each run before spending them, so the list shows both how often the
        // dialog was opened and what it was given.
        d.replacements = [this](CampaignRoster& roster, int32_t points) {
            replacementPoints.push_back(points);
            ReplacementsList list(roster, points);
            while (!list.empty() && list.BuyForSelected()) {
            }
        };
        d.linkedSaveFile = []() -> std::optional<std::string> { return std::string("Fritz.ccl"); };
    }
    // The hooks capture this fixture and g_campaign is shared by all tests, so both are cleared
    // before the next one.
    void TearDown() override {
        CampaignDialogHooks() = CampaignDialogs{};
        ReleaseCampaignContents(g_campaign);
        ResetCampaignRecord(g_campaign);
    }

    // The engine: the stand-in run on the engine's command line, which reads
    // the battle file as the engine would, writes the scripted results into
    // it and names the front end's return.
    void FightBattle(const std::string& base, const std::string& scriptLine) {
        // The script file stays in the folder between battles. Without a script line it is
        // deleted, otherwise the previous battle's results would be played again.
        if (scriptLine.empty())
            platform::DeleteGameFile(standin::kResultsScriptFile);
        else
            ASSERT_TRUE(platform::WriteGameFileSafely(standin::kResultsScriptFile, scriptLine + "\n"));
        std::vector<std::string> words;
        // The arguments come from the same function that the front end uses, so the test also
        // checks that the engine's parser accepts them.
        std::string commandLine = CampaignBattleCommandLine(g_campaign, false);
        // Splits at every blank after the program name. The two blanks of a fresh battle yield an
        // empty word: "vn.exe -k 1 79 1  Hans.cpn" becomes -k, 1, 79, 1, an empty word and
        // Hans.cpn. Quotes are not looked at, so the commander and save names in these tests must
        // hold no blank.
        for (std::size_t at = commandLine.find(' ') + 1, end; at < commandLine.size(); at = end + 1) {
            end = commandLine.find(' ', at);
            if (end == std::string::npos) end = commandLine.size();
            words.push_back(commandLine.substr(at, end - at));
        }
        standin::EngineCommandLine line;
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(standin::ParseEngineCommandLine(words, line, &error)) << error;
        ASSERT_EQ(line.file, base + ".cpn");
        standin::EngineRun run = standin::RunEngineStandIn(line);
        ASSERT_TRUE(run.ok) << run.error;
        // The returned command line is only searched for the battle file; the tests pass the two
        // result numbers to the return themselves, so they must repeat those of the script line.
        EXPECT_NE(run.frontEndCommandLine.find(" " + base + ".cpn"), std::string::npos) << run.frontEndCommandLine;
    }
    std::string Line(const std::string& file, int n) {
        std::string text = folder.Read(file);
        std::size_t at = 0;
        for (int i = 1; i < n && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
        return text.substr(at, text.find('\n', at) - at);
    }

    TestFolder folder;
    std::vector<int32_t> replacementPoints;
    int32_t organizationType = ORG_TYPE_INFANTRY;
};

}  // namespace

TEST_F(DemoCampaigns, ADynamicCampaignOfThreeBattlesAndAReplay) {
    // Must be set before StartNewCampaign, which runs the commander dialog.
    organizationType = ORG_TYPE_TANK;  // the tank formations have 1942 units with later versions
    std::vector<CampaignCatalogEntry> catalog = LoadCampaignCatalog();
    ASSERT_GE(catalog.size(), 3u);
    EXPECT_EQ(catalog[0].displayName, "Eastern Front 1941");
    EXPECT_EQ(catalog[1].name, "Demo");
    EXPECT_TRUE(catalog[2].linked);
    ASSERT_TRUE(StartNewCampaign(catalog[0], 0, 1, 0, 1));
    // The line starts with nation 1 and portrait 5 from the dialog; its sixth number is the
    // campaign points, still 0.
    EXPECT_EQ(Line("Hans.ccd", 4), "1 5 2 1 1 0 0");

    // Battle 1: a great victory brings promotion, a decoration and the offer.
    ASSERT_TRUE(PrepareNextCampaignBattle());
    FightBattle("Hans", "500 100");
    // 500 of 100 is a ratio of 5, far above the 1.5 that rates as good in the second battle's
    // numbers, so every reward is due at once.
    CampaignReturn first = HandleCampaignBattleReturn("Hans", 500, 100);
    EXPECT_TRUE(first.promoted);
    EXPECT_TRUE(first.medal);
    EXPECT_FALSE(first.medalName.empty());
    EXPECT_TRUE(first.largerCommandOffer);
    EXPECT_EQ(g_campaign.rank, 3);
    EXPECT_EQ(g_campaign.history->rating, CAMPAIGN_RATING_OUTSTANDING);
    // Copied before the offer is accepted, because the promotion overwrites the record's
    // designation.
    std::string formation = g_campaign.designation;
    AcceptLargerCommand(g_campaign);
    EXPECT_EQ(g_campaign.commandLevel, 2);
    EXPECT_NE(g_campaign.designation, formation);
    EXPECT_EQ(FindUnitByDesignation(g_campaign.unitTree, g_campaign.designation)->firstChild->unitId,
              g_campaign.hqUnitId);

    // Battle 2, a year and a half later: the 1942 units are replaced by their
    // upgrades, replacements come with the history; the default battle.
    g_campaign.currentDate = 430101;
    // The end moves along with the current date, so that 430101 still lies inside the campaign and
    // a next battle can be prepared.
    g_campaign.endDate = 431231;
    ASSERT_TRUE(PrepareNextCampaignBattle());
    // The folder collects the messages of the whole test, so all of them are searched instead of
    // relying on the last one.
    bool upgraded = false;
    for (const GeneratorMessage& m : folder.messages) upgraded = upgraded || m.text == "Upgrades have arrived.";
    EXPECT_TRUE(upgraded);
    // One run after two preparations: the first battle had no history and so opened no
    // replacements dialog.
    ASSERT_EQ(replacementPoints.size(), 1u);
    EXPECT_GT(replacementPoints[0], 0);
    EXPECT_EQ(FindUnitByDesignation(g_campaign.unitTree, g_campaign.designation)->firstChild->unitId,
              g_campaign.hqUnitId);  // the commander kept his platoon through the upgrades
    FightBattle("Hans", "");
    CampaignReturn second = HandleCampaignBattleReturn("Hans", 30, 20);
    EXPECT_FALSE(second.commanderLost);
    EXPECT_EQ(CountHistoryEntries(g_campaign), 2);

    // Battle 3: the commander is hit.
    ASSERT_TRUE(PrepareNextCampaignBattle());
    FightBattle("Hans", "10 20 hit");
    // 10 of 20 is a ratio of 0.5, a poor rating. The loss of the commander is not in these
    // numbers; it is read from the battle file that the script's "hit" changed.
    CampaignReturn third = HandleCampaignBattleReturn("Hans", 10, 20);
    EXPECT_TRUE(third.commanderLost);
    // The history pointer leads to the newest entry: with three battles fought it shows this poor
    // one, not the outstanding first.
    EXPECT_EQ(g_campaign.history->rating, CAMPAIGN_RATING_POOR);

    // Replay: the save before the last one comes back.
    ASSERT_TRUE(CampaignBackupExists(g_campaign));
    // The backup was taken before the third battle was entered, so the history drops from three
    // entries to two. The battle file was removed by the return and does not come back with the
    // save.
    EXPECT_EQ(RestoreCampaignBackup(g_campaign), 1);
    EXPECT_EQ(CountHistoryEntries(g_campaign), 2);
    EXPECT_FALSE(CampaignBattleFileExists(g_campaign));
}

// With b at zero no ratio can be formed, so the rating rests on a + 2, here 7. Linked battles in
// these tests return a zero b as well, so the record must be seen to stay a dynamic one.
TEST_F(DemoCampaigns, ADynamicReturnWithBZeroIsKept) {
    std::vector<CampaignCatalogEntry> catalog = LoadCampaignCatalog();
    ASSERT_TRUE(StartNewCampaign(catalog[1], 1, 1, 0, 1));  // the numbered catalogue's data set
    EXPECT_EQ(g_campaign.dataSet, "Demo");
    ASSERT_TRUE(PrepareNextCampaignBattle());
    FightBattle("Hans", "5 0");
    CampaignReturn back = HandleCampaignBattleReturn("Hans", 5, 0);
    EXPECT_FALSE(back.noCampaign);
    EXPECT_FALSE(g_campaign.linked);
    ASSERT_EQ(CountHistoryEntries(g_campaign), 1);
    EXPECT_EQ(g_campaign.history->rating, CAMPAIGN_RATING_OUTSTANDING);  // 5 + 2
    EXPECT_FALSE(platform::GameFileExists("Hans.cpn"));
}

TEST_F(DemoCampaigns, ALinkedCampaignOfTwoBattlesToItsClosingText) {
    std::vector<CampaignCatalogEntry> catalog = LoadCampaignCatalog();
    const CampaignCatalogEntry* linked = nullptr;
    for (const CampaignCatalogEntry& e : catalog)
        if (e.linked) linked = &e;
    ASSERT_TRUE(linked);
    ASSERT_TRUE(StartNewCampaign(*linked, 2, linked->nation, linked->enemy, 1));
    EXPECT_EQ(Line("Fritz.ccl", 1), "Demo.lcg");
    // The line starts with the number of the next battle: 1 now, 2 after the first battle, and -3
    // once the campaign has closed.
    EXPECT_EQ(Line("Fritz.ccl", 2), "1 1 430705 1");
    EXPECT_EQ(Line("Fritz.ccl", 4), "0 B0100101 7 0 0 1 II./Grenadier-Regiment 984");
    // A linked campaign passes -1 where a dynamic one gives the id of the commander's own platoon.
    EXPECT_EQ(CampaignBattleCommandLine(g_campaign, false), "vn.exe -k 1 -1 0  Fritz.cpn");

    ASSERT_TRUE(PrepareLinkedCampaignBattle());
    // Only the first characters are compared, so the check does not depend on where the briefing
    // is wrapped.
    EXPECT_EQ(g_textLines[0].substr(0, 12), "The II SS Pa");
    std::string copy = folder.Read("Fritz.cpn");
    // The first line of a battle file is its format version. The two linked scenarios use 7 and
    // 10, so both formats pass through the copy and the return.
    EXPECT_EQ(copy.substr(0, 2), "7\n");
    // The date given in the script ends up in the history entry as 430706; without one the entry
    // holds 0.
    FightBattle("Fritz", "2 0 date 430706");
    CampaignReturn first = HandleCampaignBattleReturn("Fritz", 2, 0);
    EXPECT_FALSE(first.campaignEnded);
    EXPECT_EQ(g_campaign.linkedBattleId, 2);
    EXPECT_EQ(Line("Fritz.ccl", 2), "2 1 430705 1");
    EXPECT_EQ(Line("Fritz.ccl", 3), "1");
    EXPECT_EQ(Line("Fritz.ccl", 4), "The Approach");
    EXPECT_EQ(Line("Fritz.ccl", 5), "430706 2 3");

    // Battle 2 (version 10) grants replacement points before it.
    ASSERT_TRUE(PrepareLinkedCampaignBattle());
    // A single run with 6 points also shows that the first battle opened no replacements dialog.
    EXPECT_EQ(replacementPoints, (std::vector<int32_t>{6}));
    EXPECT_EQ(folder.Read("Fritz.cpn").substr(0, 3), "10\n");
    FightBattle("Fritz", "-2 0");
    CampaignReturn second = HandleCampaignBattleReturn("Fritz", -2, 0);
    EXPECT_TRUE(second.campaignEnded);
    // A negative battle number takes the place of a next battle and marks the campaign as
    // finished; the closing text then stands in the text lines.
    EXPECT_EQ(g_campaign.linkedBattleId, -3);
    EXPECT_TRUE(IsCampaignFinished(g_campaign));
    EXPECT_EQ(g_textLines[0], "The battalion has been thrown back; the offensive is over for you.");
    EXPECT_EQ(Line("Fritz.ccl", 3), "2");
    EXPECT_FALSE(platform::GameFileExists("Fritz.cpn"));
    // The battle's own copy is cleared away, but the organization file belongs to the game data
    // and must survive the clean-up.
    EXPECT_TRUE(platform::GameFileExists("demo.org"));
}

TEST_F(DemoCampaigns, TheLinkedBattleCopiesAreTheirScenariosWithTheCampaignsUnits) {
    std::vector<CampaignCatalogEntry> catalog = LoadCampaignCatalog();
    const CampaignCatalogEntry* linked = nullptr;
    for (const CampaignCatalogEntry& e : catalog)
        if (e.linked) linked = &e;
    ASSERT_TRUE(linked);
    // The fixture's dialog would spend the points before the second battle and change strengths,
    // and the copy could no longer be compared with its scenario.
    CampaignDialogHooks().replacements = [](CampaignRoster&, int32_t) {};  // nothing bought
    ASSERT_TRUE(StartNewCampaign(*linked, 2, linked->nation, linked->enemy, 1));

    // The first battle: the force is at its scenario's strengths and morale.
    ASSERT_TRUE(PrepareLinkedCampaignBattle());
    // With the force untouched, writing the campaign's units into the copy must change nothing,
    // down to the last byte.
    EXPECT_EQ(folder.Read("Fritz.cpn"), folder.Read("Demo1.scl"));

    // 1. Zug (unit 7) is lost and 2. Zug (unit 8) comes back with 6 men.
    FightBattle("Fritz", "2 0 lose 7 str 8 6");
    // The script gave no date, so the history line in the save below starts with 0.
    HandleCampaignBattleReturn("Fritz", 2, 0);
    // The save after it: the next battle, the history entry, and the force of
    // the organization file (platoons at their catalogue strengths with the
    // catalogue's short names) with one point of experience each and the losses.
    EXPECT_EQ(folder.Read("Fritz.ccl"),
              "Demo.lcg\n2 1 430705 1\n1\nThe Approach\n0 2 3\n"
              "0 B0100101 7 0 0 1 II./Grenadier-Regiment 984\nII./Grenadier-Regiment 984\n"
              "1 P01404 7 1 1 2 Major Keller\nLdr\n"
              "1 P01301 7 3 1 3 Bataillonsstab\nKp Trupp\n"
              "1 C0100102 7 0 1 4 5. Kompanie\n5. Kompanie\n"
              "2 P01403 7 1 1 5 Oblt. Brandt\nLdr\n"
              "2 P01301 7 3 1 6 Kompanietrupp 5\nKp Trupp\n"
              "2 P01001 7 0 1 7 1. Zug\nSchuetzen\n"
              "2 P01001 7 6 1 8 2. Zug\nSchuetzen\n"
              "2 P01001 7 8 1 9 3. Zug\nSchuetzen\n"
              "2 P01002 7 5 1 10 MG-Zug\nMG 34\n"
              "1 C0100103 6 0 1 11 6. Kompanie\n6. Kompanie\n"
              "2 P01402 6 1 1 12 Lt. Vogel\nLdr\n"
              "2 P01301 6 3 1 13 Kompanietrupp 6\nKp Trupp\n"
              "2 P01001 6 8 1 14 1. Zug\nSchuetzen\n"
              "2 P01001 6 8 1 15 2. Zug\nSchuetzen\n"
              "2 P01003 6 6 1 16 Pionierzug\nPionier\n"
              "1 C0100104 7 0 1 17 8. (schwere) Kompanie\n8. (schwere) Kompanie\n"
              "2 P01402 7 1 1 18 Oblt. Hartmann\nLdr\n"
              "2 P01004 7 3 1 19 Granatwerfer-Zug\n8cm GrW\n"
              "2 P01006 7 3 1 20 PaK-Zug\nPaK 40\n"
              "2 P01007 7 10 1 21 Kraftwagen-Kolonne\nOpel Blitz\n"
              "2 P01010 7 4 1 22 Artillerie-Batterie\nleFH 18\n"
              "1 C0100105 8 0 1 23 3. Kompanie, Panzer-Regiment 6\n3. Kompanie, Panzer-Regiment 6\n"
              "2 P01407 8 1 1 24 Hptm. Sauer\nSr Ldr\n"
              "2 P01009 8 6 1 25 1. Panzer-Zug\nPanther\n"
              "2 P01009 8 6 1 26 2. Panzer-Zug\nPanther\n"
              "-1\n");
    ASSERT_TRUE(PrepareLinkedCampaignBattle());
    // The expected copy is the second scenario with two edits, so every other line must come
    // through unchanged.
    std::string want = folder.Read("Demo2.scl");
    // The fifth number is the unit id and the eighth the strength, so these are units 7 and 8 at
    // their full 8 men.
    const std::string lost = "0 1 7 1001 7 2 1 8 100 7 0 0 3 3 3\n";
    const std::string weaker = "0 1 7 1001 8 2 4 8 100 7 0 0 3 3 3\n";
    // Both lines must be there before the edits: erasing at a position that was not found would
    // throw instead of failing the test clearly.
    ASSERT_NE(want.find(lost), std::string::npos);
    ASSERT_NE(want.find(weaker), std::string::npos);
    // A unit with no strength is left out of the battle altogether, although the save still lists
    // it.
    want.erase(want.find(lost), lost.size());
    // The position is searched again because the erased line moved everything behind it. Unit 8
    // keeps its line and only its strength goes from 8 to 6.
    want.replace(want.find(weaker), weaker.size(), "0 1 7 1001 8 2 4 6 100 7 0 0 3 3 3\n");
    EXPECT_EQ(folder.Read("Fritz.cpn"), want);

    // The second battle lost: the closing entry -3, both battles in the
    // history (no date from the engine), a point of experience more for
    // every unit under the root (-2 x 5 / 100 is 0, so 1), the losses kept.
    FightBattle("Fritz", "-2 0");
    HandleCampaignBattleReturn("Fritz", -2, 0);
    // The save lists battles from the oldest on. The lost platoon gains experience like the rest
    // and now reads 0 men and 2 points, while the strengths stay as the first battle left them.
    EXPECT_EQ(folder.Read("Fritz.ccl"),
              "Demo.lcg\n-3 1 430705 1\n2\nThe Approach\n0 2 3\nThe Village\n0 -2 3\n"
              "0 B0100101 7 0 0 1 II./Grenadier-Regiment 984\nII./Grenadier-Regiment 984\n"
              "1 P01404 7 1 2 2 Major Keller\nLdr\n"
              "1 P01301 7 3 2 3 Bataillonsstab\nKp Trupp\n"
              "1 C0100102 7 0 2 4 5. Kompanie\n5. Kompanie\n"
              "2 P01403 7 1 2 5 Oblt. Brandt\nLdr\n"
              "2 P01301 7 3 2 6 Kompanietrupp 5\nKp Trupp\n"
              "2 P01001 7 0 2 7 1. Zug\nSchuetzen\n"
              "2 P01001 7 6 2 8 2. Zug\nSchuetzen\n"
              "2 P01001 7 8 2 9 3. Zug\nSchuetzen\n"
              "2 P01002 7 5 2 10 MG-Zug\nMG 34\n"
              "1 C0100103 6 0 2 11 6. Kompanie\n6. Kompanie\n"
              "2 P01402 6 1 2 12 Lt. Vogel\nLdr\n"
              "2 P01301 6 3 2 13 Kompanietrupp 6\nKp Trupp\n"
              "2 P01001 6 8 2 14 1. Zug\nSchuetzen\n"
              "2 P01001 6 8 2 15 2. Zug\nSchuetzen\n"
              "2 P01003 6 6 2 16 Pionierzug\nPionier\n"
              "1 C0100104 7 0 2 17 8. (schwere) Kompanie\n8. (schwere) Kompanie\n"
              "2 P01402 7 1 2 18 Oblt. Hartmann\nLdr\n"
              "2 P01004 7 3 2 19 Granatwerfer-Zug\n8cm GrW\n"
              "2 P01006 7 3 2 20 PaK-Zug\nPaK 40\n"
              "2 P01007 7 10 2 21 Kraftwagen-Kolonne\nOpel Blitz\n"
              "2 P01010 7 4 2 22 Artillerie-Batterie\nleFH 18\n"
              "1 C0100105 8 0 2 23 3. Kompanie, Panzer-Regiment 6\n3. Kompanie, Panzer-Regiment 6\n"
              "2 P01407 8 1 2 24 Hptm. Sauer\nSr Ldr\n"
              "2 P01009 8 6 2 25 1. Panzer-Zug\nPanther\n"
              "2 P01009 8 6 2 26 2. Panzer-Zug\nPanther\n"
              "-1\n");
}
