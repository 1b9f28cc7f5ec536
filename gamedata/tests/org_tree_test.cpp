/*
 * Reads organisation trees from text, writes them back and works on their nodes. Read turns a text
 * into a tree plus a success flag, and Describe puts the tree into one short line, so that a case
 * can state its expected result as a string. The golden text serves three purposes: an exact round
 * trip, the source of cut and garbled files, and the tree for the node operations. A failed read
 * may still leave nodes in the tree, so flag and tree are checked separately.
 */
#include "gamedata/org_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gamedata/nations.h"
#include "gamedata/records.h"

namespace {

// Written by hand in the writer's form.
const char kGolden[] =
    "1\n"
    "12\n"
    "7 44\n"
    "B100101 1 7 II./Grenadier-Regiment 984\n"
    "    P1404 2 7 Major Keller\n"
    "    C100102 3 6 5. Kompanie\n"
    "        P1403 4 6 Oblt. Brandt\n"
    "        P1301 5 6 Kompanietrupp\n"
    "        P1001 6 6 1. Zug\n"
    "        End\n"
    "    C100103 7 6 Leere Kompanie\n"
    "        End\n"
    "    End\n"
    "P1001 8 5 Einzelner  Zug\n"
    "K100001 9 8 XXXX. Korps\n"
    "    End\n";

// The tree as letters and numbers: "B1[P2,C3[...]]".
std::string Describe(const CLinkedList<COrgNode*>& nodes) {
    // A formation gets brackets even without children, as in "C7[]", while a platoon gets none, so
    // the text tells the two apart.
    std::string out;
    for (const COrgNode* n : nodes) {
        if (!out.empty()) out += ",";
        out += GetLevelLetter(n->level);
        out += std::to_string(n->number);
        if (const COrgFormation* f = n->AsFormation()) out += "[" + Describe(f->children) + "]";
    }
    return out;
}

struct ReadResult {
    bool ok;
    std::string tree;
};

ReadResult Read(COrgTree& tree, const std::string& text) {
    platform::TextReader in(text);
    tree.Read(in);
    return {!in.fail(), Describe(tree.nodes)};
}

}  // namespace

TEST(OrgTree, ReadsAndWritesTheGoldenFile) {
    COrgTree tree;
    ReadResult r = Read(tree, kGolden);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tree, "B1[P2,C3[P4,P5,P6],C7[]],P8,K9[]");
    // The file's own value stands, because it is above the highest number read, 9.
    EXPECT_EQ(tree.nextNumber, 12);
    EXPECT_EQ(tree.month, 7);
    EXPECT_EQ(tree.year, 44);
    COrgNode* zug = tree.FindByNumber(6);
    ASSERT_NE(zug, nullptr);
    EXPECT_EQ(zug->reference, 1001u);
    EXPECT_EQ(zug->rating, 6);
    EXPECT_EQ(zug->name, "1. Zug");
    EXPECT_EQ(zug->parent, tree.FindByNumber(3));
    EXPECT_EQ(zug->parent->parent, tree.FindByNumber(1));
    EXPECT_EQ(tree.FindByNumber(8)->name, "Einzelner  Zug");
    EXPECT_EQ(tree.FindByNumber(9)->level, 6);
    platform::TextWriter out;
    tree.Write(out);
    // The whole text must come back, including the two blanks inside a name and the End of a
    // formation without children.
    EXPECT_EQ(out.str(), kGolden);
}

TEST(OrgTree, ReadingRulesThatWritersRelyOn) {
    struct Case {
        const char* name;
        const char* body;
        const char* tree;
    };
    const Case cases[] = {
        {"indented top level, closing line with one blank", "  B100101 1 7 Bn\n P1001 2 7 Plt\n End\n", "B1[P2]"},
        {"an empty line closes the innermost formation", "B1 1 7 Bn\n    C1 2 7 Co\n        P1 3 7 a\n\n    P1 4 7 b\n    End\n",
         "B1[C2[P3],P4]"},
        {"the end of the file closes every formation", "B1 1 7 Bn\n    C1 2 7 Co\n        P1 3 7 a", "B1[C2[P3]]"},
        {"any other letter is a platoon", "X5 1 7 odd\nE7 2 7 e\n", "P1,P2"},
        {"a child without indentation loses its letter", "B1 1 7 Bn\nP1001 2 7 Plt\n End\n", "B1[P2]"},
        {"an empty file body", "", ""},
    };
    for (const Case& k : cases) {
        COrgTree tree;
        ReadResult r = Read(tree, std::string("1\n20\n6 41\n") + k.body);
        EXPECT_TRUE(r.ok) << k.name;
        EXPECT_EQ(r.tree, k.tree) << k.name;
    }
    COrgTree tree;
    Read(tree, "1\n20\n6 41\nB1 1 7 Bn\nP1001 2 7 Plt\n End\n");
    EXPECT_EQ(tree.FindByNumber(2)->reference, 1u);  // "1001" read after its "1" went as the letter
    // Leading zeros do not change the value: 0001001 is read as 1001.
    Read(tree, "1\n20\n6 41\nP0001001 5 6 Zeroes\n");
    EXPECT_EQ(tree.FindByNumber(5)->reference, 1001u);
}

TEST(OrgTree, BadFilesFailAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        const char* text;
        const char* tree;
    };
    // Top-level nodes read before the fault stay, and reading stops there, so the fourth case
    // gives P1 without the third platoon. A fault inside a formation drops that whole formation,
    // as the last case shows.
    const Case cases[] = {
        {"another version", "2\n5\n6 41\nP1 1 7 a\n", ""},
        {"a header cut short", "1\n5\n", ""},
        {"no header at all", "", ""},
        {"a node without numbers", "1\n5\n6 41\nP1 1 7 a\nP1 x 7 b\nP1 3 7 c\n", "P1"},
        {"a child without numbers", "1\n5\n6 41\nB1 1 7 a\n    P1 2\n", ""},
    };
    for (const Case& k : cases) {
        COrgTree tree;
        ReadResult r = Read(tree, k.text);
        EXPECT_FALSE(r.ok) << k.name;
        EXPECT_EQ(r.tree, k.tree) << k.name;
    }
}

TEST(OrgTree, NestingTooDeepFailsInsteadOfExhaustingTheStack) {
    std::string text = "1\n5\n6 41\n";
    // No line closes a formation, so each one opens a level below the last, whatever its
    // indentation. The remainder by 50 keeps the text small and still leaves at least one blank.
    for (int depth = 0; depth < 100000; ++depth) text += std::string(static_cast<std::size_t>(depth % 50 + 1), ' ') + "C1 1 5 x\n";
    COrgTree tree;
    EXPECT_FALSE(Read(tree, text).ok);
    std::string fine = "1\n5\n6 41\n";
    // Exactly kMaxDepth levels must still be read, so the limit itself is allowed.
    for (int depth = 0; depth < COrgFormation::kMaxDepth; ++depth) fine += std::string(static_cast<std::size_t>(depth * 4), ' ') + "C1 1 5 x\n";
    EXPECT_TRUE(Read(tree, fine).ok);
}

TEST(OrgTree, TheNextNumberLiesAboveEveryNumberRead) {
    COrgTree tree;
    Read(tree, "1\n3\n6 41\nB1 1 7 a\n    P1 9 7 b\n    End\nP1 4 7 c\n");
    // The header says 3 but number 9 is in use, so the next is 9 + 1 = 10. In the second text the
    // header's 30 is already above 4 and stays.
    EXPECT_EQ(tree.nextNumber, 10);
    Read(tree, "1\n30\n6 41\nP1 4 7 c\n");
    EXPECT_EQ(tree.nextNumber, 30);
    tree.Clear();
    EXPECT_EQ(tree.nextNumber, 0);
    EXPECT_EQ(tree.month, 6);
    EXPECT_EQ(tree.year, 41);
}

TEST(OrgTree, CutAndGarbledFilesFailCleanly) {
    const std::string golden = kGolden;
    COrgTree full;
    Read(full, golden);
    CLinkedList<COrgNode*> all;
    full.CollectAll(all);
    std::vector<int> numbers;
    for (COrgNode* n : all) numbers.push_back(n->number);
    // The header is complete once the year has one digit: "1\n12\n7 4" has 8 characters, so cuts
    // below 8 must fail. Later cuts may succeed or fail, depending on where they fall.
    const std::size_t headerEnd = golden.find("7 44\n") + 3;  // up to the year's first digit
    for (std::size_t cut = 0; cut < golden.size(); ++cut) {
        COrgTree tree;
        ReadResult r = Read(tree, golden.substr(0, cut));
        if (cut < headerEnd) {
            EXPECT_FALSE(r.ok) << cut;
        }
        if (!r.ok) continue;
        // What a cut file gives is the golden tree's beginning.
        CLinkedList<COrgNode*> got;
        tree.CollectAll(got);
        std::size_t i = 0;
        // Both lists are in depth-first order. The golden numbers have one digit each, so a cut
        // cannot turn one into a different number.
        for (COrgNode* n : got) EXPECT_EQ(n->number, numbers[i++]) << cut;
    }
    const std::size_t lines = std::count(golden.begin(), golden.end(), '\n');
    for (std::size_t at = 0; at < golden.size(); ++at) {
        for (char garble : {'x', '\n', ' ', '-', '\0'}) {
            std::string text = golden;
            text[at] = garble;
            COrgTree tree;
            // A garbled text may still be valid, so the result is not checked. What counts is that
            // reading ends and does not make more nodes than the golden text has lines.
            Read(tree, text);
            CLinkedList<COrgNode*> got;
            tree.CollectAll(got);
            EXPECT_LE(got.Count(), lines);
        }
    }
}

TEST(OrgTree, NodeOperations) {
    COrgTree tree;
    ASSERT_TRUE(Read(tree, kGolden).ok);
    COrgNode* battalion = tree.FindByNumber(1);
    COrgNode* company = tree.FindByNumber(3);
    COrgNode* zug = tree.FindByNumber(6);

    EXPECT_TRUE(battalion->IsAncestorOf(zug));
    EXPECT_TRUE(zug->IsAncestorOf(zug));
    EXPECT_FALSE(zug->IsAncestorOf(company));
    EXPECT_TRUE(tree.FindByNumber(5)->IsCompanyHeadquarters());  // first non-leader of a company
    EXPECT_FALSE(zug->IsCompanyHeadquarters());
    EXPECT_FALSE(tree.FindByNumber(4)->IsCompanyHeadquarters());  // a leader
    EXPECT_TRUE(battalion->HasSubFormation());
    EXPECT_FALSE(company->HasSubFormation());
    EXPECT_TRUE(battalion->IsLeader());  // it has a leader
    EXPECT_FALSE(tree.FindByNumber(7)->IsLeader());

    CLinkedList<COrgNode*> units;
    battalion->CollectUnits(units);
    std::string got;
    for (COrgNode* n : units) got += std::to_string(n->number) + " ";
    EXPECT_EQ(got, "3 7 ");  // companies without sub-formations stand for their units

    zug->MarkWithAncestors();
    EXPECT_EQ(battalion->mark, 1);
    EXPECT_EQ(tree.FindByNumber(7)->mark, 0);
    tree.ClearMarks();
    EXPECT_EQ(zug->mark, 0);
    EXPECT_EQ(battalion->mark, 0);

    // Morale spreads down to the nodes below and not up: the battalion keeps its 7.
    company->SetMorale(9);
    EXPECT_EQ(tree.FindByNumber(4)->rating, 9);
    EXPECT_EQ(zug->rating, 9);
    EXPECT_EQ(battalion->rating, 7);

    // A leader's last two digits become the rating, +5 for the senior ones.
    struct Case {
        uint32_t reference;
        int rating;
        uint32_t after;
    };
    // 404 with rating 3 becomes 403. 407 is a senior leader, so 3 + 5 = 8 gives 408. 1405 is not
    // yet senior and becomes 1401, and 1001 is no leader and stays.
    for (Case k : {Case{404, 3, 403}, Case{407, 3, 408}, Case{1405, 1, 1401}, Case{1001, 3, 1001}}) {
        COrgNode n(0);
        n.reference = k.reference;
        n.SetCommandRating(k.rating);
        EXPECT_EQ(n.reference, k.after) << k.reference;
    }
    // On a formation the rating goes to the leaders at all depths below it, here 1404 and 1403,
    // while its own reference stays.
    battalion->SetCommandRating(2);
    EXPECT_EQ(tree.FindByNumber(2)->reference, 1402u);
    EXPECT_EQ(tree.FindByNumber(4)->reference, 1402u);
    EXPECT_EQ(battalion->reference, 100101u);
}

TEST(OrgTree, FindByNumberTakesTheFirstInDepthFirstOrder) {
    COrgTree tree;
    Read(tree, "1\n9\n6 41\nB1 1 7 a\n    C1 2 7 b\n        P1 5 7 deep\n        End\n    End\nP1 5 7 shallow\n");
    // Numbers can occur twice in a file. The deep node is found first because its battalion comes
    // before the shallow one.
    EXPECT_EQ(tree.FindByNumber(5)->name, "deep");
    EXPECT_EQ(tree.FindByNumber(6), nullptr);
}

TEST(OrgTree, CommandingNodes) {
    COrgTree tree;
    ASSERT_TRUE(Read(tree, "1\n9\n6 41\nB1 1 7 Bn\n    P1404 2 7 leader\n    P1001 3 7 direct\n"
                           "    C1 4 7 Co\n        P1001 5 7 plt\n        P1301 6 7 hq\n        End\n    End\nP1 7 5 alone\n")
                    .ok);
    struct Case {
        int unit;
        int commander;  // 0: none
    };
    // A leader belongs to the formation he stands in, a platoon directly under a battalion
    // commands itself, and the platoons of a company answer to the company. A platoon outside any
    // formation has no commander.
    for (Case k : {Case{2, 1}, Case{3, 3}, Case{5, 4}, Case{6, 4}, Case{7, 0}}) {
        UnitRecord u;
        u.orgNode = tree.FindByNumber(k.unit);
        COrgNode* c = u.GetCommandingNode();
        EXPECT_EQ(c ? c->number : 0, k.commander) << k.unit;
    }
}
