/*
 * Follows a linked campaign from its text files to the outcome of a battle. A catalogue lists
 * battles with the ids that may follow them, a save holds the current battle id, the history and
 * the unit tree, and a battle file brings unit strengths back. The tests that load a .ccl save
 * install the linked readers first, then let the aftermath or the backup move the record to
 * another battle id. Positive ids are battles, while the negative ones reached here end the
 * campaign.
 */
#include "frontend/campaign/linked_campaign.h"

#include <gtest/gtest.h>

#include "frontend/campaign/campaign_aftermath.h"
#include "frontend/campaign/campaign_roster.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/common/text_lines.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// A battle entry holds its id, a file name ended by a slash, the marker position, five ids of
// following battles, the replacement points and a title that may be absent. For battle 1 the five
// ids are -5 2 2 3 3 and the points are 0. An entry with a negative id holds closing text instead.
const char kLcg[] =
    "40 0 2 rest of the line\n"
    "The Road to Orel\n"
    "1 0 2\n430705\n"
    "A campaign\n"
    "of two battles.\n"
    " \n"
    "1 orel1.scl/ 100 200 -5 2 2 3 3 0 First Battle\n"
    "2 orel2.scl/ 300 400 -4 -4 -4 -3 -3 12\n"
    "3 orel3.scl/ 10 20 -4 -4 -4 -3 -3 0 \n"
    "-3 You took Orel./\n"
    "-4 Orel stays in enemy hands.\n"
    "4 cut.scl/ 1 2 3\n";

// Experience is derived from the id, so 41 gets 1 and 44 gets 4. This keeps it apart from the
// strength of 0 next to it in a saved row.
UnitNode* Node(const char* designation, int id, int strength, int morale, UnitNode* parent = nullptr) {
    auto* n = new UnitNode;
    SetDesignation(*n, designation);
    n->unitId = id;
    n->name = std::string("Name ") + std::to_string(id);
    n->text = std::string("Text ") + std::to_string(id);
    n->strength = strength;
    n->morale = morale;
    n->experience = id % 5;
    n->state = UNIT_STATE_SELECTED;
    if (parent) AttachChild(n, parent);
    return n;
}

}  // namespace

TEST(LinkedCampaign, TheCatalogueFileWithEveryKindOfEntry) {
    LinkedCampaign c;
    ReadLinkedCampaign(c, kLcg);
    EXPECT_EQ(c.commanderUnitId, 40);
    EXPECT_EQ(c.commandLevel, 2);
    EXPECT_EQ(c.title, "The Road to Orel");
    EXPECT_EQ(c.nation, 1);
    EXPECT_EQ(c.enemy, 0);
    EXPECT_EQ(c.theatre, 2);
    EXPECT_EQ(c.startDate, 430705);
    // The two text lines are joined by a single space, and the line holding just a space adds
    // nothing.
    EXPECT_EQ(c.description, "A campaign of two battles.");
    ASSERT_EQ(c.battles.size(), 5u);  // the entry cut by the end of the file is dropped
    const LinkedBattle& b1 = c.battles[0];
    EXPECT_EQ(b1.scenarioFile, "orel1.scl");
    EXPECT_EQ(b1.markerX, 100);
    EXPECT_EQ(b1.markerY, 200);
    EXPECT_EQ(b1.title, "First Battle");
    EXPECT_EQ(b1.replacementPoints, 0);
    EXPECT_EQ(c.battles[1].title, "");  // ends right after the points
    EXPECT_EQ(c.battles[1].replacementPoints, 12);
    EXPECT_EQ(c.battles[2].title, "");
    EXPECT_EQ(c.battles[3].battleId, -3);
    // The slash ends the text and is dropped; the next entry has none and runs to the end of its
    // line.
    EXPECT_EQ(c.battles[3].scenarioFile, "You took Orel.");
    EXPECT_EQ(c.battles[4].scenarioFile, "Orel stays in enemy hands.");
    EXPECT_EQ(FirstLinkedBattleId(c), 1);
    EXPECT_EQ(FindLinkedBattle(c, 2)->scenarioFile, "orel2.scl");
    EXPECT_EQ(FindLinkedBattle(c, 9), nullptr);
    // Indexes 0 to 4 pick one of the five ids, and an index outside that range takes the nearest
    // end: -1 gives -5 like 0, and 5 gives 3 like 4.
    int32_t next[] = {-5, -5, 2, 2, 3, 3, 3};
    for (int i = -1; i <= 5; ++i) EXPECT_EQ(NextLinkedBattleId(b1, i), next[i + 1]) << i;

    LinkedCampaign longText;
    // Two lines of 12000 characters run far past the limit, so the description is cut at a fixed
    // length however long the file is.
    ReadLinkedCampaign(longText, "1 0 1\nT\n1 0 0 0\n" + std::string(12000, 'x') + "\n" + std::string(12000, 'y') + "\n");
    EXPECT_EQ(longText.description.size(), 10242u);
}

TEST(LinkedCampaign, TheSaveFileAsWrittenAndReadBack) {
    TestFolder folder;
    LinkedCampaignSave save;
    save.campaignFile = "Orel.lcg";
    save.battleId = 2;
    save.nation = 1;
    save.currentDate = 430712;
    save.theatre = 2;
    for (int i = 0; i < 2; ++i) {
        auto* e = new CampaignHistoryEntry;
        e->title = i ? "Second" : "First";
        e->date = 430706 + i;
        e->rating = i - 1;
        e->battleType = 3;
        // Each entry is put in front, so the list runs from newest to oldest, while the file below
        // lists the oldest first.
        e->next = save.history;
        save.history = e;
    }
    // depths 0, 1, 2, 3, 1
    save.unitTree = Node("R0112001", 40, 0, 6);
    UnitNode* b = Node("B0112001", 41, 0, 6, save.unitTree);
    UnitNode* c = Node("C0102001", 42, 0, 6, b);
    Node("P01001", 43, 3, 8, c);
    Node("B0112002", 44, 0, 6, save.unitTree);
    // The second line is battle id, nation, date and theatre, followed by the history count and
    // two lines per entry. Units come parent before child, each with depth, designation, morale,
    // strength, experience, id and name, then a line of text. Unit 43 is thus written as 3 P01001
    // 8 3 3 43. A lone -1 ends the list.
    const char kGolden[] =
        "Orel.lcg\n"
        "2 1 430712 2\n"
        "2\n"
        "First\n430706 -1 3\n"
        "Second\n430707 0 3\n"
        "0 R0112001 6 0 0 40 Name 40\nText 40\n"
        "1 B0112001 6 0 1 41 Name 41\nText 41\n"
        "2 C0102001 6 0 2 42 Name 42\nText 42\n"
        "3 P01001 8 3 3 43 Name 43\nText 43\n"
        "1 B0112002 6 0 4 44 Name 44\nText 44\n"
        "-1\n";
    EXPECT_EQ(FormatLinkedCampaignSave(save), kGolden);

    LinkedCampaignSave back;
    ASSERT_TRUE(ReadLinkedCampaignSave(back, kGolden));
    EXPECT_EQ(back.campaignFile, "Orel.lcg");
    EXPECT_EQ(back.battleId, 2);
    ASSERT_TRUE(back.history);
    EXPECT_EQ(back.history->title, "Second");  // newest first
    EXPECT_EQ(back.history->rating, 0);
    ASSERT_TRUE(back.unitTree);
    const UnitNode* last = back.unitTree->firstChild->nextSibling;
    ASSERT_TRUE(last);
    // Unit 44 has depth 1 right after unit 43 at depth 3, so the reader must climb back to the
    // root to find its parent.
    EXPECT_EQ(last->unitId, 44);
    EXPECT_EQ(last->parent, back.unitTree);
    EXPECT_EQ(FindUnitById(back.unitTree, 43)->parent->unitId, 42);
    EXPECT_EQ(FindUnitById(back.unitTree, 43)->name, "Name 43");
    // A unit row has no column for the state, so the reader has to set it.
    EXPECT_EQ(FindUnitById(back.unitTree, 43)->state, UNIT_STATE_SELECTED);
    // Writing the result again also covers the fields that aren't compared one by one above.
    EXPECT_EQ(FormatLinkedCampaignSave(back), kGolden);

    // Depths that climb past the root stay under it.
    LinkedCampaignSave odd;
    // The first row becomes the root although its depth says 2, and the following row at depth 0
    // becomes its sibling. The empty lines are the units' texts and must be present, since a unit
    // takes two lines.
    ASSERT_TRUE(ReadLinkedCampaignSave(odd, "x.lcg\n1 1 0 0\n0\n2 R0112001 6 0 0 1 A\n\n0 B0112001 6 0 0 2 B\n\n-1\n"));
    ASSERT_TRUE(odd.unitTree);
    EXPECT_EQ(odd.unitTree->nextSibling->unitId, 2);

    CampaignRecord record;
    folder.Write("Fritz.ccl", kGolden);
    InstallLinkedCampaignReaders();
    ASSERT_TRUE(LoadCampaignSave(record, "Fritz.ccl"));
    EXPECT_TRUE(record.linked);
    // The commander's name isn't in the text; it comes from the file name without its extension.
    // The unit name below is that of the tree's root.
    EXPECT_EQ(record.commanderName, "Fritz");
    EXPECT_EQ(record.dataSet, "Orel.lcg");
    EXPECT_EQ(record.unitName, "Name 40");
    EXPECT_EQ(record.linkedBattleId, 2);
    // The save text has no place for a portrait, a rank or an HQ unit, so these read as -1.
    EXPECT_EQ(record.portrait, -1);
    EXPECT_EQ(record.rank, -1);
    EXPECT_EQ(record.hqUnitId, -1);
    EXPECT_EQ(record.aiLevel, 0);
    EXPECT_EQ(CountHistoryEntries(record), 2);
    CampaignRecord summary;
    ASSERT_TRUE(ReadCampaignSummary("Fritz.ccl", summary));
    EXPECT_EQ(summary.commanderName, "Fritz");
    EXPECT_EQ(summary.catalogIndex, -1);
    EXPECT_EQ(summary.currentDate, 430712);
    ReleaseCampaignContents(record);
}

TEST(LinkedCampaign, TheForceIsTheCommandersSubtreeOfTheOrganizationFile) {
    // Each End closes the innermost open unit, and nesting follows from that, not from the kind of
    // unit: a battalion can stand inside a company. A row gives designation, id, morale and name,
    // with anything from # on left out of the name.
    const char kOrg[] =
        "3\nheader\nheader\n"
        "R0112001 39 6 Other Regiment\n"
        "B0112001 40 7 1st Battalion#comment\n"
        "  C0102001 41 6 1st Company\n"
        "    B0112009 45 6 Empty Battalion\n"
        "    End\n"
        "    C0102003 46 6 Inner Company\n"
        "      End\n"
        "  End\n"
        "  C0102002 42 6 2nd Company\n"
        "  End\n"
        "End\n"
        "B0112002 50 6 Not ours\n";
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(ReadScenarioOrgSubtree(kOrg, 40));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->name, "1st Battalion");
    EXPECT_EQ(tree->morale, 7);
    ASSERT_TRUE(tree->firstChild);
    EXPECT_EQ(tree->firstChild->unitId, 41);
    EXPECT_EQ(tree->firstChild->firstChild->unitId, 45);
    // Unit 45 was closed by its own End at once, so 46 is its sibling and not its child.
    EXPECT_EQ(tree->firstChild->firstChild->nextSibling->unitId, 46);
    EXPECT_EQ(tree->firstChild->nextSibling->unitId, 42);
    // Reading stops at the End that matches unit 40, which keeps the later battalion 50 out of the
    // result.
    EXPECT_EQ(tree->nextSibling, nullptr);
    EXPECT_EQ(FindUnitById(tree.get(), 50), nullptr);
    EXPECT_EQ(ReadScenarioOrgSubtree(kOrg, 77), nullptr);
}

TEST(LinkedCampaign, TheOrganizationFileNameOfEveryVersion) {
    TestFolder folder;
    std::string header = "line 2\n3\n4\n5\n6\n7\n8\nmap.map\n";
    EXPECT_EQ(ScenarioOrgFileName("1\n" + header + "orel.org\n"), "orel.org");
    // Versions 8 and 9 hold the name in scrambled form, while version 1 has it in plain text. The
    // space after the name in the next case must not become part of it.
    EXPECT_EQ(ScenarioOrgFileName("8\n" + header + ScrambleText("orel.org") + "\n"), "orel.org");
    EXPECT_EQ(ScenarioOrgFileName("9\n" + header + ScrambleText("orel.org") + " \n"), "orel.org");
    EXPECT_EQ(ScenarioOrgFileName("9\nshort\n"), "");
}

TEST(LinkedCampaign, BattleCopiesOfVersionsOneSevenAndTen) {
    // Unit 5 at strength 2 morale 8; unit 6 lost; unit 7 not in the tree.
    std::unique_ptr<UnitNode, UnitTreeDeleter> tree(Node("B0112001", 4, 0, 6));
    Node("P01001", 5, 2, 8, tree.get());
    Node("P01002", 6, 0, 6, tree.get());
    struct Case {
        int version;
        // The three numbers that end a unit row in versions 7 and 10. They become 3 3 3 for units
        // found in the tree and stay 1 2 3 for unit 7, which isn't in it.
        std::string extrasIn, extrasOut;
    } cases[] = {{1, "", ""}, {7, " 1 2 3", " 3 3 3"}, {10, " 1 2 3", " 3 3 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::string header = std::to_string(c.version) + "\n";
        // The version line counts as the first header line, hence the start at 1. The filler has
        // 5, 4 and 6 where a unit row has id, strength and morale, so a rewrite that began too
        // early would change it and show up.
        for (int i = 1; i < ScenarioHeaderLineCount(c.version); ++i) header += "0 0 0 0 5 0 0 4 0 6 0 0\n";
        std::string in = header +
                         "0 1 1 1001 5 1 1 4 10 6 0 0" + c.extrasIn + "\n"
                         "0 1 2 1002 6 1 1 4 10 6 0 0" + c.extrasIn + "\n"
                         "0 1 3 1003 7 1 1 4 10 6 0 0" + c.extrasIn + "\n"
                         "\n"
                         "7 2 2 30 50 2\n"
                         "    1001 5 1 1 4 10 6 0 0" + c.extrasIn + "\n"
                         "    1002 6 1 1 4 10 6 0 0" + c.extrasIn + "\n"
                         "2 4 4 16\n"
                         "-1\n"
                         "0 1 1 1001 5 1 1 4 10 6 0 0\n";
        // Unit 5 goes from strength 4 and morale 6 to 2 and 8. Lost unit 6 disappears as a row of
        // its own, but inside the group headed by 7 it stays with strength 1, which keeps the two
        // rows under that heading. The blank line is dropped, and after the -1 nothing is
        // rewritten, so the last row keeps its 4 and 6.
        std::string want = header +
                           "0 1 1 1001 5 1 1 2 10 8 0 0" + c.extrasOut + "\n"
                           "0 1 3 1003 7 1 1 4 10 6 0 0" + c.extrasIn + "\n"
                           "7 2 2 30 50 2\n"
                           "    1001 5 1 1 2 10 8 0 0" + c.extrasOut + "\n"
                           "    1002 6 1 1 1 10 6 0 0" + c.extrasOut + "\n"
                           "2 4 4 16\n"
                           "-1\n"
                           "0 1 1 1001 5 1 1 4 10 6 0 0\n";
        EXPECT_EQ(CopyScenarioText(in, tree.get()), want);
    }
    TestFolder folder;
    EXPECT_FALSE(CopyScenarioWithCampaignUnits("missing.scl", "Hans.cpn", tree.get()));
    // A source that can't be found must not leave a new battle file behind.
    EXPECT_FALSE(platform::GameFileExists("Hans.cpn"));
}

TEST(LinkedCampaign, BriefingTypeAndDateOfAScenario) {
    const char kScenario[] =
        "1\nTitle\n0 0 0 0\n0 0 0 0 0\n0 0 0 0 0 0\n0\n1 2 3 4 6\n0 0 0 0\nm.map\no.org\n"
        "0 1 1 1001 5 1 1 4 10 6 0 0\n"
        "-1\n"
        "1001 2\n1002 1\n0 -1\n"
        "0\nAuthor\n1 Jan 43\n"
        "Hold the bridge\nat all costs.\n";
    EXPECT_EQ(ReadScenarioBriefing(kScenario), "Hold the bridge at all costs.");
    TestFolder folder;
    folder.Write("a.cpn", kScenario);
    EXPECT_EQ(ReadScenarioBattleType("a.cpn"), 6);
    EXPECT_EQ(ReadScenarioBattleType("missing.cpn"), 1);
    folder.Write("short.cpn", "1\n2\n");
    EXPECT_EQ(ReadScenarioBattleType("short.cpn"), 0);
    EXPECT_EQ(ReadBattleFileDate("a.cpn"), 0);
    // The date is the eighth line after the second line holding -1, so seven lines are passed over
    // before 430801.
    folder.Write("b.cpn", "1\n-1\nx\n-1\n1\n2\n3\n4\n5\n6\n7\n430801\n");
    EXPECT_EQ(ReadBattleFileDate("b.cpn"), 430801);
}

TEST(LinkedCampaign, ABattleReturnMovesAlongTheNetwork) {
    // A result from -2 up picks one of the five following ids, counted from 0, at result plus 2.
    // For battle 1 with -5 2 2 3 3, result 2 takes index 4 and gives 3, result 1 takes index 3 and
    // also gives 3, and -2 takes index 0 and gives -5.
    struct Case {
        int32_t result;
        int32_t nextId;
        bool over;
        const char* closing;
    } cases[] = {{2, 3, false, ""}, {-2, -5, true, ""}, {1, 3, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        TestFolder folder;
        InstallLinkedCampaignReaders();
        folder.Write("Orel.lcg", kLcg);
        folder.Write("Fritz.ccl",
                     "Orel.lcg\n1 1 430705 2\n0\n"
                     "0 B0112001 6 0 0 40 1st Battalion\nBattalion\n"
                     "1 P01001 6 4 0 41 Rifles\nRifle Platoon\n"
                     "1 P01002 6 4 0 42 Guns\nGun Platoon\n-1\n");
        folder.Write("Fritz.cpn",
                     "1\nT\n0\n0\n0\n0\n0 0 0 0 4\n0\nm\no\n"
                     "0 1 1 1001 41 1 1 3 10 6 0 0\n"
                     "15 1002 42 1 1 4 10 6 0\n"
                     "-1\n-1\n1\n2\n3\n4\n5\n6\n7\n430709\n");
        CampaignRecord record;
        BattleAftermath m;
        InitBattleAftermath(m, record, "Fritz", c.result, 0);
        ASSERT_TRUE(m.valid);
        ASSERT_TRUE(m.linked);
        ProcessLinkedBattleAftermath(m, record);
        EXPECT_EQ(m.campaignOver, c.over);
        EXPECT_EQ(record.linkedBattleId, c.nextId);
        EXPECT_FALSE(platform::GameFileExists("Fritz.cpn"));
        std::string ccl = folder.Read("Fritz.ccl");
        // Compares the part before the unit rows. The campaign date stays at 430705, while the new
        // history entry has the battle's own date, 430709, with the result and the type.
        EXPECT_EQ(ccl.substr(0, ccl.find("0 B")),
                  "Orel.lcg\n" + std::to_string(c.nextId) + " 1 430705 2\n1\nFirst Battle\n430709 " +
                      std::to_string(c.result) + " 4\n");
        // Every unit of a linked campaign is written back: 41 lost a point, 42 is gone.
        EXPECT_NE(ccl.find("1 P01001 6 3 "), std::string::npos);
        EXPECT_NE(ccl.find("1 P01002 6 0 "), std::string::npos);
        if (c.over) {
            // The catalogue has no entry for -5, so the campaign ends with no closing text to
            // show.
            EXPECT_EQ(g_textLines[0], "");
        }
        ReleaseCampaignContents(record);
    }
}

TEST(LinkedCampaign, TheClosingTextEndsTheCampaign) {
    TestFolder folder;
    InstallLinkedCampaignReaders();
    folder.Write("Orel.lcg", kLcg);
    folder.Write("Fritz.ccl", "Orel.lcg\n2 1 430705 2\n0\n0 B0112001 6 0 0 40 1st Battalion\nBattalion\n-1\n");
    // A version line alone is enough to move on, since the next id comes from the result and the
    // catalogue: battle 2 has -4 -4 -4 -3 -3, and result 2 takes the last of them.
    folder.Write("Fritz.cpn", "1\n");
    CampaignRecord record;
    BattleAftermath m;
    InitBattleAftermath(m, record, "Fritz", 2, 0);
    ProcessLinkedBattleAftermath(m, record);
    EXPECT_TRUE(m.campaignOver);
    EXPECT_EQ(record.linkedBattleId, -3);
    EXPECT_TRUE(IsCampaignFinished(record));
    EXPECT_EQ(g_textLines[0], "You took Orel.");
    ReleaseCampaignContents(record);

    // A battle id the catalogue does not hold: the battle file stays for another try.
    folder.Write("Fritz.ccl", "Orel.lcg\n9 1 430705 2\n0\n-1\n");
    folder.Write("Fritz.cpn", "1\n");
    InitBattleAftermath(m, record, "Fritz", 2, 0);
    ProcessLinkedBattleAftermath(m, record);
    EXPECT_TRUE(platform::GameFileExists("Fritz.cpn"));
    // Stops the test here if the count is wrong, because the next line reads the first message.
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].caption, "Campaign Error");
    ReleaseCampaignContents(record);
}

TEST(LinkedCampaign, ReplayRestoresTheSaveAndRemovesOnlyThePreparedBattle) {
    TestFolder folder;
    InstallLinkedCampaignReaders();
    folder.Write("Fritz.ccl", "Orel.lcg\n2 1 430712 2\n0\n-1\n");
    // The .ccx file is the backup, one battle behind the save, so restoring it takes the record
    // from battle 2 back to 1.
    folder.Write("Fritz.ccx", "Orel.lcg\n1 1 430705 2\n0\n-1\n");
    for (const char* f : {"Fritz.cpn", "Fritz.org", "Fritz.map"}) folder.Write(f, "x");
    CampaignRecord record;
    ASSERT_TRUE(LoadCampaignSave(record, "Fritz.ccl"));
    EXPECT_EQ(RestoreCampaignBackup(record), 1);
    EXPECT_EQ(record.linkedBattleId, 1);
    EXPECT_FALSE(platform::GameFileExists("Fritz.cpn"));
    EXPECT_TRUE(platform::GameFileExists("Fritz.org"));  // a scenario's own files stay
    EXPECT_TRUE(platform::GameFileExists("Fritz.map"));
    ReleaseCampaignContents(record);
}
