/*
 * Checks the campaign save as text and as a record. MakeRecord builds a record with history and a
 * unit tree, SaveCampaign writes it to "<name>.ccd" and keeps the previous file as ".ccx", and
 * LoadCampaignSave has to give the same fields and links back. Handwritten files then cover short,
 * out of range and oddly nested input, and further tests cover failed saves, the backup, the list
 * of saves and the dates. g_nextUnitId and the linked readers are global and take part in saving
 * and reading. Records own their history and units until ReleaseCampaignContents.
 */
#include "frontend/campaign/campaign_record.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/testing/test_folder.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// Cost, experience and state are derived from the id, so that values swapped between units show up
// in a comparison: id 5 gives cost 50, experience 2 and state 1. With a parent the node joins that
// parent's children; without one the caller has to link it or free it.
UnitNode* MakeNode(const char* designation, const char* name, int id, UnitNode* parent = nullptr) {
    auto* n = new UnitNode;
    SetDesignation(*n, designation);
    n->name = name;
    n->text = std::string(name) + " text";
    n->unitId = id;
    n->strength = 5;
    n->maxStrength = 6;
    n->cost = id * 10;
    n->morale = 7;
    n->dateFrom = 410600;
    n->dateTo = 451200;
    n->experience = id % 3;
    n->state = id % 2;
    if (parent) AttachChild(n, parent);
    return n;
}

// K (B (C (P P+3 variants) C) B) as a tree of seven nodes.
UnitNode* MakeTree() {
    UnitNode* k = MakeNode("K0150001", "I Corps", 1);
    UnitNode* b1 = MakeNode("B0112001", "1st Battalion", 2, k);
    UnitNode* c1 = MakeNode("C0102001", "1st Company", 3, b1);
    MakeNode("P01001", "Rifle Platoon", 4, c1);
    UnitNode* p = MakeNode("P01005", "AT Platoon", 5, c1);
    // Variants hang on nextVariant and not among the children, so they get no parent. Moving the
    // tail keeps them in the order 20, 21, 22 behind unit 5.
    UnitNode* tail = p;
    for (int i = 0; i < 3; ++i) {
        UnitNode* v = MakeNode(i == 2 ? "P01009" : "P01006", "AT Platoon", 20 + i);
        tail->nextVariant = v;
        tail = v;
    }
    MakeNode("C0102002", "2nd Company", 6, b1);
    MakeNode("B0112002", "2nd Battalion", 7, k);
    return k;
}

CampaignRecord MakeRecord() {
    CampaignRecord r;
    r.nation = 1;
    r.enemy = 0;
    r.theatre = 2;
    r.catalogIndex = 3;
    r.commanderName = "Hans";
    r.dataSet = "Kursk";
    r.designation = "B0112001";
    r.hqUnitId = 79;
    r.unitName = "1st Battalion";
    r.portrait = 7;
    r.rank = 2;
    r.campaignPoints = 150;
    r.commandLevel = 1;
    r.startDate = 430705;
    r.endDate = 430830;
    r.currentDate = 430710;
    r.location = "Prokhorovka";
    r.medals[1] = 2;
    r.aiLevel = AI_LEVEL_HARD;
    // Entries are pushed at the front, so the older battle has to be pushed first for the newest
    // to head the list.
    for (int i = 0; i < 2; ++i) {
        auto* e = new CampaignHistoryEntry;
        e->date = 430706 + i;
        e->title = i ? "Second Battle" : "First Battle";
        e->battleType = 3 + i;
        e->rating = i;
        PushHistoryEntry(r, e);
    }
    // The record takes over the tree, so a test that builds a record here has to release its
    // contents.
    r.unitTree = MakeTree();
    return r;
}

void ExpectSameTree(const UnitNode* a, const UnitNode* b) {
    // The loop runs while either list has a node. If one list is shorter, the assertion below
    // fails before its null pointer is used.
    for (; a || b; a = a->nextSibling, b = b->nextSibling) {
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->designation, b->designation);
        EXPECT_EQ(a->name, b->name);
        EXPECT_EQ(a->text, b->text);
        EXPECT_EQ(a->unitId, b->unitId);
        EXPECT_EQ(a->state, b->state);
        EXPECT_EQ(a->strength, b->strength);
        EXPECT_EQ(a->maxStrength, b->maxStrength);
        EXPECT_EQ(a->cost, b->cost);
        EXPECT_EQ(a->morale, b->morale);
        EXPECT_EQ(a->dateFrom, b->dateFrom);
        EXPECT_EQ(a->dateTo, b->dateTo);
        EXPECT_EQ(a->experience, b->experience);
        // The variant loop tests only the first list, so equal lengths have to be certain before
        // it follows the second.
        ASSERT_EQ(CountUnitVariants(a), CountUnitVariants(b));
        for (const UnitNode *va = a->nextVariant, *vb = b->nextVariant; va; va = va->nextVariant, vb = vb->nextVariant) {
            EXPECT_EQ(va->designation, vb->designation);
            EXPECT_EQ(va->unitId, vb->unitId);
            EXPECT_EQ(va->name, vb->name);
        }
        // Parent pointers are not part of the saved text; the loader has to rebuild them from the
        // depths.
        if (b->firstChild) {
            EXPECT_EQ(b->firstChild->parent, b);
        }
        ExpectSameTree(a->firstChild, b->firstChild);
    }
}

}  // namespace

// Pins the exact layout, including the blanks at line ends, because the reader depends on the
// order of lines and numbers. A change here makes existing saves unreadable unless the reader
// changes with it.
TEST(CampaignSave, TheFileHoldsEveryLineAsWritten) {
    CampaignRecord r;
    r.commanderName = "Ivan";
    r.designation = "B0012001";
    r.unitName = "Rifle Battalion";
    r.nation = 0;
    r.enemy = 1;
    r.portrait = 3;
    r.rank = 2;
    r.commandLevel = 1;
    r.aiLevel = 1;
    r.startDate = 410622;
    r.endDate = 411231;
    r.currentDate = 410622;
    // An index of -1 stands for no catalogue entry and is written as it is, at the end of the line
    // with the dates.
    r.catalogIndex = -1;
    r.location = "Brest";
    auto* e = new CampaignHistoryEntry;
    e->title = "Brest";
    e->date = 410623;
    e->battleType = 3;
    e->rating = 2;
    PushHistoryEntry(r, e);
    r.unitTree = MakeNode("B0012001", "Rifle Battalion", 4);
    MakeNode("P00001", "Rifle Platoon", 5, r.unitTree);
    // The next free unit id is a global and not a field of the record. It is saved as the first
    // number before the organization heading, here 6, one above the highest id in the tree.
    g_nextUnitId = 6;
    // A unit line begins with its depth and is indented by three blanks for each level, so the
    // platoon at depth 2 has six. State, strengths, cost, morale, dates, id, experience and
    // designation follow; the number after the text counts the variants.
    EXPECT_EQ(FormatCampaignSave(r),
              "Ivan\n"
              "B0012001\n"
              "Rifle Battalion\n"
              "0 3 2 1 1 0 1\n"
              "410622 411231 410622 0 -1\n"
              "0 0 0\n"
              "Brest \n"
              "0 0 0 0 0 0 \n"
              "Brest\n"
              "410623 3 2\n"
              "-1\n"
              "6 0 1\n"
              "ORGANIZATION INFORMATION\n"
              "   1 0 5 6 40 7 410600 451200 4 1 B0012001 \n"
              "Rifle Battalion \n"
              "Rifle Battalion text \n"
              "0 \n"
              "      2 1 5 6 50 7 410600 451200 5 2 P00001 \n"
              "Rifle Platoon \n"
              "Rifle Platoon text \n"
              "0 \n");
    ReleaseCampaignContents(r);
}

TEST(CampaignSave, WritingAndReadingBackGivesEverySavedField) {
    TestFolder folder;
    CampaignRecord saved = MakeRecord();
    // A value that no unit in the tree has, so it can come back only from the file.
    g_nextUnitId = 321;
    ASSERT_TRUE(SaveCampaign(saved));
    EXPECT_FALSE(CampaignBackupExists(saved));  // nothing to back up the first time
    // The text is kept now because the second save replaces this file. In it a variant has the
    // depth of the unit it belongs to, so those of P01005 begin with 4.
    std::string firstText = folder.Read("Hans.ccd");
    // The upgrades of P01005 stand between the two marker lines, unindented.
    EXPECT_NE(firstText.find("AT Platoon text \n3 \nXXXXXXX Upgrades XXXXXXXXXXXX \n"
                             "4 0 5 6 200 7 410600 451200 20 2 P01006 \n"),
              std::string::npos);

    // Both this id and the linked flag below are set wrong on purpose: the load has to put back
    // 321 and clear the flag, not merely leave good values alone.
    g_nextUnitId = 0;
    CampaignRecord loaded;
    loaded.linked = true;
    ASSERT_TRUE(LoadCampaignSave(loaded, "Hans.ccd"));
    EXPECT_FALSE(loaded.linked);
    EXPECT_EQ(g_nextUnitId, 321);
    EXPECT_EQ(loaded.commanderName, "Hans");
    EXPECT_EQ(loaded.designation, "B0112001");
    EXPECT_EQ(loaded.dataSet, "Kursk");
    EXPECT_EQ(loaded.unitName, "1st Battalion");
    EXPECT_EQ(loaded.nation, 1);
    EXPECT_EQ(loaded.enemy, 0);
    EXPECT_EQ(loaded.theatre, 2);
    EXPECT_EQ(loaded.catalogIndex, 3);
    EXPECT_EQ(loaded.hqUnitId, 79);
    EXPECT_EQ(loaded.portrait, 7);
    EXPECT_EQ(loaded.rank, 2);
    EXPECT_EQ(loaded.campaignPoints, 150);
    EXPECT_EQ(loaded.commandLevel, 1);
    EXPECT_EQ(loaded.aiLevel, AI_LEVEL_HARD);
    EXPECT_EQ(loaded.startDate, 430705);
    EXPECT_EQ(loaded.endDate, 430830);
    EXPECT_EQ(loaded.currentDate, 430710);
    EXPECT_EQ(loaded.location, "Prokhorovka");
    EXPECT_EQ(loaded.medals[1], 2);
    ASSERT_EQ(CountHistoryEntries(loaded), 2);
    EXPECT_EQ(loaded.history->title, "Second Battle");  // newest first again
    EXPECT_EQ(loaded.history->date, 430707);
    EXPECT_EQ(loaded.history->battleType, 4);
    EXPECT_EQ(loaded.history->rating, 1);
    EXPECT_EQ(loaded.history->next->title, "First Battle");
    // Both trees have to be alive for this comparison, so neither record is released before the
    // end of the test.
    ExpectSameTree(saved.unitTree, loaded.unitTree);

    // A second save keeps the first as the backup and writes the same text:
    // names do not gather blanks.
    ASSERT_TRUE(SaveCampaign(loaded));
    EXPECT_EQ(folder.Read("Hans.ccx"), firstText);
    EXPECT_EQ(folder.Read("Hans.ccd"), firstText);
    ReleaseCampaignContents(saved);
    ReleaseCampaignContents(loaded);
}

TEST(CampaignSave, ShortAndOddFilesAreReadAsFarAsTheyGo) {
    TestFolder folder;
    const std::string longSet(60, 's');
    // The file has an older, shorter number line without the enemy, a data set name of 60
    // characters and a history entry without its numbers. The set name is cut to 49 characters and
    // the location is read as one word.
    folder.Write("Six.ccd", "Six  \nB0112001 " + longSet +
                                "\nUnit\n1 3 2 1 0 5\n410601 420101 410601 0 -1\n0 0 0\nBig Village \n"
                                "1 2 3 4 5 6 \nTitle\n");
    CampaignRecord r;
    // A false result does not mean an unchanged record. What was read before the end stays in it,
    // including the history entry, so the contents still have to be released.
    EXPECT_FALSE(LoadCampaignSave(r, "Six.ccd"));  // ends inside the history
    EXPECT_EQ(r.commanderName, "Six");
    EXPECT_EQ(r.dataSet, std::string(49, 's'));
    // Where the enemy is missing it follows from the nation: nation 1 gets enemy 0, and nation 4
    // below gets 1.
    EXPECT_EQ(r.enemy, 0);  // six numbers and nation 1
    EXPECT_EQ(r.location, "Big");
    EXPECT_EQ(r.medals[5], 6);
    ASSERT_EQ(CountHistoryEntries(r), 1);
    EXPECT_EQ(r.history->title, "Title");
    ReleaseCampaignContents(r);

    // Values out of range are limited and not refused: level 9 becomes 5, theatre 9 becomes 5 and
    // a medal count of -3 becomes 0. A file that stops before the units still loads, with a null
    // tree.
    folder.Write("Odd.ccd", "Odd\nB0112001\nUnit\n4 99 40 9 7 0\n0 0 0 0 0\n9 0 0\nX \n-3 0 0 0 0 0 \n-1\n1 2 1\n");
    CampaignRecord odd;
    EXPECT_TRUE(LoadCampaignSave(odd, "Odd.ccd"));
    EXPECT_EQ(odd.enemy, 1);  // six numbers, nation 4
    EXPECT_EQ(odd.portrait, kPortraitCount - 1);
    EXPECT_EQ(odd.rank, kRankCount);
    EXPECT_EQ(odd.commandLevel, 5);
    EXPECT_EQ(odd.aiLevel, AI_LEVEL_IMPOSSIBLE);
    EXPECT_EQ(odd.theatre, 5);
    EXPECT_EQ(odd.medals[0], 0);
    EXPECT_EQ(odd.unitTree, nullptr);
    CampaignRecord untouched;
    untouched.commanderName = "kept";
    // Only here, where there is no file at all, is the record expected to keep its old values.
    EXPECT_FALSE(LoadCampaignSave(untouched, "Missing.ccd"));
    EXPECT_EQ(untouched.commanderName, "kept");
}

TEST(CampaignSave, TreeLinesLinkByTheirDepth) {
    TestFolder folder;
    // Builds the four lines of a unit without variants. Only depth, designation and id differ, as
    // the test looks at the links alone.
    auto node = [](int depth, const char* d, int id) {
        return std::to_string(depth) + " 0 5 5 0 6 0 0 " + std::to_string(id) + " 0 " + d + " \nN \nT \n0 \n";
    };
    // The depths run 1, 3, 4, 5, 3, 2, so the reader meets a jump down by two levels and climbs by
    // two and by one. Climbing follows parents from the last unit and not the depth it was written
    // with.
    folder.Write("Tree.ccd", std::string("Tree\nA\nU\n0 0 1 1 0 0 1\n0 0 0 0 0\n0 0 0\nL \n0 0 0 0 0 0 \n-1\n"
                                         "9 0 1\nORGANIZATION INFORMATION\n") +
                                 node(1, "K1", 1) + node(3, "B1", 2) + node(4, "C1", 3) + node(5, "P1", 4) +
                                 node(3, "C2", 5) + node(2, "B2", 6) + "0\n" + node(2, "ignored", 7));
    CampaignRecord r;
    ASSERT_TRUE(LoadCampaignSave(r, "Tree.ccd"));
    UnitNode* k = r.unitTree;
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name, "N");
    UnitNode* b1 = k->firstChild;  // a jump of two levels still makes a first child
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->designation, "B1");
    ASSERT_NE(b1->firstChild, nullptr);
    EXPECT_EQ(b1->firstChild->designation, "C1");
    EXPECT_EQ(b1->firstChild->firstChild->designation, "P1");
    // Depth 3 after 5 climbs two parents from P1 (to B1): C2 joins B1's chain.
    UnitNode* c2 = b1->nextSibling;
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->designation, "C2");
    EXPECT_EQ(c2->parent, k);
    // Depth 2 after 3: one parent up from C2 is K, whose chain gets B2.
    ASSERT_NE(k->nextSibling, nullptr);
    EXPECT_EQ(k->nextSibling->designation, "B2");
    // B2 has depth 2 in the file but ends up beside K at the top, where units have no parent.
    EXPECT_EQ(k->nextSibling->parent, nullptr);
    EXPECT_EQ(FindUnitById(k, 5), c2);
    EXPECT_EQ(FindUnitById(k, 7), nullptr);  // the tree ended at the line "0"
    ReleaseCampaignContents(r);
}

TEST(CampaignSave, FailedSavesAreReportedAndKeepTheOldFile) {
    TestFolder folder;
    CampaignRecord r = MakeRecord();
    // A name that leads out of the folder is refused before any file is written, and the refusal
    // is shown as a message.
    r.commanderName = "../Outside";
    EXPECT_FALSE(SaveCampaign(r));
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].caption, "Campaign Error");

    r.commanderName = "Stuck";
    folder.Write("Stuck.ccd", "old save\n");
    // Without write permission on the folder no file can be created or renamed in it, while the
    // old save can still be read.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string error;
    bool saved = SaveCampaign(r, &error);
    // The permissions return before the first check on the result, so a failing check cannot leave
    // the folder locked.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(folder.Read("Stuck.ccd"), "old save\n");
        // Passing an error string does not replace the message: the count rises from 1 to 2.
        EXPECT_EQ(folder.messages.size(), 2u);
    }
    ReleaseCampaignContents(r);
}

TEST(CampaignSave, RestoringTheBackupRemovesThePreparedBattle) {
    TestFolder folder;
    CampaignRecord r;
    r.commanderName = "Hans";
    // Without a backup the result is -1, which is different from the 1 of a restore that worked.
    EXPECT_EQ(RestoreCampaignBackup(r), -1);
    r = MakeRecord();
    ASSERT_TRUE(SaveCampaign(r));
    // The second save moves the file with 150 points to the backup and writes 999 to the ".ccd".
    // Getting 150 back below shows that the restore also reloads the record.
    r.campaignPoints = 999;
    ASSERT_TRUE(SaveCampaign(r));
    // These files belong to the battle prepared from the newer save. Left in place, they would no
    // longer match the restored campaign.
    for (const char* ext : {".cpn", ".org", ".map"}) folder.Write(std::string("Hans") + ext, "x");
    EXPECT_TRUE(CampaignBattleFileExists(r));
    EXPECT_EQ(RestoreCampaignBackup(r), 1);
    EXPECT_EQ(r.campaignPoints, 150);
    EXPECT_FALSE(CampaignBattleFileExists(r));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Hans.map"));
    ReleaseCampaignContents(r);
}

TEST(CampaignSave, SavesAreListedAndSummarised) {
    TestFolder folder;
    folder.Write("b.ccd", "Bertha   \nB0112001\nUnit Name\n1 7 2 3 1 0 0\n430101 440101 430615 0 4\n");
    folder.Write("a.ccl", "linked");
    folder.Write("c.CCD", "x");
    // Dynamic saves come before linked ones, so "a.ccl" is last in spite of its name, and the
    // extension is matched in either case.
    EXPECT_EQ(ListCampaignSaves(), (std::vector<std::string>{"b.ccd", "c.CCD", "a.ccl"}));
    CampaignRecord s;
    // The file stops after its fifth line, which is enough: the summary needs neither the history
    // nor the units.
    ASSERT_TRUE(ReadCampaignSummary("b.ccd", s));
    EXPECT_EQ(s.commanderName, "Bertha");
    EXPECT_EQ(s.designation, "B0112001");
    EXPECT_EQ(s.unitName, "Unit Name");
    EXPECT_EQ(s.nation, 1);
    EXPECT_EQ(s.portrait, 7);
    EXPECT_EQ(s.rank, 2);
    EXPECT_EQ(s.commandLevel, 3);
    EXPECT_EQ(s.currentDate, 430615);
    EXPECT_EQ(s.catalogIndex, 4);
    EXPECT_FALSE(ReadCampaignSummary("a.ccl", s));  // no linked reader installed
    // Only the second reader, the one for summaries, is set; nothing here loads a whole linked
    // campaign.
    SetLinkedCampaignReaders({nullptr, [](const std::string&, CampaignRecord& r) {
                                  r.commanderName = "linked";
                                  return true;
                              }});
    EXPECT_TRUE(ReadCampaignSummary("a.ccl", s));
    EXPECT_EQ(s.commanderName, "linked");
    // The readers outlive the test, so they are cleared to leave the others without a linked
    // reader.
    SetLinkedCampaignReaders({});
}

TEST(CampaignRecordHelpers, DatesFinishingAndReset) {
    // Parts are handled one by one: month 13 has no name and is left out, day 0 becomes 1 and day
    // 32 becomes 31. The day is not checked against the month, hence "Feb 31".
    const struct { int32_t date; const char* text; } dates[] = {
        {0, "N/A"}, {430705, "Jul 5 1943"}, {431300, "1 1943"}, {440232, "Feb 31 1944"}, {391201, "Dec 1 1939"}};
    for (const auto& d : dates) EXPECT_EQ(FormatCampaignDate(d.date), d.text) << d.date;
    CampaignRecord r;
    r.currentDate = 430101;
    // The end date itself already counts as finished; one day later the campaign still runs.
    r.endDate = 430101;
    EXPECT_TRUE(IsCampaignFinished(r));
    r.endDate = 430102;
    EXPECT_FALSE(IsCampaignFinished(r));
    r.linked = true;
    // For a linked campaign the battle id decides: -1 ends it although the dates above still leave
    // a day.
    r.linkedBattleId = -1;
    EXPECT_TRUE(IsCampaignFinished(r));
    ResetCampaignRecord(r);
    EXPECT_FALSE(r.linked);
    // The reset gives -1 and not 0, because 0 is the index of the first catalogue entry.
    EXPECT_EQ(r.catalogIndex, -1);
    EXPECT_EQ(r.unitTree, nullptr);
}
