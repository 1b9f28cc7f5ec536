/*
 * Tests for the organisation tree control and for the list box of off-board artillery, run against
 * small data built in memory. The tree fixture reads a force list from text into `org_`, and each
 * test sets its options on `tree_`, calls Fill and compares the resulting items, images and
 * selections with the nodes. The list box fixture appends entries to a scenario, then checks which
 * icon cells a row gets and which pixels they leave on an image.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "gamedata/nations.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "gamedata/records.h"
#include "gamedata/scenario.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/testing/test_application.h"
#include "scenedit/org_tree_ctrl.h"
#include "scenedit/unit_list_box.h"

namespace {

// Sparse, high node numbers; a German battalion, a lone platoon and a Russian
// company. Type 1002 is not in the catalogue.
const char kForces[] =
    "1\n"
    "501\n"
    "6 41\n"
    "B100101 10 7 I. Battalion\n"
    "    C100102 11 6 1. Company\n"
    "        P1001 12 6 1. Platoon\n"
    "        P1002 13 6 2. Platoon\n"
    "        End\n"
    "    C100103 14 6 2. Company\n"
    "        P1001 15 6 3. Platoon\n"
    "        End\n"
    "    End\n"
    "P1001 400 5 Lone Platoon\n"
    "C3 500 6 Russian Company\n"
    "    P0001 499 6 Russian Platoon\n"
    "    End\n";

// Widgets need the application before they are made.
struct WithApplication {
    // Base classes are constructed before data members, so by inheriting from this type the
    // fixture has the application ready when its `tree_` member, a widget, is made.
    WithApplication() { platform::ui::testing::TestApplication(); }
};

class OrgTreeCtrlTest : public ::testing::Test, private WithApplication {
protected:
    OrgTreeCtrlTest() : tree_("Available Forces", &org_) {
        platform::TextReader in{std::string_view(kForces)};
        org_.Read(in);
        EXPECT_FALSE(in.fail());
        // These match the numbers after the P of the platoon lines: P1001 finds 1001 and P0001
        // finds 1. Leaving out 1002 gives node 13 no type.
        for (uint32_t ref : {1001u, 1u}) {
            auto* type = new CPlatoonType;
            type->reference = ref;
            type->name = ref == 1001 ? "Rifle Platoon" : "Strelki";
            types_.Append(type);
        }
        // A blank strip of 32 cells, 18 pixels wide, is enough: the tests check image numbers and
        // that an icon exists, not what it looks like.
        QImage sheet(18 * 32, 18, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        tree_.LoadImageList(sheet, 18, qRgb(255, 255, 255));
    }

    COrgNode* Node(int number) { return org_.FindByNumber(number); }
    // A missing item becomes readable text, so a failed lookup shows up as a failed comparison
    // instead of a null access.
    static QString Text(const QTreeWidgetItem* item) { return item ? item->text(0) : QString("(none)"); }
    static QStringList Children(const QTreeWidgetItem* item) {
        QStringList out;
        for (int i = 0; i < item->childCount(); ++i) out << item->child(i)->text(0);
        return out;
    }

    // The Forces dialog's form of the tree.
    void FillForces() {
        // The type table, the type items and the index are all set up before Fill, which builds
        // the items from them.
        tree_.SetUnitTypeTable(&types_);
        tree_.SetUnitTypeItems(true);
        tree_.AllocItemIndex();
        tree_.Fill();
    }

    // `tree_` is given pointers to `org_` and `types_`. Members are destroyed in reverse order, so
    // it must stay declared after both.
    COrgTree org_;
    CPlatoonTypeTable types_;
    COrgTreeCtrl tree_;
};

TEST_F(OrgTreeCtrlTest, PlainTreeCarriesEveryNodeWithItsNationImage) {
    tree_.Fill();
    QTreeWidgetItem* root = tree_.RootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "Available Forces");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(Children(root), (QStringList{"I. Battalion", "Lone Platoon", "Russian Company"}));
    EXPECT_EQ(Children(root->child(0)), (QStringList{"1. Company", "2. Company"}));
    EXPECT_EQ(COrgTreeCtrl::NodeOf(root->child(0)->child(0)), Node(11));
    EXPECT_EQ(COrgTreeCtrl::NodeOf(root), nullptr);
    // Without grouping the image follows the nation, as nation number plus 9: 10 for the German
    // battalion, 9 for the Russian platoon.
    EXPECT_EQ(tree_.GetNodeImage(Node(10)), 1 + 9);
    EXPECT_EQ(tree_.GetNodeImage(Node(499)), 0 + 9);
    EXPECT_FALSE(root->child(0)->icon(0).isNull());
    // Without an index the items are found by search.
    EXPECT_EQ(Text(tree_.FindItem(Node(13))), "2. Platoon");
    tree_.setCurrentItem(root->child(2));
    EXPECT_EQ(tree_.GetSelectedNode(), Node(500));
}

TEST_F(OrgTreeCtrlTest, ForcesTreeCarriesPlatoonsOnTheirUnitTypeItems) {
    FillForces();
    QTreeWidgetItem* company = tree_.RootItem()->child(0)->child(0);
    QTreeWidgetItem* platoon = company->child(0);
    EXPECT_EQ(Children(platoon), QStringList{"Rifle Platoon"});
    EXPECT_TRUE(company->child(1)->childCount() == 0);  // no such type: nothing to place

    // Here a node is selected only through a unit type item. A formation gives null, and so does
    // platoon 13, which has no such item below it.
    tree_.setCurrentItem(company);
    EXPECT_EQ(tree_.GetSelectedNode(), nullptr);
    tree_.setCurrentItem(company->child(1));
    EXPECT_EQ(tree_.GetSelectedNode(), nullptr);
    tree_.setCurrentItem(platoon->child(0));
    EXPECT_EQ(tree_.GetSelectedNode(), Node(12));

    // The index points at the platoon's own item, also for the highest numbers.
    EXPECT_EQ(tree_.FindItem(Node(12)), platoon);
    EXPECT_EQ(Text(tree_.FindItem(Node(499))), "Russian Platoon");
    EXPECT_EQ(tree_.FindItem(Node(11)), nullptr);  // formations carry nothing here

    // The descent takes the first child each time: battalion, 1. Company, 1. Platoon, then its
    // Rifle Platoon item.
    tree_.SelectFirstLeaf(tree_.RootItem());
    EXPECT_EQ(tree_.SelectedItem(), platoon->child(0));
}

TEST_F(OrgTreeCtrlTest, PlacingTheLastPlatoonsTakesTheirEmptyFormationsAlong) {
    FillForces();
    QTreeWidgetItem* root = tree_.RootItem();
    QTreeWidgetItem* battalion = root->child(0);

    // A platoon with a sibling after it: the sibling is next.
    QTreeWidgetItem* next = tree_.DeleteAndSelectNext(tree_.FindItem(Node(12)));
    EXPECT_EQ(Text(next), "2. Platoon");
    EXPECT_EQ(tree_.FindItem(Node(12)), nullptr);

    // The last platoon of the last company: the company goes, the next item
    // higher up is next.
    next = tree_.DeleteAndSelectNext(tree_.FindItem(Node(15)));
    // Company 14 is empty without platoon 15 and has no sibling after it, so the search climbs to
    // the battalion and takes the item after that. The battalion stays because it still holds 1.
    // Company.
    EXPECT_EQ(Text(next), "Lone Platoon");
    EXPECT_EQ(Children(battalion), QStringList{"1. Company"});

    // Deleting a formation forgets the nodes below it as well.
    tree_.DeleteItem(battalion);
    EXPECT_EQ(tree_.FindItem(Node(13)), nullptr);

    // Nothing follows the Russian company: its platoon goes with it and the
    // root is what is left.
    next = tree_.DeleteAndSelectNext(tree_.FindItem(Node(499)));
    // Lone Platoon is still there but comes before the removed company. The search only goes
    // forward, so it ends at the root.
    EXPECT_EQ(next, root);
    EXPECT_EQ(Children(root), QStringList{"Lone Platoon"});

    // Without an argument the call works on the selected item, and returns null when nothing is
    // selected.
    tree_.setCurrentItem(root->child(0));
    EXPECT_EQ(tree_.DeleteAndSelectNext(), root);
    tree_.clearSelection();
    EXPECT_EQ(tree_.DeleteAndSelectNext(), nullptr);
}

TEST_F(OrgTreeCtrlTest, GroupingAndFiltersChooseWhatIsShown) {
    tree_.SetGroupByNation(true);
    tree_.Fill();
    QTreeWidgetItem* root = tree_.RootItem();
    EXPECT_EQ(Children(root), (QStringList{GetNationName(0), GetNationName(1)}));
    EXPECT_EQ(Children(root->child(1)), (QStringList{"I. Battalion", "Lone Platoon"}));
    // With grouping on, the nation has its own item and the image follows the kind of node
    // instead: 3 for a battalion, 1 for a platoon.
    EXPECT_EQ(tree_.GetNodeImage(Node(10)), 2 + 1);
    EXPECT_EQ(tree_.GetNodeImage(Node(400)), 0 + 1);

    tree_.SetHideSide(GetNationSide(1), true);
    tree_.Fill();
    EXPECT_EQ(Children(tree_.RootItem()), QStringList{GetNationName(0)});

    tree_.SetHideSide(GetNationSide(1), false);
    tree_.SetGroupByNation(false);
    tree_.SetMarkedOnly(true);
    // This marks 13, 11 and 10. Platoon 12 and company 14 stay unmarked and drop out, while the
    // marked ancestors keep a path to 13.
    Node(13)->MarkWithAncestors();
    tree_.Fill();
    root = tree_.RootItem();
    EXPECT_EQ(Children(root), QStringList{"I. Battalion"});
    EXPECT_EQ(Children(root->child(0)), QStringList{"1. Company"});
    EXPECT_EQ(Children(root->child(0)->child(0)), QStringList{"2. Platoon"});
}

class UnitListBoxTest : public ::testing::Test {
protected:
    UnitListBoxTest() : dir_(true) {
        // A call in the body is early enough here, since the list boxes are made later, inside the
        // test.
        platform::ui::testing::TestApplication();
        type_.reference = 1001;
        type_.value18 = 5;
        scenario_ = std::make_unique<CScenario>();
    }

    void AddOffBoard(uint32_t flags) {
        OffBoardArtilleryEntry entry;
        entry.unit.type = &type_;
        entry.unit.flags = flags;
        scenario_->GetOffBoardArtillery().Append(entry);
    }

    platform::testing::ScopedTempDir dir_;
    // The scenario's entries point at `type_`, so it is declared before `scenario_` and outlives
    // it.
    CPlatoonType type_;
    std::unique_ptr<CScenario> scenario_;
};

TEST_F(UnitListBoxTest, OffBoardListDrawsTheSymbolAndTheUnavailableMark) {
    AddOffBoard(0);
    AddOffBoard(kUnitUnavailable | kUnitDisrupted);
    CUnitListBox plain(scenario_.get());
    plain.addItem("x");
    EXPECT_TRUE(plain.ItemIconCells(0).empty());

    COBAListBox box(scenario_.get());
    box.addItem("Guns");
    box.addItem("More guns");
    EXPECT_EQ(box.ItemIconCells(0), std::vector<int>{84 + 5});
    EXPECT_EQ(box.ItemIconCells(1), (std::vector<int>{84 + 5, 212}));  // disruption is not shown here
    // An index of -1 stands for the last item, here row 1. Other indexes outside the list give no
    // cells.
    EXPECT_EQ(box.ItemIconCells(-1), box.ItemIconCells(1));
    EXPECT_TRUE(box.ItemIconCells(2).empty());
    EXPECT_TRUE(box.ItemIconCells(-2).empty());
    EXPECT_EQ(box.sizeHintForRow(0), CUnitListBox::kItemHeight);

    // Cells 89 and 212 of the sheet, drawn 5 pixels left of the text start and
    // 27 pixels apart, centred on the item.
    QImage sheet(12 * 32, 18 * 32, QImage::Format_ARGB32);
    // The sheet has 12 cells to a row. Cell 89 is row 7, column 5, at (160, 224); cell 212 is row
    // 17, column 8, at (256, 544).
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.fillRect(QRect((89 % 12) * 32, (89 / 12) * 32, 32, 32), Qt::red);
    p.fillRect(QRect((212 % 12) * 32, (212 / 12) * 32, 32, 32), Qt::blue);
    p.end();
    box.SetIconSheet(&sheet);
    QImage out(120, 14, QImage::Format_ARGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    box.DrawItem(painter, 1, QRect(0, 0, 120, 14), false, false);
    painter.end();
    // The first cell covers x from -3 to 28 and the second from 24 to 55. Red at 23 and blue at 24
    // show that the second is painted over the first. The cells are taller than the 14 pixel item,
    // so they fill it from top to bottom.
    EXPECT_EQ(out.pixel(0, 7), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(23, 0), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(24, 13), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(50, 7), qRgb(0, 0, 255));
}

}  // namespace
