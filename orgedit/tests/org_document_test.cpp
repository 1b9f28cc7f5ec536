/*
 * Tests the organization document as a tree that is read from text, edited and written back. Nodes
 * are looked up by number, and that number stays with a node through every move, so the written
 * text shows both the new order and the identity of each node. The edits are moving, raising,
 * lowering, renaming, deleting, changing morale and command ratings, and appending a second
 * document. Refused or failed operations must leave the written text as it was. The last tests
 * cover the tree of available units, which is filtered by nation and date.
 */
#include "orgedit/org_document.h"

#include <gtest/gtest.h>

#include <functional>

#include "orgedit/editions.h"
#include "orgedit/tests/org_fixture.h"

namespace {

using orgedit_testing::ExpectReadableOrg;
using orgedit_testing::OrgFixture;

// Written by hand: a German battalion with a company, a German company, a
// Russian regiment and another German company.
const char kDocument[] =
    "1\n"
    "12\n"
    "6 41\n"
    "B100101 0 6 I. Bataillon\n"
    "    P1403 1 6 Hptm. Keller\n"
    "    C100102 2 6 1. Kompanie\n"
    "        P1407 3 6 Oblt. Brandt\n"
    "        P1101 4 6 1. Zug\n"
    "        End\n"
    "    End\n"
    "C100103 5 6 2. Kompanie\n"
    "    P1102 6 6 Zug\n"
    "    End\n"
    "R101 7 6 Guards Regiment\n"
    "    End\n"
    "C100104 8 6 3. Kompanie\n"
    "    End\n";

// The reader works on a view of the text, so the string has to outlive the read; a literal passed
// here lives in a temporary until the call returns.
void Load(COrgTree& doc, const std::string& text) {
    platform::TextReader in{std::string_view(text)};
    EXPECT_TRUE(ReadOrgDocument(doc, in));
}

// Lower takes the side lookup as a callback because the tree itself does not know which edition it
// belongs to.
int MainSide(int nation) { return OrgEditorNationSide(MainOrgEdition(), nation); }

}  // namespace

TEST(OrgDocument, NewDocumentsOfBothEditions) {
    COrgTree doc;
    Load(doc, kDocument);
    // Starting from a loaded document shows that the old nodes are removed and that the next
    // number returns from 12 to 0. The date comes from the edition, month 6 or 12.
    NewOrgDocument(doc, MainOrgEdition());
    EXPECT_EQ(WriteOrgDocument(doc), "1\n0\n6 41\n");
    ExpectReadableOrg(WriteOrgDocument(doc));
    NewOrgDocument(doc, SisterOrgEdition());
    EXPECT_EQ(WriteOrgDocument(doc), "1\n0\n12 41\n");
    ExpectReadableOrg(WriteOrgDocument(doc));
}

TEST(OrgDocument, MovesWrapAroundAndKeepTheNumbers) {
    // The top-level list starts as 0 5 7 8, the children being numbered in between. A move up from
    // the first place wraps to the end, giving 5 7 8 0, and a move down from the last place wraps
    // to the front. Moving to the top what is already there changes nothing.
    const struct { const char* name; std::function<void(COrgTree&)> move; const char* order; } cases[] = {
        {"up first", [](COrgTree& t) { t.MoveUp(t.nodes.First()->value); }, "5 7 8 0"},
        {"up second", [](COrgTree& t) { t.MoveUp(t.nodes.At(1)->value); }, "5 0 7 8"},
        {"up last", [](COrgTree& t) { t.MoveUp(t.nodes.Last()->value); }, "0 5 8 7"},
        {"down last", [](COrgTree& t) { t.MoveDown(t.nodes.Last()->value); }, "8 0 5 7"},
        {"down first", [](COrgTree& t) { t.MoveDown(t.nodes.First()->value); }, "5 0 7 8"},
        {"down third", [](COrgTree& t) { t.MoveDown(t.nodes.At(2)->value); }, "0 5 8 7"},
        {"top", [](COrgTree& t) { t.MoveToTop(t.nodes.At(2)->value); }, "7 0 5 8"},
        {"bottom", [](COrgTree& t) { t.MoveToBottom(t.nodes.At(1)->value); }, "0 7 8 5"},
        {"top of the first", [](COrgTree& t) { t.MoveToTop(t.nodes.First()->value); }, "0 5 7 8"},
    };
    for (const auto& c : cases) {
        COrgTree doc;
    Load(doc, kDocument);
        c.move(doc);
        std::string order;
        for (const COrgNode* n : doc.nodes) order += (order.empty() ? "" : " ") + std::to_string(n->number);
        EXPECT_EQ(order, c.order) << c.name;
        // Wrapping must not leave the list closed into a ring: a last node with a successor would
        // make any walk over the list endless.
        EXPECT_EQ(doc.nodes.Last()->next, nullptr);
    }
    // Moving up the first of the list in the file: it is written last.
    COrgTree doc;
    Load(doc, kDocument);
    // This pointer is used again after the first move, so moves have to relink the existing nodes
    // and may not rebuild them.
    COrgNode* company = doc.FindByNumber(2);
    doc.MoveUp(company->parent);
    doc.MoveDown(company);  // the only other child is the leader: they swap
    const std::string written = WriteOrgDocument(doc);
    EXPECT_EQ(written,
              "1\n12\n6 41\n"
              "C100103 5 6 2. Kompanie\n"
              "    P1102 6 6 Zug\n"
              "    End\n"
              "R101 7 6 Guards Regiment\n"
              "    End\n"
              "C100104 8 6 3. Kompanie\n"
              "    End\n"
              "B100101 0 6 I. Bataillon\n"
              "    C100102 2 6 1. Kompanie\n"
              "        P1407 3 6 Oblt. Brandt\n"
              "        P1101 4 6 1. Zug\n"
              "        End\n"
              "    P1403 1 6 Hptm. Keller\n"
              "    End\n");
    ExpectReadableOrg(written);
}

TEST(OrgDocument, RaiseAndLowerWithTheirRefusals) {
    COrgTree doc;
    Load(doc, kDocument);
    EXPECT_FALSE(doc.Raise(doc.FindByNumber(0)));                 // top level
    EXPECT_FALSE(doc.Lower(doc.FindByNumber(0), MainSide));       // first of its list
    EXPECT_FALSE(doc.Lower(doc.FindByNumber(8), MainSide));       // after a regiment of the other side
    EXPECT_FALSE(doc.Lower(doc.FindByNumber(7), MainSide));       // a regiment into a company
    EXPECT_FALSE(doc.Lower(doc.FindByNumber(1), MainSide));       // first child
    // Each refusal above has to come before anything is changed, so the text is still identical to
    // the one loaded.
    EXPECT_EQ(WriteOrgDocument(doc), kDocument);
    // Lowering makes a node the last child of the sibling before it. Node 5 follows battalion 0,
    // is of a lower level and on the same side, so it is accepted.
    ASSERT_TRUE(doc.Lower(doc.FindByNumber(5), MainSide));        // the company joins the battalion
    // Raising appends the node to the end of its grandparent's list. This has to happen before
    // node 2 is raised: afterwards node 2 would have no parent, and its leader would go to the top
    // level instead of the battalion.
    ASSERT_TRUE(doc.Raise(doc.FindByNumber(3)));                  // the company's leader to the battalion
    ASSERT_TRUE(doc.Raise(doc.FindByNumber(2)));                  // the first company to the top level
    const std::string written = WriteOrgDocument(doc);
    EXPECT_EQ(written,
              "1\n12\n6 41\n"
              "B100101 0 6 I. Bataillon\n"
              "    P1403 1 6 Hptm. Keller\n"
              "    C100103 5 6 2. Kompanie\n"
              "        P1102 6 6 Zug\n"
              "        End\n"
              "    P1407 3 6 Oblt. Brandt\n"
              "    End\n"
              "R101 7 6 Guards Regiment\n"
              "    End\n"
              "C100104 8 6 3. Kompanie\n"
              "    End\n"
              "C100102 2 6 1. Kompanie\n"
              "    P1101 4 6 1. Zug\n"
              "    End\n");
    ExpectReadableOrg(written);
    EXPECT_EQ(doc.FindByNumber(2)->parent, nullptr);
    EXPECT_EQ(doc.FindByNumber(5)->parent, doc.FindByNumber(0));
    // The sister edition's sides decide too: Nationalist China (20) is
    // Allied there, Axis in the main edition's table.
    COrgTree china;
    Load(china, "1\n3\n6 41\nR2000101 0 6 R\n    End\nC000102 1 6 C\n    End\n");
    // Nation 20 lies just past the main table of 20 nations and gets the fallback side 1, while
    // the company is of nation 0 on side 0. The refusal leaves the tree unchanged, so the same
    // node can be tried again with the sister edition's sides.
    EXPECT_FALSE(china.Lower(china.FindByNumber(1), MainSide));
    EXPECT_TRUE(china.Lower(china.FindByNumber(1), [](int n) { return OrgEditorNationSide(SisterOrgEdition(), n); }));
}

TEST(OrgDocument, RenameDeleteAndMorale) {
    const struct { const char* text; const char* stripped; } cases[] = {
        {"3. Kompanie (Reserve)", "3. Kompanie "},
        {"a (b) c", "a  c"},
        {"(x)(y)z", "(y)z"},  // the character after a group is taken unexamined
        {"(a)b", "b"},
        {"name (open", "name "},
        {"end (x)", "end "},  // a group that ends the text
        {"close) only", "close) only"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // Works on the string in place. A group that is never closed takes the rest of the text
        // with it, whereas a closing bracket without an opening one is kept.
        StripParenthesised(text);
        EXPECT_EQ(text, c.stripped) << c.text;
    }
    COrgTree doc;
    Load(doc, kDocument);
    doc.FindByNumber(8)->SetName("3. Kompanie (Reserve)");
    // Morale set on a formation goes down to everything below it, so nodes 1 to 4 get 9 as well,
    // while the regiment and the other companies keep 6.
    doc.FindByNumber(0)->SetMorale(9);
    // Removing a formation removes its children too: platoon 6 goes with company 5. The freed
    // numbers are not given out again, and the next number in the header stays 12.
    doc.RemoveNode(doc.FindByNumber(5));
    doc.RemoveNode(doc.FindByNumber(4));
    const std::string written = WriteOrgDocument(doc);
    EXPECT_EQ(written,
              "1\n12\n6 41\n"
              "B100101 0 9 I. Bataillon\n"
              "    P1403 1 9 Hptm. Keller\n"
              "    C100102 2 9 1. Kompanie\n"
              "        P1407 3 9 Oblt. Brandt\n"
              "        End\n"
              "    End\n"
              "R101 7 6 Guards Regiment\n"
              "    End\n"
              "C100104 8 6 3. Kompanie \n"
              "    End\n");
    ExpectReadableOrg(written);
}

TEST(OrgDocument, CommandRatingsOfLeaders) {
    OrgFixture f;
    ASSERT_EQ(f.loadError, "");
    COrgTree doc;
    Load(doc, kDocument);
    // The rating is part of the reference's last digits: 1403 is a leader of rating 3. Senior
    // leaders follow five places higher, so 1407 gives 7 - 5 = 2.
    EXPECT_EQ(doc.FindByNumber(1)->GetCommandRating(), 3);
    EXPECT_EQ(doc.FindByNumber(3)->GetCommandRating(), 2);  // P1407: a senior leader of rating 2
    EXPECT_EQ(doc.FindByNumber(0)->GetCommandRating(), 0);
    // A new rating is a change of reference, here from 1403 to 1405, and it is made only if the
    // catalogue has that entry. Keeping to the leader's own group of five preserves whether he is
    // a senior one.
    EXPECT_EQ(ChangeCommandRating(doc.FindByNumber(1), 5, f.table), "");
    EXPECT_EQ(doc.FindByNumber(1)->reference, 1405u);
    // P1407 at 5 would be P1410, which the catalogue has not: refused, nothing changed.
    EXPECT_EQ(ChangeCommandRating(doc.FindByNumber(3), 5, f.table), kNoSuchLeaderText);
    // The change applies to the leaders below a formation, at whatever depth. The battalion
    // contains nodes 1 and 3, and after the refusal both still have their references, so no leader
    // is changed while another is refused.
    EXPECT_EQ(ChangeCommandRating(doc.FindByNumber(0), 3, f.table), kNoSuchLeaderText);
    EXPECT_EQ(doc.FindByNumber(1)->reference, 1405u);
    EXPECT_EQ(doc.FindByNumber(3)->reference, 1407u);
    // The 99 becomes 5, which for the company's leader 1407 means the missing 1410 again.
    EXPECT_EQ(ChangeCommandRating(doc.FindByNumber(2), 99, f.table), kNoSuchLeaderText);  // held to 5
    // A node without leaders gets a different message from one whose leaders have no matching
    // entry. Company 5 holds just a platoon, and node 4 is itself a platoon.
    EXPECT_EQ(ChangeCommandRating(doc.FindByNumber(5), 1, f.table), kNoLeadersText);
    EXPECT_EQ(ChangeCommandRating(doc.FindByNumber(4), 1, f.table), kNoLeadersText);
    EXPECT_TRUE(HasLeaders(doc.FindByNumber(0)));
    EXPECT_FALSE(HasLeaders(doc.FindByNumber(7)));
    const std::string written = WriteOrgDocument(doc);
    EXPECT_NE(written.find("    P1405 1 6 Hptm. Keller\n"), std::string::npos);
    ExpectReadableOrg(written);
}

TEST(OrgDocument, AppendRenumbersFromTheNextNumber) {
    COrgTree doc;
    Load(doc, kDocument);
    const std::string other =
        "1\n7\n3 43\n"
        "C100105 0 5 Angehaengte Kompanie\n"
        "    P1101 1 5 Zug\n"
        "    End\n";
    platform::TextReader in{std::string_view(other)};
    ASSERT_TRUE(AppendOrgDocument(doc, in));
    const std::string written = WriteOrgDocument(doc);
    // Numbering continues from the header's 12, not from the highest number in use, 8. The two
    // appended nodes become 12 and 13 and the next number is 14; the 7 in the appended header is
    // not added, and its date is ignored. The offset 10 skips the three header lines of kDocument,
    // which are written out anew.
    EXPECT_EQ(written, std::string("1\n14\n6 41\n") + (kDocument + 10) +
                           "C100105 12 5 Angehaengte Kompanie\n"
                           "    P1101 13 5 Zug\n"
                           "    End\n");
    ExpectReadableOrg(written);
}

TEST(OrgDocument, AFailedOpenOrAppendChangesNothing) {
    // The third text is the hardest case: its header and first node are complete and it breaks off
    // inside the second. A reader that filled the document while reading would leave a half-loaded
    // tree behind.
    const char* const bad[] = {
        "",
        "2\n0\n6 41\n",
        "1\n7\n3 43\nC100105 0 5 Kompanie\n    P1101 1",
        "1\nx\n",
    };
    for (const char* text : bad) {
        COrgTree doc;
    Load(doc, kDocument);
        platform::TextReader open{std::string_view(text)};
        EXPECT_FALSE(ReadOrgDocument(doc, open)) << text;
        EXPECT_EQ(WriteOrgDocument(doc), kDocument);
        // A second reader is needed because the failed open has already consumed part of the first
        // one.
        platform::TextReader append{std::string_view(text)};
        EXPECT_FALSE(AppendOrgDocument(doc, append)) << text;
        EXPECT_EQ(WriteOrgDocument(doc), kDocument);
    }
}

TEST(OrgDocument, TheSisterEditionGivesNation21Morale8) {
    for (const OrgEdition* edition : {&MainOrgEdition(), &SisterOrgEdition()}) {
        COrgTree doc;
        NewOrgDocument(doc, *edition);
        auto* japanese = new COrgFormation(1);
        japanese->reference = 2100101;
        japanese->SetName("1st Company");
        auto* platoon = new COrgNode(0);
        platoon->reference = 21101;
        platoon->SetName("Platoon");
        // The child is attached before the formation enters the document, since AddCreatedNode
        // numbers the whole subtree and gives it its morale: the company becomes 0 and its platoon
        // 1.
        japanese->AddChild(platoon);
        // The morale passed is 6, but the sister edition replaces it with 8 for nation 21, which
        // is read from the reference. The German platoon below keeps 6 in both editions.
        AddCreatedNode(doc, *edition, japanese, 6);
        auto* german = new COrgNode(0);
        german->reference = 1101;
        german->SetName("Zug");
        AddCreatedNode(doc, *edition, german, 6);
        const std::string written = WriteOrgDocument(doc);
        // The edition is recognised by its address, which works because SisterOrgEdition() returns
        // a reference to the same object each time.
        const bool sister = edition == &SisterOrgEdition();
        EXPECT_EQ(written, sister ? "1\n3\n12 41\nC2100101 0 8 1st Company\n    P21101 1 8 Platoon\n    End\n"
                                    "P1101 2 6 Zug\n"
                                  : "1\n3\n6 41\nC2100101 0 6 1st Company\n    P21101 1 6 Platoon\n    End\n"
                                    "P1101 2 6 Zug\n");
        ExpectReadableOrg(written);
    }
}

TEST(AvailableTree, EntriesSlotsAndChoicesAtTheFilterDate) {
    OrgFixture f;
    ASSERT_EQ(f.loadError, "");
    AvailableFolders folders = BuildAvailableFolders(f.table, MainOrgEdition(), 3, 6, 41);
    std::vector<std::string> platoons;
    for (const AvailableItem& item : folders.levels[0]) platoons.push_back(item.text);
    // No airplane; the gun of 1943 not yet; leaders and headquarters without strength.
    EXPECT_EQ(platoons, (std::vector<std::string>{"Rifle Platoon [8]", "MG Platoon [4]", "Company HQ", "Leader",
                                                  "Leader", "Senior Leader"}));
    ASSERT_EQ(folders.levels[1].size(), 3u);
    const AvailableItem& company = folders.levels[1][0];
    EXPECT_EQ(company.text, "$(3-3) Kompanie");
    // The image is the flag of nation 3, offset by 9.
    EXPECT_EQ(company.image, 9 + 3);
    EXPECT_EQ(company.entry, f.Company());
    std::vector<std::string> slots;
    // Slots show the template's own text with its markers unexpanded, and equal slots are listed
    // separately. Their entry is null because a slot is no unit by itself; the units are the
    // choices below it.
    for (const AvailableItem& slot : company.children) {
        slots.push_back(slot.text);
        EXPECT_EQ(slot.entry, nullptr);
        EXPECT_EQ(slot.image, 1);
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"Oblt.", "# Trupp", "$(1-4). Zug", "$(1-4). Zug", "$(1-4). Zug",
                                               "Support"}));
    EXPECT_EQ(company.children[0].children[0].text, "Leader");
    // The share is shown in front only when it is below 100, so the leader above has none.
    EXPECT_EQ(company.children[5].children[0].text, "(50%) MG Platoon");
    EXPECT_EQ(company.children[5].children[1].text, "(30%) Rifle Platoon");
    EXPECT_EQ(company.children[5].children[1].entry, f.Type(3101));
    EXPECT_EQ(folders.levels[1][1].text, "Early Company");
    // A formation stays in the tree even when none of its slots is available at the date; it is
    // shown without children and reported in the missing list.
    EXPECT_TRUE(folders.levels[1][1].children.empty());
    // The list has two forms: a formation left without any slot is given with its reference, and a
    // single slot without an available choice is given with the name of its formation.
    EXPECT_EQ(folders.missing, (std::vector<std::string>{"Missing subunits for: Early Company (300102)",
                                                         "Missing subunits for: Guns, Gun Company"}));
    // In 1939 only the early company is there, still without its slot.
    AvailableFolders early = BuildAvailableFolders(f.table, MainOrgEdition(), 3, 6, 39);
    ASSERT_EQ(early.levels[1].size(), 1u);
    EXPECT_EQ(early.missing, (std::vector<std::string>{"Missing subunits for: Early Company (300102)"}));
    // A nation without entries gives empty levels, not an error.
    EXPECT_TRUE(BuildAvailableFolders(f.table, MainOrgEdition(), 4, 6, 41).levels[0].empty());
}

TEST(AvailableTree, ItemTexts) {
    OrgFixture f;
    EXPECT_EQ(FormatChoiceLine(100, f.Type(3101)), "Rifle Platoon");
    EXPECT_EQ(FormatChoiceLine(60, f.Type(3101)), "(60%) Rifle Platoon");
    COrgNode node(0);
    node.rating = 7;
    // The number in brackets is the created node's own rating, not a value from the catalogue
    // entry.
    EXPECT_EQ(CreatedTypeLineText(f.Type(3102), &node), "MG Platoon (7)");
    EXPECT_FALSE(IsShownInAvailableTree(f.Type(3501)));
    EXPECT_TRUE(IsShownInAvailableTree(f.Type(3403)));
}
