// The organization editor's window on the offscreen platform, on the demo
// game data, with every box, file dialog, help request, beep, dialog and
// program start answered or recorded by the test.
#include "orgedit/org_editor_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <deque>
#include <filesystem>
#include <functional>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "orgedit/org_dialogs.h"
#include "orgedit/org_editor_app.h"
#include "orgedit/tests/org_fixture.h"
#include "platform/core/program_start.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/beep.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/message_box.h"
#include "platform/ui/status_panes.h"
#include "platform/ui/testing/test_application.h"
#include "platform/ui/tool_bar.h"

namespace {

using platform::ui::kAnswerCancel;
using platform::ui::kAnswerOk;

std::string Utf8Bytes(const QString& s) { return s.toStdString(); }

// Members are built in declaration order, so the recorders (boxes, files, helpShown, beeps,
// started) exist before the scoped presenters below bind to them. Destruction runs the other way,
// so each presenter lets go while its recorder is still alive. Moving the private members above
// the recorders would break both.
class OrgEditorTest : public ::testing::Test {
protected:
    OrgEditorTest()
        : boxes_(boxes), dialogs_(files), help_(helpShown), beeps_(beeps), launcher_(started) {
        platform::ui::testing::TestApplication();
        // The files are scrambled with the same key that is then set for reading. Both steps have
        // to come before a test builds a frame, which fills its trees from this folder.
        orgedit_testing::BuildOrgDemoFolder(dir.path(), key);
        SetScrambleKeyText(key);
        // Each dialog takes one answer from the front of the queue. The answer fills in the
        // controls and returns a result code, and done() then closes the dialog with that code, as
        // a button would. With no answer left the dialog counts as rejected, but its caption is
        // still recorded in seen.
        SetOrgDialogRunner([this](QDialog& dialog) {
            seen.push_back(Utf8Bytes(dialog.windowTitle()));
            if (answers.empty()) return static_cast<int>(QDialog::Rejected);
            auto answer = std::move(answers.front());
            answers.pop_front();
            int code = answer(dialog);
            dialog.done(code);
            return code;
        });
    }
    // The runner captures this, so it has to be replaced before the fixture's members go away.
    ~OrgEditorTest() override { SetOrgDialogRunner({}); }

    // A file name is only handed over here. The frame opens it in OnFirstPaint, which a test has
    // to call itself.
    std::unique_ptr<COrgEditorFrame> Frame(const OrgEdition& edition = MainOrgEdition(), const std::string& file = "") {
        auto frame = std::make_unique<COrgEditorFrame>(edition, file);
        frame->resize(800, 600);
        return frame;
    }
    // Expands the nation's item and selects the entry item with that text under the level folder.
    QTreeWidgetItem* SelectEntry(COrgEditorFrame& f, int nation, int level, const std::string& text) {
        // The item is expanded before its folder is searched, because expanding can fill the
        // folders and can also raise "Missing subunits" boxes. Tests that count boxes clear them
        // after this call.
        f.NationItem(nation)->setExpanded(true);
        QTreeWidgetItem* folder = f.LevelFolder(nation, level);
        for (int i = 0; i < folder->childCount(); ++i)
            if (Utf8Bytes(folder->child(i)->text(0)) == text) {
                f.AvailableTree()->setCurrentItem(folder->child(i));
                return folder->child(i);
            }
        // ADD_FAILURE does not stop the test, so a caller that uses the returned item has to check
        // it for null first.
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }
    // The number is the one the document gave the node, not its place in the tree. It stays the
    // same when the node is moved, so tests can go on using it after reordering.
    void SelectNode(COrgEditorFrame& f, int number) {
        f.CreatedTree()->setCurrentItem(f.ItemOf(f.Document().FindByNumber(number)));
    }
    // Gives the text a save would put in the file: a line "1", the next free node number, month
    // and two-digit year, then the nodes. An empty document of June 1941 is "1\n0\n6 41\n".
    std::string Written(COrgEditorFrame& f) {
        platform::TextWriter out;
        f.Document().Write(out);
        return out.str();
    }
    // The created tree as text: one line per item, indented by depth.
    static void Describe(QTreeWidgetItem* item, int depth, std::string& out) {
        out += std::string(depth * 2, ' ') + Utf8Bytes(item->text(0)) + "\n";
        for (int i = 0; i < item->childCount(); ++i) Describe(item->child(i), depth + 1, out);
    }
    std::string CreatedText(COrgEditorFrame& f) {
        std::string out;
        Describe(f.CreatedTree()->topLevelItem(0), 0, out);
        return out;
    }

    // The folder and the scrambler must agree on this key. A test that switches to another one
    // needs a folder built with that key as well.
    const char* key = kBuildKeyText;
    platform::testing::ScopedTempDir dir{true};
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScriptedFileDialogs files;
    platform::ui::RecordingHelp helpShown;
    platform::ui::RecordingBeeps beeps;
    platform::RecordingLauncher started;
    // Used front to back, one entry per dialog, so entries have to be queued in the order in which
    // a command opens its dialogs.
    std::deque<std::function<int(QDialog&)>> answers;
    std::vector<std::string> seen;

private:
    platform::ui::ScopedMessageBoxPresenter boxes_;
    platform::ui::ScopedFileDialogPresenter dialogs_;
    platform::ui::ScopedHelpPresenter help_;
    platform::ui::ScopedBeepPlayer beeps_;
    platform::ScopedProgramLauncher launcher_;
};

// The radio buttons are named 100 plus their value, so Pick(d, 9) checks "109". If no such button
// exists, the dialog is still accepted with the choice it already had.
int Pick(QDialog& d, int value) {
    if (auto* radio = d.findChild<QRadioButton*>(QString::number(100 + value))) radio->setChecked(true);
    return QDialog::Accepted;
}

}  // namespace

TEST_F(OrgEditorTest, StartsOnTheDemoDataInBothEditions) {
    auto main = Frame();
    // The streamed text is evaluated only when the expectation fails, that is when a box was
    // shown, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    EXPECT_EQ(Utf8Bytes(main->windowTitle()), "Varnok II Organization Editor");
    EXPECT_EQ(Utf8Bytes(main->MonthCombo()->currentText()), "June");
    EXPECT_EQ(Utf8Bytes(main->YearCombo()->currentText()), "1941");
    EXPECT_EQ(main->YearCombo()->count(), 7);
    EXPECT_EQ(Utf8Bytes(main->YearCombo()->itemText(0)), "1939");
    QTreeWidgetItem* root = main->AvailableTree()->topLevelItem(0);
    EXPECT_EQ(Utf8Bytes(root->text(0)), "Available Units and Organizations");
    EXPECT_TRUE(root->font(0).bold());
    std::vector<std::string> nations;
    for (int i = 0; i < root->childCount(); ++i) nations.push_back(Utf8Bytes(root->child(i)->text(0)));
    EXPECT_EQ(nations, (std::vector<std::string>{"Russia", "Germany", "Poland", "Great Britain", "United States"}));
    // These are positions under the root. NationItem takes a nation number instead, as with 21 for
    // Japan below, and the two must not be mixed up. The level in LevelFolder is the position of
    // the folder, so 1 means Companies.
    EXPECT_EQ(root->child(2)->childCount(), 8);
    EXPECT_EQ(Utf8Bytes(root->child(2)->child(1)->text(0)), "Companies");
    EXPECT_EQ(Utf8Bytes(root->child(2)->child(7)->text(0)), "Armies");
    EXPECT_EQ(Utf8Bytes(main->CreatedTree()->topLevelItem(0)->text(0)), "Created Units and Organizations");
    EXPECT_EQ(Written(*main), "1\n0\n6 41\n");

    // The sister edition reads its own key's files: a folder of its own.
    platform::testing::ScopedTempDir sister(true);
    orgedit_testing::BuildOrgDemoFolder(sister.path(), "The Corvale");
    // The key is one setting for the whole program, so it is switched before the sister frame is
    // built and reads its files.
    SetScrambleKeyText("The Corvale");
    auto corvale = Frame(SisterOrgEdition());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Utf8Bytes(corvale->windowTitle()), "The Corvale Organization Editor");
    EXPECT_EQ(Utf8Bytes(corvale->MonthCombo()->currentText()), "December");
    EXPECT_EQ(corvale->YearCombo()->count(), 6);
    EXPECT_EQ(Utf8Bytes(corvale->YearCombo()->itemText(5)), "1946");
    EXPECT_NE(corvale->NationItem(21), nullptr);
    EXPECT_EQ(Utf8Bytes(corvale->NationItem(21)->text(0)), "Japan");
    EXPECT_EQ(Written(*corvale), "1\n0\n12 41\n");

    // Nation 21 gets morale 8 here.
    SelectEntry(*corvale, 21, 1, "$ Chutai");
    corvale->Commands().Execute(kCmdAddAuto);
    // The list holds top-level nodes only. The company's own units hang below it, so one added
    // company counts as 1 however many units it has.
    ASSERT_EQ(corvale->Document().nodes.Count(), 1u);
    const COrgNode* chutai = corvale->Document().nodes.First()->value;
    EXPECT_EQ(chutai->rating, 8);
    EXPECT_TRUE(corvale->IsModified());
    // This helper sets the scramble key back to kBuildKeyText, so it comes last, when the sister
    // frame has nothing more to read.
    orgedit_testing::ExpectReadableOrg(Written(*corvale));
}

TEST_F(OrgEditorTest, LayoutAndEnableStates) {
    auto f = Frame();
    // An odd width checks the rounding: 641 / 2 gives 320 for each tree and leaves one pixel over.
    // The height loses the rows of the tool bar, which also set the top edge.
    f->OnSize(641, 400);
    EXPECT_EQ(f->AvailableTree()->geometry(), QRect(0, f->ToolBar()->RowsHeight(), 320, 400 - f->ToolBar()->RowsHeight()));
    EXPECT_EQ(f->CreatedTree()->geometry().x(), 320);
    EXPECT_EQ(f->CreatedTree()->geometry().width(), 320);

    auto& r = f->Commands();
    // The loops count through the command ids, so they depend on the ids from kCmdAddAuto to
    // kCmdLower following one another without gaps.
    for (int id = kCmdAddAuto; id <= kCmdLower; ++id) EXPECT_FALSE(r.QueryState(id).enabled) << id;
    SelectEntry(*f, 7, 0, "Rifle Platoon [8]");
    EXPECT_TRUE(r.QueryState(kCmdAddAuto).enabled);
    EXPECT_TRUE(r.QueryState(kCmdAddUser).enabled);
    EXPECT_FALSE(r.QueryState(kCmdRename).enabled);
    // A folder is no entry that could be added, so the add commands have to go off again when the
    // selection moves from an entry to its folder.
    f->AvailableTree()->setCurrentItem(f->LevelFolder(7, 0));
    EXPECT_FALSE(r.QueryState(kCmdAddAuto).enabled);

    SelectEntry(*f, 7, 0, "Rifle Platoon [8]");
    r.Execute(kCmdAddAuto);
    QTreeWidgetItem* item = f->CreatedTree()->currentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Utf8Bytes(item->text(0)), "Independent Unit");
    // The edit commands work on a document node. The item of a node turns them on, while the type
    // line below it and the root stand for no node and turn them off.
    for (int id = kCmdRename; id <= kCmdLower; ++id) EXPECT_TRUE(r.QueryState(id).enabled) << id;
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(Utf8Bytes(item->child(0)->text(0)), "Rifle Platoon (6)");
    f->CreatedTree()->setCurrentItem(item->child(0));  // the type line
    for (int id = kCmdRename; id <= kCmdLower; ++id) EXPECT_FALSE(r.QueryState(id).enabled) << id;
    f->CreatedTree()->setCurrentItem(f->CreatedTree()->topLevelItem(0));
    EXPECT_FALSE(r.QueryState(kCmdDelete).enabled);

    EXPECT_EQ(f->ContextMenuCommands(f->AvailableTree()), (std::vector<int>{201, 202}));
    EXPECT_EQ(f->ContextMenuCommands(f->CreatedTree()),
              (std::vector<int>{203, 204, 205, 206, 207, 208, 209, 210, 211, 212}));
    EXPECT_TRUE(f->ContextMenuCommands(f->ToolBar()).empty());
    EXPECT_TRUE(r.Action(kCmdHelpContents)->shortcut().isEmpty());  // the menu text names F1 once
    // F1 may exist only once in the window. Qt treats two shortcuts on the same key as ambiguous
    // and triggers neither, so the menu action carries no shortcut of its own.
    const auto keys = f->findChildren<QShortcut*>();
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(Utf8Bytes(keys[0]->key().toString()), "F1");
    EXPECT_EQ(Utf8Bytes(r.Action(kCmdAppend)->text()), "&Append...");
    EXPECT_EQ(Utf8Bytes(r.Action(kCmdAppend)->toolTip()), "Append Org");
}

TEST_F(OrgEditorTest, TheCommandLineFileOpensAtTheFirstPaint) {
    auto f = Frame(MainOrgEdition(), "march43.org");
    // Building the frame has not touched the file yet; the document stays empty until
    // OnFirstPaint.
    EXPECT_EQ(f->Document().nodes.Count(), 0u);
    f->OnFirstPaint();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Utf8Bytes(f->windowTitle()), "Varnok II Organization Editor - march43.org");
    EXPECT_EQ(Utf8Bytes(f->MonthCombo()->currentText()), "March");
    EXPECT_EQ(Utf8Bytes(f->YearCombo()->currentText()), "1943");
    EXPECT_EQ(f->MonthFilter(), 3);
    EXPECT_EQ(f->YearFilter(), 43);
    // Opening a file moves both combos to the file's date. That must not count as an edit,
    // although a change of the year combo by the user does.
    EXPECT_FALSE(f->IsModified());
    // A unit has its type line as a child, with the rating in parentheses. A formation has no type
    // line and lists its units directly, as "5. Kompanie" does with its leader.
    EXPECT_EQ(CreatedText(*f),
              "Created Units and Organizations\n"
              "  IV Batalion Strzelcow\n"
              "    Mjr. Jan Kowalski\n"
              "      Leader 8 (6)\n"
              "    IV Sztab\n"
              "      Company Headquarters (6)\n"
              "    Orzel Kompania\n"
              "      Kpt. Piotr Nowak\n"
              "        Leader 6 (6)\n"
              "      Orzel Poczet\n"
              "        Company Headquarters (6)\n"
              "      1. Pluton\n"
              "        Rifle Platoon (6)\n"
              "  5. Kompanie\n"
              "    Oblt. Brandt\n"
              "      Leader (7)\n");
    // The filter follows the document: the 1943 tanks of the British company.
    f->NationItem(9)->setExpanded(true);
    EXPECT_GT(f->LevelFolder(9, 1)->childCount(), 0);
}

TEST_F(OrgEditorTest, CommandLineFilesThatCannotBeReadChangeNothing) {
    // The text breaks off inside the second node, after its number: rating, name and the closing
    // End line are absent. The header and the first node are still well formed, so the error comes
    // only after part of the tree has been read.
    dir.Write("bad.org", "1\n5\n3 43\nC702001 0 5 Kompania\n    P7001 1");
    for (const char* name : {"missing.org", "bad.org"}) {
        // Each name must cause exactly one box, so the one from the round before is dropped.
        boxes.shown.clear();
        auto f = Frame(MainOrgEdition(), name);
        f->OnFirstPaint();
        ASSERT_EQ(boxes.shown.size(), 1u);
        if (std::string(name) == "missing.org") {
            EXPECT_EQ(boxes.shown[0].text, "Error opening file");
            EXPECT_EQ(boxes.shown[0].caption, "Open Error");
        } else {
            EXPECT_EQ(boxes.shown[0].text, "Error reading map file");
            EXPECT_EQ(boxes.shown[0].caption, "File Read Error");
        }
        EXPECT_EQ(f->GetFileName(), "");
        // The header of bad.org carries 3 43, yet the date stays 6 41. Neither the date nor the
        // nodes of a file that fails later on may reach the document.
        EXPECT_EQ(Written(*f), "1\n0\n6 41\n");
        EXPECT_EQ(Utf8Bytes(f->windowTitle()), "Varnok II Organization Editor");
    }
}

TEST_F(OrgEditorTest, TreeTextsAndTheFilterSavedAsTheDate) {
    auto f = Frame();
    f->NationItem(7)->setExpanded(true);
    std::vector<std::string> platoons;
    for (int i = 0; i < f->LevelFolder(7, 0)->childCount(); ++i)
        platoons.push_back(Utf8Bytes(f->LevelFolder(7, 0)->child(i)->text(0)));
    EXPECT_EQ(platoons.front(), "Rifle Platoon [8]");
    EXPECT_EQ(platoons[5], "Company Headquarters");
    // The type exists in the data but has no place among the platoons offered for building.
    EXPECT_EQ(std::count(platoons.begin(), platoons.end(), std::string("PZL Fighter")), 0);
    QTreeWidgetItem* company = SelectEntry(*f, 7, 1, "$ Kompania Strzelecka");
    ASSERT_NE(company, nullptr);
    ASSERT_EQ(company->childCount(), 6);
    EXPECT_EQ(Utf8Bytes(company->child(0)->text(0)), "Kpt.");
    // The available tree shows the name pattern as it stands in the data. The pattern is filled in
    // only when the entry is added, so "$(1-4). Pluton" becomes "1. Pluton", "2. Pluton" and so
    // on.
    EXPECT_EQ(Utf8Bytes(company->child(2)->text(0)), "$(1-4). Pluton");
    // Where a place can be filled by different types, each is listed with its chance. A place with
    // one certain type, like the headquarters below, shows no percentage.
    EXPECT_EQ(Utf8Bytes(company->child(2)->child(0)->text(0)), "(60%) Rifle Platoon");
    EXPECT_EQ(Utf8Bytes(company->child(1)->child(0)->text(0)), "Company Headquarters");
    // The reserve company of 1939 has no platoon before 7/41.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Missing subunits for: @(1-20) Kompania Zapasowa (702002)");
    EXPECT_EQ(boxes.shown[0].caption, "Internal Data Error");
    // Cleared so that the box raised by the next refilter can be counted alone.
    boxes.shown.clear();

    // A keyboard change of the year combo refilters like a pick from its list.
    f->MonthCombo()->setCurrentIndex(5);
    f->YearCombo()->setCurrentIndex(0);
    EXPECT_EQ(f->YearFilter(), 39);
    // The filter doubles as the document's date, so changing it is a change to the file even with
    // no nodes in it.
    EXPECT_TRUE(f->IsModified());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Missing subunits for: @(1-20) Kompania Zapasowa (702002)");
    EXPECT_EQ(boxes.shown[0].caption, "Internal Data Error");
    files.answers.push_back("filtered.org");
    f->Commands().Execute(kCmdSaveAs);
    EXPECT_EQ(files.shown.back().initialFileName, "main.org");
    EXPECT_EQ(files.shown.back().filter, "Org Files (*.org)|*.org|");
    // The saved year is the one picked in the combo, 39, and not the 41 the frame started with.
    EXPECT_EQ(dir.Read("filtered.org"), "1\n0\n6 39\n");
    EXPECT_FALSE(f->IsModified());
    EXPECT_EQ(Utf8Bytes(f->windowTitle()), "Varnok II Organization Editor - filtered.org");
    orgedit_testing::ExpectReadableOrg(dir.Read("filtered.org"));
}

TEST_F(OrgEditorTest, AddsAndEditsThroughTheCommands) {
    auto f = Frame();
    // The expected texts below hold only for these seeds and this order of adds. Fixed seeds make
    // the drawn number 514, the captain's name and the weighted choice of platoon type repeat from
    // run to run.
    f->Builder().SeedChoiceRolls(1);
    f->Builder().SeedNumbers(1);
    f->Builder().SeedProgramRandom(3);
    f->Builder().SeedUnitNames(1);
    SelectEntry(*f, 7, 1, "$ Kompania Strzelecka");
    // Drops the box raised while the nation was expanded, as a later step expects exactly one box
    // in the list.
    boxes.shown.clear();
    f->Commands().Execute(kCmdAddAuto);
    SelectEntry(*f, 1, 0, "Schuetzen Platoon [8]");
    f->Commands().Execute(kCmdAddAuto);
    // A C line opens a formation and End closes it; a P line is a unit. Each carries its
    // reference, node number, rating and name. The nodes use 0 to 6, so the second header line is
    // 7. The headquarters repeats the company's 514th, while the platoons count up from 1.
    const std::string built = Written(*f);
    EXPECT_EQ(built,
              "1\n"
              "7\n"
              "6 41\n"
              "C702001 0 6 514th Kompania Strzelecka\n"
              "    P7406 1 6 Kpt. Stanislaw Wisniewski\n"
              "    P7301 2 6 514th Poczet\n"
              "    P7001 3 6 1. Pluton\n"
              "    P7001 4 6 2. Pluton\n"
              "    P7001 5 6 3. Pluton\n"
              "    End\n"
              "P1001 6 6 Independent Unit\n");
    orgedit_testing::ExpectReadableOrg(built);

    // Morale 9 on the company, relabelled type lines.
    SelectNode(*f, 0);
    answers.push_back([](QDialog& d) { return Pick(d, 9); });
    f->Commands().Execute(kCmdMorale);
    // The rating was set on the company, node 0. Reading it from platoon 3 shows that it is handed
    // down to the units below, and that their type lines are rewritten with it.
    EXPECT_EQ(f->Document().FindByNumber(3)->rating, 9);
    EXPECT_EQ(Utf8Bytes(f->ItemOf(f->Document().FindByNumber(3))->child(0)->text(0)), "Rifle Platoon (9)");
    // Cancel changes nothing.
    answers.push_back([](QDialog& d) {
        // The button is changed before the dialog is rejected. The dialog's value follows the
        // button whatever closed it, so the command has to look at the result code before using
        // the value.
        Pick(d, 2);
        return static_cast<int>(QDialog::Rejected);
    });
    f->Commands().Execute(kCmdMorale);
    EXPECT_EQ(f->Document().FindByNumber(3)->rating, 9);

    // Command rating: the captain P7406 shows 1; 3 makes him P7408.
    answers.push_back([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QRadioButton*>("101")->isChecked());
        return Pick(d, 3);
    });
    // The selection is still the company; the command finds the leader inside it, node 1. The
    // rating is held in the type reference itself, so a new rating means a new reference and a new
    // label, while the 9 in parentheses is the morale set above.
    f->Commands().Execute(kCmdCommand);
    EXPECT_EQ(f->Document().FindByNumber(1)->reference, 7408u);
    EXPECT_EQ(Utf8Bytes(f->ItemOf(f->Document().FindByNumber(1))->child(0)->text(0)), "Leader 8 (9)");
    SelectNode(*f, 6);
    // A lone platoon has no leader to rate, so no dialog opens and no answer is queued. The
    // refusal goes to the status bar with a beep instead of a box.
    f->Commands().Execute(kCmdCommand);
    EXPECT_EQ(f->StatusBar()->PaneText(0), "Selected unit or organization has no leaders");
    EXPECT_EQ(beeps.played, (std::vector<platform::ui::BeepKind>{platform::ui::BeepKind::kInformation}));

    // Moves wrap around; the numbers stay.
    SelectNode(*f, 0);
    f->Commands().Execute(kCmdMoveUp);
    EXPECT_EQ(Utf8Bytes(f->CreatedTree()->topLevelItem(0)->child(1)->text(0)), "514th Kompania Strzelecka");
    EXPECT_EQ(f->CreatedTree()->currentItem(), f->ItemOf(f->Document().FindByNumber(0)));
    // The company was first and wrapped to the end, so node 6 now leads. From here on list
    // position and node number differ, and nodes have to be looked up by number.
    EXPECT_EQ(f->Document().nodes.First()->value->number, 6);
    SelectNode(*f, 3);
    // Traced on the company's children: 1 2 3 4 5 becomes 1 2 4 3 5, then 1 2 4 5 3 at the bottom,
    // and the last step down wraps to 3 1 2 4 5.
    f->Commands().Execute(kCmdMoveDown);
    f->Commands().Execute(kCmdToBottom);
    f->Commands().Execute(kCmdMoveDown);  // last goes first
    EXPECT_EQ(f->Document().FindByNumber(0)->AsFormation()->children.First()->value->number, 3);
    EXPECT_EQ(Utf8Bytes(f->ItemOf(f->Document().FindByNumber(0))->child(0)->text(0)), "1. Pluton");

    // Raise the platoon out of the company; raising a top-level node is refused.
    f->Commands().Execute(kCmdRaise);
    EXPECT_EQ(f->Document().FindByNumber(3)->parent, nullptr);
    // Three top-level items now: platoon 6, the company and the raised platoon 3 behind it. That
    // order matters, because lowering puts a node into the formation before it.
    EXPECT_EQ(f->CreatedTree()->topLevelItem(0)->childCount(), 3);
    f->Commands().Execute(kCmdRaise);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Selected unit or organization cannot be raised");
    EXPECT_EQ(boxes.shown[0].caption, "Organization Change Error");
    // Lower it back into the company before it (same side); the German platoon
    // first in the list cannot be lowered.
    f->Commands().Execute(kCmdLower);
    EXPECT_EQ(f->Document().FindByNumber(3)->parent, f->Document().FindByNumber(0));
    // Lowering appends at the end: the company kept four units, so the returning platoon is child
    // 4, not the first child it was before it was raised.
    EXPECT_EQ(Utf8Bytes(f->ItemOf(f->Document().FindByNumber(0))->child(4)->text(0)), "1. Pluton");
    SelectNode(*f, 6);
    f->Commands().Execute(kCmdLower);
    EXPECT_EQ(boxes.shown.back().text, "Selected unit or organization cannot be lowered");

    // Rename through the label: the remark in parentheses is left out of the name.
    SelectNode(*f, 2);
    // Setting the text stands for an edit in the tree, which the frame picks up as a rename. The
    // name is cut at the opening parenthesis, so the blank before it stays in the name and shows
    // up in the saved line, while the label keeps the full text.
    f->ItemOf(f->Document().FindByNumber(2))->setText(0, "Poczet Dowodcy (nowy)");
    EXPECT_EQ(f->Document().FindByNumber(2)->name, "Poczet Dowodcy ");
    EXPECT_EQ(Utf8Bytes(f->ItemOf(f->Document().FindByNumber(2))->text(0)), "Poczet Dowodcy (nowy)");

    // Delete: Cancel keeps, OK removes.
    SelectNode(*f, 6);
    // One answer for each of the two deletions, in this order.
    boxes.answers = {kAnswerCancel, kAnswerOk};
    f->Commands().Execute(kCmdDelete);
    EXPECT_NE(f->Document().FindByNumber(6), nullptr);
    EXPECT_EQ(boxes.shown.back().text, "OK to delete this from Created Units and Organizations?\nIndependent Unit");
    EXPECT_EQ(boxes.shown.back().caption, "Confirm Deletion");
    f->Commands().Execute(kCmdDelete);
    EXPECT_EQ(f->Document().FindByNumber(6), nullptr);
    EXPECT_EQ(f->CreatedTree()->topLevelItem(0)->childCount(), 1);

    // The second header line is still 7 although node 6 is gone: it is the next free number and
    // not a count, so a deleted number is not handed out again. Platoon 3 stands last because
    // lowering appended it.
    const std::string edited = Written(*f);
    EXPECT_EQ(edited,
              "1\n"
              "7\n"
              "6 41\n"
              "C702001 0 9 514th Kompania Strzelecka\n"
              "    P7408 1 9 Kpt. Stanislaw Wisniewski\n"
              "    P7301 2 9 Poczet Dowodcy \n"
              "    P7001 4 9 2. Pluton\n"
              "    P7001 5 9 3. Pluton\n"
              "    P7001 3 9 1. Pluton\n"
              "    End\n");
    orgedit_testing::ExpectReadableOrg(edited);
}

TEST_F(OrgEditorTest, UserChoicesGoThroughTheDialogs) {
    auto f = Frame();
    SelectEntry(*f, 7, 1, "$ Kompania Strzelecka");
    // Makes an answer that types the text into the edit field "102" and accepts. The lambda keeps
    // only the pointer, which is fine for string literals but not for a temporary string.
    auto describe = [](const char* text) {
        return [text](QDialog& d) {
            d.findChild<QLineEdit*>("102")->setText(text);
            return static_cast<int>(QDialog::Accepted);
        };
    };
    answers.push_back(describe("7."));
    answers.push_back([](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("103");
        EXPECT_EQ(Utf8Bytes(d.findChild<QLabel*>("101")->text()), "In: $ Kompania Strzelecka");
        EXPECT_EQ(Utf8Bytes(d.findChild<QLabel*>("102")->text()), "Select: $(1-4). Pluton");
        EXPECT_EQ(list->count(), 2);
        // With 60 and 40 one of the two types must be taken, so the dialog starts with a
        // selection.
        EXPECT_EQ(list->selectedItems().size(), 1);  // 60 and 40 add up to 100
        list->setCurrentRow(1);
        // The double click closes the dialog by itself, so the answer returns the result the
        // dialog already has. Row 1 is the second type, which is why all three platoons are
        // written as P7002: one choice serves the whole group.
        Q_EMIT list->itemDoubleClicked(list->item(1));
        return d.result();
    });
    answers.push_back(describe("1"));
    answers.push_back(describe("2"));
    answers.push_back(describe("3"));
    answers.push_back([](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("103");
        // With 50 and 30 there is a remainder of 20 for no unit, so nothing is selected at the
        // start. Accepting it that way adds no unit, and the written company ends after its
        // platoons.
        EXPECT_TRUE(list->selectedItems().isEmpty());  // 50 and 30
        return static_cast<int>(QDialog::Accepted);
    });
    f->Commands().Execute(kCmdAddUser);
    // The company is described first, then the platoon type is chosen once, then each of the three
    // platoons gets its own description. The headquarters asks for none and takes the company's
    // "7.".
    EXPECT_EQ(seen, (std::vector<std::string>{"Description Dialog", "Choice Dialog", "Description Dialog",
                                              "Description Dialog", "Description Dialog", "Choice Dialog"}));
    const std::string written = Written(*f);
    EXPECT_EQ(written,
              "1\n"
              "6\n"
              "6 41\n"
              "C702001 0 6 7. Kompania Strzelecka\n"
              "    P7406 1 6 Kpt.\n"
              "    P7301 2 6 7. Poczet\n"
              "    P7002 3 6 1. Pluton\n"
              "    P7002 4 6 2. Pluton\n"
              "    P7002 5 6 3. Pluton\n"
              "    End\n");
    orgedit_testing::ExpectReadableOrg(written);
}

TEST_F(OrgEditorTest, DialogsStartWithTheirValues) {
    QWidget parent;
    for (int value : {0, 1, 4, 5, 9}) {
        CCommandDialog command(&parent, value);
        // Values outside 1 to 5 are pulled to the nearest end: 0 shows 1 and 9 shows 5.
        const int expected = value < 1 ? 1 : value > 5 ? 5 : value;
        EXPECT_TRUE(command.findChild<QRadioButton*>(QString::number(100 + expected))->isChecked()) << value;
        EXPECT_EQ(Utf8Bytes(command.windowTitle()), "Command Dialog");
        command.done(QDialog::Accepted);
        EXPECT_EQ(command.Value(), expected);
    }
    CMoraleDialog morale(&parent, 7);
    EXPECT_TRUE(morale.findChild<QRadioButton*>("107")->isChecked());
    EXPECT_EQ(morale.findChildren<QRadioButton*>().size(), 10);
    morale.findChild<QRadioButton*>("110")->setChecked(true);
    morale.done(QDialog::Rejected);
    EXPECT_EQ(morale.Value(), 10);  // read back whatever closed it

    COrgDescDialog desc(&parent, "Pluton");
    EXPECT_EQ(Utf8Bytes(desc.findChild<QLabel*>("101")->text()), "Enter description for: Pluton");
    // Of the 100 characters only 79 survive, the longest description the dialog gives back.
    desc.findChild<QLineEdit*>("102")->setText(QString(100, 'x'));
    desc.done(QDialog::Accepted);
    EXPECT_EQ(desc.Text(), std::string(79, 'x'));
    // Help opens the help file on the dialog's caption.
    desc.findChild<QWidget*>("9")->metaObject();
    platform::ui::ShowDialogHelp(&desc);
    ASSERT_FALSE(helpShown.shown.empty());
    EXPECT_EQ(helpShown.shown.back().keyword, "Description Dialog");
}

TEST_F(OrgEditorTest, AppendRenumbersAndRefusesWhatCannotBeRead) {
    auto f = Frame(MainOrgEdition(), "march43.org");
    f->OnFirstPaint();
    files.answers.push_back("append.org");
    f->Commands().Execute(kCmdAppend);
    EXPECT_TRUE(f->IsModified());
    EXPECT_EQ(files.shown.back().filter, "Org Files (*.org)|*.org|");
    const std::string written = Written(*f);
    // The opened file has nine nodes, 0 to 8, so the three appended ones become 9, 10 and 11 and
    // the next free number is 12. The date stays that of the opened document.
    EXPECT_EQ(written.substr(0, 10), "1\n12\n3 43\n");
    EXPECT_NE(written.find("C702001 9 5 Sokol Kompania\n    P7406 10 5 Kpt. Tadeusz Wojcik\n    P7001 11 5 2. Pluton\n"),
              std::string::npos);
    EXPECT_EQ(f->CreatedTree()->topLevelItem(0)->childCount(), 3);
    orgedit_testing::ExpectReadableOrg(written);

    dir.Write("bad.org", "1\n5\n3 43\nC702001 0 5 Kompania\n    P7001 1");
    files.answers.push_back("missing.org");
    files.answers.push_back("bad.org");
    f->Commands().Execute(kCmdAppend);
    EXPECT_EQ(boxes.shown.back().text, "Error opening file");
    EXPECT_EQ(boxes.shown.back().caption, "Open Error");
    f->Commands().Execute(kCmdAppend);
    EXPECT_EQ(boxes.shown.back().text, "Error reading file");
    // The file broke off after its first node had been read, yet nothing of it is left: an append
    // has to read to the end before it joins the document.
    EXPECT_EQ(Written(*f), written);

    // File Open of a bad file keeps the document, its name and its flag.
    files.answers.push_back("bad.org");
    // The append left the document modified, so Open first asks about saving; No lets it go on to
    // the file. Since reading then fails, the old document is still there and still unsaved.
    boxes.answers = {platform::ui::kAnswerNo};
    f->Commands().Execute(kCmdOpen);
    EXPECT_EQ(Written(*f), written);
    EXPECT_EQ(f->GetFileName(), "march43.org");
    EXPECT_TRUE(f->IsModified());
    EXPECT_EQ(boxes.shown.back().caption, "File Read Error");
}

TEST_F(OrgEditorTest, AboutHelpAndNewDocument) {
    auto f = Frame();
    f->Commands().Execute(kCmdAbout);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "About Varnok II Organization Editor");
    // Only the first line of the box is compared.
    EXPECT_EQ(boxes.shown[0].text.substr(0, boxes.shown[0].text.find('\n')),
              "Varnok II Organization Editor Version 1.01");
    f->Commands().Execute(kCmdHelpContents);
    ASSERT_EQ(helpShown.shown.size(), 1u);
    EXPECT_TRUE(helpShown.shown[0].contents);
    SelectEntry(*f, 1, 0, "Schuetzen Platoon [8]");
    f->Commands().Execute(kCmdAddAuto);
    // Answers the question about the changed document with No, so it is dropped without a file
    // dialog.
    boxes.answers = {platform::ui::kAnswerNo};
    f->Commands().Execute(kCmdNew);
    EXPECT_EQ(boxes.shown.back().caption, "File Has Changed");
    EXPECT_EQ(Written(*f), "1\n0\n6 41\n");
    EXPECT_EQ(f->CreatedTree()->topLevelItem(0)->childCount(), 0);
}

TEST(OrgEditorCommandLine, SwitchesAndFile) {
    // An unknown switch such as -x is skipped, and text right behind a switch counts as the file:
    // "-fmain.org" gives both the flag and "main.org". Blanks in front of the file name are
    // dropped, those inside it are kept.
    const struct { const char* text; const char* file; bool flag; } cases[] = {
        {"", "", false},
        {"-f", "", true},
        {"main.org", "main.org", true},
        {"  -f   my file.org", "my file.org", true},
        {"-x", "", false},
        {"-x -f", "", true},
        {"-", "", false},          // a lone '-' at the end stays inside the text
        {"-f -", "", true},
        {"-fmain.org", "main.org", true},
    };
    for (const auto& c : cases) {
        OrgEditorCommandLine line = ParseOrgEditorCommandLine(c.text);
        EXPECT_EQ(line.file, c.file) << c.text;
        EXPECT_EQ(line.startedByFrontEnd, c.flag) << c.text;
    }
    // The arguments are joined with blanks and without quotes. That works because the parser takes
    // the rest of the line as one file name.
    EXPECT_EQ(JoinCommandLineArguments({"-f", "my file.org"}), "-f my file.org");
}

TEST_F(OrgEditorTest, TheFrontEndIsStartedAgainInEachEdition) {
    RestartFrontEnd(MainOrgEdition());
    RestartFrontEnd(SisterOrgEdition());
    ASSERT_EQ(started.started.size(), 2u);
    EXPECT_EQ(started.started[0], (std::vector<std::string>{"Varnok", "-i"}));
    EXPECT_EQ(started.started[1], (std::vector<std::string>{"Corvale", "-i"}));
    // The editor does not wait for either program to end.
    EXPECT_EQ(started.waited, (std::vector<bool>{false, false}));
}

TEST_F(OrgEditorTest, DatesOutsideTheCombosAndFailedSavesKeepWhatTheyHad) {
    // A document of 1947: neither combo offers its date; the date stays in the file.
    dir.Write("late.org", "1\n1\n13 47\nP1001 0 6 Zug\n");
    auto f = Frame(MainOrgEdition(), "late.org");
    f->OnFirstPaint();
    // An index of -1 means that no entry is selected. It must not be taken back into the document
    // as a date, or the next save would lose the 13 47.
    EXPECT_EQ(f->MonthCombo()->currentIndex(), -1);
    EXPECT_EQ(f->YearCombo()->currentIndex(), -1);
    EXPECT_FALSE(f->IsModified());
    EXPECT_EQ(Written(*f), "1\n1\n13 47\nP1001 0 6 Zug\n");

    // A save that cannot be written keeps the old file and the modified flag.
    f->ItemOf(f->Document().FindByNumber(0))->setText(0, "Independent Unit");
    EXPECT_TRUE(f->IsModified());
    // A directory with the chosen name cannot be opened for writing, which makes the save fail on
    // purpose.
    std::filesystem::create_directory(dir.path() + "/blocked.org");
    files.answers.push_back("blocked.org");
    f->Commands().Execute(kCmdSaveAs);
    EXPECT_TRUE(f->IsModified());
    // The new name is taken over only after a successful save. The plain Save below therefore
    // still goes to late.org.
    EXPECT_EQ(f->GetFileName(), "late.org");
    EXPECT_EQ(boxes.shown.back().caption, "File Write Error");
    EXPECT_EQ(dir.Read("late.org"), "1\n1\n13 47\nP1001 0 6 Zug\n");
    f->Commands().Execute(kCmdSave);
    EXPECT_FALSE(f->IsModified());
    EXPECT_EQ(dir.Read("late.org"), "1\n1\n13 47\nP1001 0 6 Independent Unit\n");
}
