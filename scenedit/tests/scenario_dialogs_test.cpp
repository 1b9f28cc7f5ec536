/*
 * Drives the scenario editor's dialogs by script and checks the text the scenario then saves as.
 * The fixture builds a demo game folder, reads one scenario from it and keeps its saved form as
 * the baseline. Steps queued in a ScriptedDialogs are used up in the order dialogs open, nested
 * ones included; a step finds controls by their number as object name, edits them and presses
 * buttons. Expectations are mostly line edits applied to the baseline and compared with a fresh
 * save. Message boxes, beeps, help and requests to the frame go to recorders, so no test waits for
 * a user.
 */
#include "scenedit/scenario_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <sstream>

#include "gamedata/build_key.h"
#include "gamedata/org_tree.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/beep.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/test_application.h"
#include "scenedit/dialog_exec.h"
#include "scenedit/org_tree_ctrl.h"
#include "scenedit/scenario_trailer.h"
#include "tools/mkgamedir/game_folder_builder.h"

// Lets GoogleTest print a QString readably when an expectation fails. It has to stand in the
// global namespace, where QString lives, because the lookup by argument type does not search the
// unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using scenedit::ScriptedDialogs;
using Step = ScriptedDialogs::Step;

// Controls carry their resource number as object name, so 101 is looked up as "101".
QString Q(int id) { return QString::number(id); }

// Tries a single-line edit first, then a multi-line one, so tests need not know which kind a field
// is. A missing control fails the test but lets the step go on, so the dialog can still be closed.
void SetText(QDialog& d, int id, const char* text) {
    if (auto* e = d.findChild<QLineEdit*>(Q(id))) e->setText(QString::fromUtf8(text));
    else if (auto* p = d.findChild<QPlainTextEdit*>(Q(id))) p->setPlainText(QString::fromUtf8(text));
    else ADD_FAILURE() << "no edit " << id << " in " << d.windowTitle().toStdString();
}
// Reads single-line edits only. A missing one gives "(none)", which makes the caller's comparison
// fail with a telling value.
QString Text(QDialog& d, int id) {
    auto* e = d.findChild<QLineEdit*>(Q(id));
    return e ? e->text() : QString("(none)");
}
// Uses click(), which does nothing on a disabled button. ExpectOkAndCancel depends on that to turn
// a step's OK into a no-op.
void Click(QDialog& d, const QString& id) {
    auto* b = d.findChild<QAbstractButton*>(id);
    if (!b) ADD_FAILURE() << "no button " << id.toStdString() << " in " << d.windowTitle().toStdString();
    else b->click();
}
void Click(QDialog& d, int id) { Click(d, Q(id)); }
void Ok(QDialog& d) { Click(d, scenedit::kOkId); }
void Cancel(QDialog& d) { Click(d, scenedit::kCancelId); }
// Sets the state directly, which emits toggled but not clicked. Setting a state the button already
// has emits nothing.
void Check(QDialog& d, int id, bool on = true) {
    if (auto* b = d.findChild<QAbstractButton*>(Q(id))) b->setChecked(on);
    else ADD_FAILURE() << "no check box " << id;
}
void SelectRow(QDialog& d, int id, int row) {
    if (auto* l = d.findChild<QListWidget*>(Q(id))) l->setCurrentRow(row);
    else ADD_FAILURE() << "no list " << id;
}
// A missing list gives the same empty result as an empty one, so compare with expected entries or
// a size above zero.
QStringList Items(QDialog& d, int id) {
    QStringList out;
    if (auto* l = d.findChild<QListWidget*>(Q(id)))
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Records what the dialogs ask of the frame.
struct RecordingHost : scenedit::ScenarioDialogHost {
    void ScrollToHex(HexPos hex) override { scrolled.push_back(hex); }
    // A null node is recorded as -1, which stands for the highlight being taken away.
    void HighlightOrganization(const COrgNode* node, bool) override { highlighted.push_back(node ? node->number : -1); }
    void RepaintFrame() override { ++repaints; }
    void RefillForces() override { ++refills; }
    void ReportError(const char* text) override { errors.push_back(text); }
    std::vector<HexPos> scrolled;
    std::vector<int> highlighted;
    std::vector<std::string> errors;
    int repaints = 0, refills = 0;
};

// Drops the line ends. A final newline adds no empty last element: "a\nb\n" gives two lines, which
// the tests rely on when they count back from the end of the file.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Hand-written expectation: lines of the saved file from `line` (1-based)
// on, `count` of them replaced by `with`.
struct Edit {
    int line;
    // May be 0, which inserts `with` before `line` and removes nothing. An empty `with` makes the
    // edit a pure deletion.
    int count;
    std::vector<std::string> with;
};

// Builds the expected file from the baseline. Edits must lie inside the text and must not overlap;
// two at the same line would have no defined order, since the sort is not stable.
std::string Apply(const std::string& text, const std::vector<Edit>& edits) {
    std::vector<std::string> lines = SplitLines(text);
    // From the bottom up, so that the line numbers are those of the original.
    std::vector<Edit> sorted = edits;
    std::sort(sorted.begin(), sorted.end(), [](const Edit& a, const Edit& b) { return a.line > b.line; });
    for (const Edit& e : sorted) {
        auto at = lines.begin() + (e.line - 1);
        // erase returns the position after the removed lines, which is where the replacement
        // belongs. With a count of 0 it returns the same position, so the insertion lands before
        // that line.
        at = lines.erase(at, at + e.count);
        lines.insert(at, e.with.begin(), e.with.end());
    }
    std::string out;
    // Puts a newline after the last line too, as the saved file must have for the comparison to
    // hold.
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Gives each test its own game folder, scenario and recorders. Reload replaces only the scenario
// and its trailer, so what host_, boxes_ and beeps_ have recorded piles up until a test clears it.
class ScenarioDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt widgets need an application object before they can be created.
        platform::ui::testing::TestApplication();
        SetScrambleKeyText(kBuildKeyText);
        std::string error;
        // Uses the same key text as was just set for the scrambler, so that building and reading
        // agree. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "gamedata.manifest",
                                                  game_.path(), kBuildKeyText, &error))
            << error;
        game_.Write("icons2d09.bmp", "");  // the owner list offers nations with a 2D sheet
        source_ = game_.Read("StDenis.scn");
        Reload();
        // The baseline is the saved form, not source_, because the writer may order lines
        // differently from the file read. Line numbers in the tests count in this text.
        original_ = Save();  // the writer's order: hex by hex, column by column
    }

    // Starts over from source_ without reading the disk again. Pointers and references into the
    // former scenario are dead afterwards, so commands must go through scenario_ when they run, as
    // the lambdas capturing by reference do.
    void Reload() {
        scenario_ = std::make_unique<CScenario>();
        trailer_.Clear();
        // Braces are needed: with parentheses this line would declare a function instead of a
        // reader. The view stays valid because source_ is a member.
        platform::TextReader in{std::string_view(source_)};
        ASSERT_TRUE(ReadScenarioDocument(*scenario_, in, trailer_));
    }

    std::string Save() const {
        platform::TextWriter out;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteScenarioDocument(*scenario_, out, trailer_));
        return out.str();
    }

    // Runs the command with the steps; OK must give the edited file, Cancel
    // (the same steps, then Cancel) the file as it was.
    template <typename Command>
    void ExpectOkAndCancel(std::vector<Step> steps, Command command, const std::vector<Edit>& edits) {
        {
            SCOPED_TRACE("OK");
            // Both passes begin with a fresh scenario, so changes a test makes to scenario_
            // beforehand are lost. Tests that prepare data of their own run the script directly
            // instead.
            Reload();
            ScriptedDialogs script;
            // Copies the steps, since the Cancel pass needs them again. Their checks therefore run
            // twice, each time against an unedited scenario.
            for (auto& s : steps) script.steps.push_back(s);
            // Declared after the script, so that it is destroyed first and never refers to a dead
            // one.
            scenedit::ScopedDialogRunner runner(script);
            EXPECT_TRUE(command());
            EXPECT_EQ(Save(), Apply(original_, edits));
        }
        {
            SCOPED_TRACE("Cancel");
            Reload();
            ScriptedDialogs script;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                Step s = steps[i];
                const bool last = i + 1 == steps.size();
                script.steps.push_back([s, last](QDialog& d) {
                    // Earlier steps belong to other dialogs of the same command and run unchanged,
                    // with their own OK.
                    if (!last) return s(d);
                    // The last step's edits, then Cancel instead of OK.
                    auto* ok = d.findChild<QAbstractButton*>(scenedit::kOkId);
                    // The step normally ends with Ok(d). While the button is disabled that click
                    // does nothing, so all edits are in the controls but the dialog is still open.
                    if (ok) ok->setEnabled(false);
                    s(d);
                    if (ok) ok->setEnabled(true);
                    // Skipped when the step has closed the dialog by some other way.
                    if (d.isVisible()) Cancel(d);
                });
            }
            scenedit::ScopedDialogRunner runner(script);
            EXPECT_FALSE(command());
            // Catches a dialog that writes to the scenario while it is being edited rather than on
            // OK.
            EXPECT_EQ(Save(), original_);
        }
    }

    platform::testing::ScopedTempDir game_{true};
    std::string source_, original_;
    std::unique_ptr<CScenario> scenario_;
    ScenarioTrailer trailer_;
    RecordingHost host_;
    platform::ui::ScriptedMessageBoxes boxes_;
    // Declared after boxes_ because members are built in this order and destroyed in reverse: the
    // presenter refers to the recorder throughout its life. The same holds for the beep pair
    // below.
    platform::ui::ScopedMessageBoxPresenter boxPresenter_{boxes_};
    platform::ui::RecordingBeeps beeps_;
    platform::ui::ScopedBeepPlayer beepPlayer_{beeps_};
};

// Saving must be stable: reading the baseline and writing it again gives the same text. Without
// that, the line comparisons in the other tests would mean nothing.
TEST_F(ScenarioDialogsTest, UnchangedScenarioSavesAsItWasRead) {
    platform::TextReader in{std::string_view(original_)};
    CScenario again;
    ScenarioTrailer trailer;
    ASSERT_TRUE(ReadScenarioDocument(again, in, trailer));
    platform::TextWriter out;
    ASSERT_TRUE(WriteScenarioDocument(again, out, trailer));
    EXPECT_EQ(out.str(), original_);
}

// Feeds the fields values that are too long, out of range or not numbers. In the result the title
// is cut to 37 characters and 150 becomes 100, while the text "seventy" leaves the old 80; -41 is
// within what its field accepts and is stored as typed.
TEST_F(ScenarioDialogsTest, HeaderDialogClampsAndStores) {
    ExpectOkAndCancel(
        {[](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Header Dialog");
            EXPECT_EQ(Text(d, 101), "Hedgerow Hell at St. Denis");
            EXPECT_EQ(Text(d, 103), "24");  // 240 minutes at 10 a turn
            EXPECT_EQ(Text(d, 105), "3");   // three Allied airplanes
            EXPECT_TRUE(d.findChild<QLineEdit*>("105")->isReadOnly());
            EXPECT_EQ(d.findChild<QWidget*>("118"), nullptr);  // the plain template
            SetText(d, 101, "Fifty characters of title text, far more than fit!");
            SetText(d, 102, "-3");
            SetText(d, 103, "0");
            SetText(d, 107, "150");
            SetText(d, 108, "seventy");  // does not parse: stays 80
            SetText(d, 111, "-5");
            SetText(d, 113, "-41");
            d.findChild<QComboBox*>("117")->setCurrentIndex(4);
            Ok(d);
        }},
        [&] { return scenedit::RunHeaderDialog(*scenario_, host_, nullptr); },
        {{2, 1, {"Fifty characters of title text, far m"}},
         {3, 1, {"1 0 0 10"}},
         {4, 1, {"0 0 0 0 0"}},
         {5, 1, {"3 0 3 2 100 80"}},
         {7, 1, {"-41 -15 15 40 4"}},
         {8, 1, {"0 80 0 256"}}});
}

TEST_F(ScenarioDialogsTest, HeaderAlternativeTemplateStoresNightAndStarshells) {
    ExpectOkAndCancel(
        {[](QDialog& d) {
            Check(d, 118);
            SetText(d, 119, "4");
            SetText(d, 120, "-2");
            Ok(d);
        }},
        [&] { return scenedit::RunHeaderDialog(*scenario_, host_, nullptr, true); }, {{13, 1, {"1 4 -2"}}});
}

// Runs the script directly, because ExpectOkAndCancel would reload the scenario and drop the
// groups prepared here.
TEST_F(ScenarioDialogsTest, FirstSideChangeResortsBothLists) {
    // Two Allied groups and releases at one time, then the first side becomes Axis.
    auto& groups = scenario_->GetReinforcements();
    // With equal times only the side can decide the order of the groups.
    groups.First()->next->value.time = groups.First()->value.time;
    ReinforcementGroup axis;
    axis.time = groups.First()->value.time;
    axis.units.Append(scenario_->GetOffBoardArtillery().Last()->value.unit);  // a German battery
    // Appended last, so finding side 1 at the front afterwards shows that the list was sorted
    // anew.
    groups.Append(axis);
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) {
        // Selects by text, so the test does not depend on the order of entries in the combo box.
        d.findChild<QComboBox*>("104")->setCurrentText("Axis");
        Ok(d);
    });
    scenedit::ScopedDialogRunner runner(script);
    ASSERT_TRUE(scenedit::RunHeaderDialog(*scenario_, host_, nullptr));
    std::vector<int> sides;
    for (const ReinforcementGroup& g : groups) sides.push_back(g.GetSide());
    EXPECT_EQ(sides, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(scenario_->GetMap().side, 1);
}

TEST_F(ScenarioDialogsTest, ConditionsByTheatreAndStored) {
    const struct {
        int theatre;
        std::vector<int> disabled;
    } theatres[] = {
        {kTheatreNorthWestEurope, {}},
        {kTheatreDesert, {103, 105, 108, 110, 111, 112, 113, 115, 116, 117}},
        {kTheatreTropics, {105, 108, 111, 112, 113}},
    };
    for (const auto& t : theatres) {
        scenedit::CConditionsDialog d(t.theatre, ScenarioConditions(kGroundSnow, 0, kTreesSnow, 0));
        std::vector<int> disabled;
        // Numbers in this range without a button are skipped, so only existing, disabled buttons
        // are collected, in ascending order as the table lists them.
        for (int id = 102; id <= 117; ++id)
            if (auto* b = d.findChild<QAbstractButton*>(Q(id)); b && !b->isEnabled()) disabled.push_back(id);
        EXPECT_EQ(disabled, t.disabled) << t.theatre;
        EXPECT_TRUE(d.findChild<QAbstractButton*>("105")->isChecked());  // checked even when disabled
    }
    ExpectOkAndCancel(
        {[](QDialog& d) {
            Check(d, 104);
            Check(d, 108);
            Check(d, 113);
            Check(d, 116);
            Ok(d);
        }},
        [&] { return scenedit::RunConditionsDialog(*scenario_, host_, nullptr); }, {{4, 1, {"3 2 1 1 12"}}});
}

// The description is shown as running text, its file lines joined by blanks, and wrapped again on
// OK. The first wrapped line, up to "well over", is exactly 60 characters long, so "sixty" must
// start the next one.
TEST_F(ScenarioDialogsTest, DescriptionWrappedAtSixtyAndBreaksBecomeBlanks) {
    // The trailer is the last six lines: author, date and four lines of description. In a file of
    // 100 lines it starts at 100 - 5 = 95.
    const int trailerLine = static_cast<int>(SplitLines(original_).size()) - 5;  // the author's line
    ExpectOkAndCancel(
        {[](QDialog& d) {
            EXPECT_EQ(d.findChild<QPlainTextEdit*>("103")->toPlainText().toStdString(),
                      "The 120th Infantry and its tanks must clear the hedgerows west of the Vire and take the "
                      "bridge and the church of St. Denis.  British armour and a company dropped behind the river "
                      "may arrive later.");
            SetText(d, 101, "A. Writer\nSecond");
            SetText(d, 102, "15 July 1944");
            SetText(d, 103, "Short first line.\nThe second paragraph runs on for well over sixty characters "
                            "before it ends.");
            Ok(d);
        }},
        [&] { return scenedit::RunDescriptionDialog(trailer_, nullptr); },
        {{trailerLine, 6,
          {"A. Writer Second", "15 July 1944",
           "Short first line. The second paragraph runs on for well over",
           "sixty characters before it ends."}}});
}

TEST_F(ScenarioDialogsTest, AirplanesAddedTwiceCountTwice) {
    const int lines = static_cast<int>(SplitLines(original_).size());
    // The airplane lines stand before the losses, the trailing value and the trailer.
    const int firstAirplane = lines - 6 - 5 - 2;
    ExpectOkAndCancel(
        {[](QDialog& d) {
            EXPECT_EQ(d.findChild<QWidget*>(scenedit::kHelpId), nullptr);
            EXPECT_EQ(Items(d, 101), (QStringList{"Russian Il-2 Shturmovik", "German Ju 87 Stuka", "British Hawker Typhoon", "American P-47 Thunderbolt"}));
            EXPECT_EQ(Items(d, 102), (QStringList{"American P-47 Thunderbolt", "American P-47 Thunderbolt", "British Hawker Typhoon"}));
            SelectRow(d, 102, 0);
            Click(d, 104);  // Remove: the first stays selected
            Click(d, 104);
            SelectRow(d, 101, 1);
            // Adding leaves the available list and its selection alone, so a second click adds the
            // same type again.
            Click(d, 103);
            Click(d, 103);
            EXPECT_EQ(Items(d, 102), (QStringList{"British Hawker Typhoon", "German Ju 87 Stuka", "German Ju 87 Stuka"}));
            Ok(d);
        }},
        [&] { return scenedit::RunAirplaneDialog(*scenario_, nullptr); },
        {{5, 1, {"1 2 3 2 80 80"}}, {firstAirplane, 3, {"19 9501", "19 1501", "19 1501"}}});
}

}  // namespace

namespace {

// One step serves each of the two dialogs, and the help keyword must equal the dialog's caption.
// Neither step presses OK, so the scenario has to stay as it was.
TEST_F(ScenarioDialogsTest, HelpOpensAtTheCaption) {
    platform::ui::RecordingHelp help;
    platform::ui::ScopedHelpPresenter presenter(help);
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) { Click(d, scenedit::kHelpId); });
    script.steps.push_back([](QDialog& d) { Click(d, scenedit::kHelpId); });
    scenedit::ScopedDialogRunner runner(script);
    scenedit::RunHeaderDialog(*scenario_, host_, nullptr);
    scenedit::RunStrengthDialog(*scenario_, nullptr);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(help.shown.size(), 2u);
    EXPECT_EQ(help.shown[0].keyword, "Header Dialog");
    EXPECT_EQ(help.shown[1].keyword, "Strength Dialog");
    EXPECT_EQ(Save(), original_);
}

TEST_F(ScenarioDialogsTest, AddReinforcementsTakesTheSelectedUnitsOffTheMap) {
    const int rows[] = {0, 1};
    ExpectOkAndCancel(
        {[](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Reinforcement Dialog");
            EXPECT_EQ(Text(d, 101), "1");
            EXPECT_EQ(Text(d, 102), "100");
            EXPECT_EQ(Text(d, 103), "9 4");
            SetText(d, 101, "3");
            SetText(d, 102, "50");
            SetText(d, 103, "4 7");
            SetText(d, 104, "2");
            Check(d, 105);
            // Paratroop and Glider exclude each other; the one checked last wins.
            Check(d, 106);  // Glider unchecks Paratroop
            Check(d, 105);  // and back
            EXPECT_FALSE(d.findChild<QAbstractButton*>("106")->isChecked());
            Ok(d);
        }},
        [&] { return scenedit::RunAddReinforcements(*scenario_, host_, HexPos{9, 4}, rows, nullptr); },
        {{41, 2, {}},
         {74, 0, {"7 4 7 20 50 2 1 2", "    1403 5 32 32 1 100 7 0 0 3 3 3", "    1006 20 32 16 3 100 7 0 512 3 3 3"}}});
}

// Walks the limits on both sides: probability 1 to 100, and hexes (0, 0) to (19, 13) on the map of
// 20 by 14. A refusal reports exactly one error and leaves the scenario untouched.
TEST_F(ScenarioDialogsTest, AddReinforcementsRefusals) {
    const int rows[] = {0};
    const struct {
        const char* probability;
        const char* hex;
        const char* error;
    } cases[] = {
        {"0", "4 7", "Reinforcement probability is invalid"},
        {"101", "4 7", "Reinforcement probability is invalid"},
        {"50", "20 5", "Reinforcement arrival hex is invalid"},
        {"50", "-1 3", "Reinforcement arrival hex is invalid"},
        {"1", "0 0", nullptr},
        {"100", "19 13", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.probability) + " / " + c.hex);
        Reload();
        // host_ outlives Reload, so errors of the case before would otherwise be counted here.
        host_.errors.clear();
        ScriptedDialogs script;
        script.steps.push_back([&c](QDialog& d) {
            SetText(d, 102, c.probability);
            SetText(d, 103, c.hex);
            Ok(d);
        });
        scenedit::ScopedDialogRunner runner(script);
        EXPECT_EQ(scenedit::RunAddReinforcements(*scenario_, host_, HexPos{9, 4}, rows, nullptr), c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(host_.errors, std::vector<std::string>{c.error});
            EXPECT_EQ(Save(), original_);
        } else {
            EXPECT_TRUE(host_.errors.empty());
        }
    }
    // Nothing selected: no dialog at all.
    host_.errors.clear();
    ScriptedDialogs script;
    scenedit::ScopedDialogRunner runner(script);
    EXPECT_FALSE(scenedit::RunAddReinforcements(*scenario_, host_, HexPos{4, 4}, rows, nullptr));
    EXPECT_EQ(host_.errors, std::vector<std::string>{"No units have been selected to make reinforcements"});
    // No captions recorded means the refusal came before a dialog was opened.
    EXPECT_TRUE(script.captions.empty());
}

// The second argument selects the template without scatter and landing flags. Those come back as 0
// even though the group passed in had both, while unreadable text in the remaining fields keeps
// the old values.
TEST_F(ScenarioDialogsTest, OlderReinforcementTemplateReadsNoScatterNorFlags) {
    scenedit::CNewReinforceDialog d(10, false);
    ReinforcementGroup g(3, 4);
    g.time = 30;
    g.scatter = 5;
    g.flags = kGroupGliderLanding;
    d.SetValues(g);
    d.show();
    // 30 minutes at 10 a turn, counted from turn 1: 30 / 10 + 1 = 4.
    EXPECT_EQ(Text(d, 101), "4");
    EXPECT_EQ(d.findChild<QWidget*>("104"), nullptr);
    EXPECT_EQ(d.findChild<QWidget*>("105"), nullptr);
    SetText(d, 101, "x");        // keeps turn 4
    // The 7 alone would parse, but a hex needs both numbers. The old pair (3, 4) stays whole,
    // rather than becoming (7, 4).
    SetText(d, 103, "7 oops");   // keeps the hex
    Ok(d);
    EXPECT_EQ(d.time, 30);
    EXPECT_EQ(d.entryColumn, 3);
    EXPECT_EQ(d.entryRow, 4);
    EXPECT_EQ(d.scatter, 0);
    EXPECT_EQ(d.flags, 0u);

    // Combos without a selection keep their values.
    HeaderValues v;
    v.firstSide = 1;
    v.mission = 14;
    scenedit::CHeaderDialog header(v, false);
    header.findChild<QComboBox*>("104")->setCurrentIndex(-1);
    // Mission 14 has no entry in the combo box, so nothing is selected to begin with, and the
    // value must survive OK.
    EXPECT_EQ(header.findChild<QComboBox*>("117")->currentIndex(), -1);
    Ok(header);
    EXPECT_EQ(header.values.firstSide, 1);
    EXPECT_EQ(header.values.mission, 14);
}

// The steps nest: the first runs in the schedule, and each click on Modify opens a dialog that
// takes the next step before the click returns. Only then does the first step go on.
TEST_F(ScenarioDialogsTest, ScheduleModifiesAndDeletesKeepingHexesInStep) {
    // The first answer closes the error box for the refused probability, the second confirms the
    // deletion.
    boxes_.answers = {platform::ui::kAnswerOk, platform::ui::kAnswerOk};
    ScriptedDialogs script;
    scenedit::CScheduleDialog* schedule = nullptr;
    script.steps.push_back([&](QDialog& d) {
        schedule = static_cast<scenedit::CScheduleDialog*>(&d);
        const QStringList items = Items(d, 101);
        ASSERT_EQ(items.size(), 2);
        EXPECT_TRUE(items[0].startsWith("7 (75%) at 0, 3 Allied ")) << items[0].toStdString();
        EXPECT_TRUE(items[0].endsWith(", ..."));
        EXPECT_TRUE(items[1].startsWith("10 (50%) (Para) at 8, 10 Allied Maj. Ashby, ...")) << items[1].toStdString();
        SelectRow(d, 101, 1);
        Click(d, 103);  // Modify: probability 0 is refused
        Click(d, 103);  // Modify: turn 2, Glider
        // The refused attempt changed nothing, so the second dialog still opened with turn 10 and
        // hex (8, 10).
        EXPECT_EQ(Items(d, 101)[1], "2 (50%) (Glider) at 8, 10 Allied Maj. Ashby, ...");
        SelectRow(d, 101, 0);
        Click(d, 102);  // Delete, answered OK
        EXPECT_EQ(Items(d, 101).size(), 1);
        // The dialog keeps the entry hexes in a list parallel to the groups. Deleting row 0 must
        // remove the matching hex, or the remaining group would be given the wrong one.
        EXPECT_EQ(schedule->hexes.Count(), 1u);
        EXPECT_EQ(schedule->hexes.First()->value, (IntPair{8, 10}));
        Ok(d);
    });
    script.steps.push_back([](QDialog& d) {
        SetText(d, 102, "0");
        Ok(d);
    });
    script.steps.push_back([](QDialog& d) {
        EXPECT_EQ(Text(d, 101), "10");
        EXPECT_EQ(Text(d, 103), "8 10");
        SetText(d, 101, "2");
        Check(d, 106);
        Ok(d);
    });
    scenedit::ScopedDialogRunner runner(script);
    EXPECT_TRUE(scenedit::RunScheduleDialog(*scenario_, host_, nullptr));
    ASSERT_GE(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[0].text, "Reinforcement probability is invalid");
    EXPECT_EQ(boxes_.shown[0].caption, "Reinforcement Modification Error");
    EXPECT_EQ(boxes_.shown[1].caption, "Delete Reinforcement");
    EXPECT_EQ(host_.scrolled.front(), (HexPos{8, 10}));
    EXPECT_EQ(host_.refills, 1);
    EXPECT_EQ(Save(), Apply(original_, {{74, 6, {}}, {80, 1, {"7 8 10 10 50 3 2 2"}}}));
}

TEST_F(ScenarioDialogsTest, ScheduleDoubleClickListsTheGroupsUnits) {
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) {
        SelectRow(d, 101, 1);
        // Calls the handler directly instead of sending mouse events. The unit list runs inside
        // this call, so the OK below closes the schedule after the second step is done.
        static_cast<scenedit::CScheduleDialog&>(d).OnDoubleClick();
        Ok(d);
    });
    script.steps.push_back([](QDialog& d) {
        EXPECT_EQ(Items(d, 101).size(), 3);
        EXPECT_EQ(Items(d, 101)[0], "Maj. Ashby");
        Ok(d);
    });
    scenedit::ScopedDialogRunner runner(script);
    // OK without a change reports false, so the caller can tell that nothing needs saving.
    EXPECT_FALSE(scenedit::RunScheduleDialog(*scenario_, host_, nullptr));
    EXPECT_EQ(script.captions, (std::vector<std::string>{"Schedule Dialog", "Unit List Dialog"}));
}

// Stores a release, then checks the refusal without a chosen node, then a turn of 0. Turn 3 at 40
// percent for organization 1 is written as "12 20 40 1", since (3 - 1) * 10 = 20, ahead of the
// existing releases.
TEST_F(ScenarioDialogsTest, AddReleaseNeedsAnOrganization) {
    int number = -1;
    ExpectOkAndCancel(
        {[&number](QDialog& d) {
            auto* tree = static_cast<COrgTreeCtrl*>(d.findChild<QTreeWidget*>("101"));
            // The cast keeps a null pointer null, so this also catches a missing tree. Being
            // fatal, it leaves only the step, not the whole test.
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(Text(d, 102), "0");
            EXPECT_EQ(Text(d, 103), "100");
            QTreeWidgetItem* item = tree->RootItem()->child(0);
            tree->setCurrentItem(item);
            number = COrgTreeCtrl::NodeOf(item)->number;
            SetText(d, 102, "3");
            SetText(d, 103, "40");
            Ok(d);
        }},
        [&] { return scenedit::RunAddRelease(*scenario_, host_, nullptr); },
        {{84, 0, {"12 20 40 1"}}});
    EXPECT_EQ(number, 1);
    EXPECT_EQ(host_.highlighted.back(), -1);  // the highlight ends with no organization

    // OK without a node is refused; the dialog stays open for a choice.
    Reload();
    // Cleared so that the count below covers just the refusal.
    boxes_.shown.clear();
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) {
        Ok(d);
        EXPECT_TRUE(d.isVisible());
    });
    scenedit::ScopedDialogRunner runner(script);
    EXPECT_FALSE(scenedit::RunAddRelease(*scenario_, host_, nullptr));
    EXPECT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(Save(), original_);

    // A turn left at 0 stores one turn before the start.
    ScriptedDialogs zero;
    zero.steps.push_back([](QDialog& d) {
        auto* tree = static_cast<COrgTreeCtrl*>(d.findChild<QTreeWidget*>("101"));
        tree->setCurrentItem(tree->RootItem()->child(0));
        Ok(d);
    });
    scenedit::ScopedDialogRunner zeroRunner(zero);
    EXPECT_TRUE(scenedit::RunAddRelease(*scenario_, host_, nullptr));
    // (0 - 1) * 10 = -10 minutes. No Reload is needed in between, as the refused attempt was shown
    // to leave the scenario unchanged.
    EXPECT_EQ(Save(), Apply(original_, {{84, 0, {"12 -10 100 1"}}}));
}

TEST_F(ScenarioDialogsTest, ReleaseDialogDeletesAndHighlights) {
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) {
        EXPECT_EQ(Items(d, 101), (QStringList{"4 (100%) Allied H Company",
                                              "7 (80%) Allied B Squadron, Northamptonshire Yeomanry"}));
        SelectRow(d, 101, 0);
        Click(d, 102);
        EXPECT_EQ(Items(d, 101).size(), 1);
        Ok(d);
    });
    scenedit::ScopedDialogRunner runner(script);
    EXPECT_TRUE(scenedit::RunReleaseDialog(*scenario_, host_, nullptr));
    EXPECT_EQ(host_.highlighted, (std::vector<int>{46, 104}));  // after a delete the new selection
    EXPECT_EQ(Save(), Apply(original_, {{84, 1, {}}}));
}

// Two commands run one after the other, each taking one step. Neither dialog changes the scenario
// here; the objectives list only scrolls the map.
TEST_F(ScenarioDialogsTest, StrengthAndObjectivesLists) {
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) {
        EXPECT_TRUE(Items(d, 101).contains("5 [6VP] Rifle Platoon")) << Items(d, 101).join("|").toStdString();
        EXPECT_EQ(Items(d, 102), (QStringList{"1 [6VP] Rifle Platoon"}));
        EXPECT_EQ(Items(d, 104), (QStringList{"2 [6VP] Schuetzen Platoon"}));
        Ok(d);
    });
    script.steps.push_back([](QDialog& d) {
        EXPECT_EQ(Items(d, 101), (QStringList{"German\t( 9,  4) \tvalue =  10", "German\t(12,  4) \tvalue =  20",
                                              "German\t(14,  4) \tvalue =  30"}));
        SelectRow(d, 101, 1);
        Ok(d);
    });
    scenedit::ScopedDialogRunner runner(script);
    scenedit::RunStrengthDialog(*scenario_, nullptr);
    scenedit::RunObjectivesDialog(*scenario_, host_, nullptr);
    // Exactly one entry: opening the list scrolls nowhere, and selecting row 1 goes to its hex.
    EXPECT_EQ(host_.scrolled, (std::vector<HexPos>{{12, 4}}));
}

// The owner is stored as a nation number, not as the index in the combo box: British is entry 2
// but is written as 9, the number of the sheet file that SetUp adds. A value of 0 takes the
// objective's line out of the file altogether.
TEST_F(ScenarioDialogsTest, ObjectiveOwnersBySheetAndValueZeroClears) {
    ExpectOkAndCancel(
        {[](QDialog& d) {
            auto* owner = d.findChild<QComboBox*>("101");
            QStringList owners;
            for (int i = 0; i < owner->count(); ++i) owners << owner->itemText(i);
            EXPECT_EQ(owners, (QStringList{"Russian", "German", "British"}));
            EXPECT_EQ(owner->currentText(), "German");
            owner->setCurrentIndex(2);
            SetText(d, 102, "25");
            Ok(d);
        }},
        [&] { return scenedit::RunObjectiveHexDialog(*scenario_, HexPos{12, 4}, nullptr); },
        {{53, 1, {"5 12 4 25 9"}}});
    ExpectOkAndCancel(
        {[](QDialog& d) {
            SetText(d, 102, "0");
            Ok(d);
        }},
        [&] { return scenedit::RunObjectiveHexDialog(*scenario_, HexPos{14, 4}, nullptr); }, {{63, 1, {}}});
}

// Both dialogs open with the present direction checked. Moving the damage at (14, 4) replaces one
// line by two, for rows 3 and 4 of column 14; the bridge at (12, 9) changes direction and strength
// on a single line.
TEST_F(ScenarioDialogsTest, DamageAndPontoonDialogs) {
    ExpectOkAndCancel(
        {[](QDialog& d) {
            EXPECT_TRUE(d.findChild<QAbstractButton*>("104")->isChecked());  // down
            Check(d, 101);
            Ok(d);
        }},
        [&] { return scenedit::RunDamageDialog(*scenario_, HexPos{14, 4}, nullptr); },
        {{89, 1, {"17 14 3 (", "17 14 4 )"}}});
    ExpectOkAndCancel(
        {[](QDialog& d) {
            EXPECT_TRUE(d.findChild<QAbstractButton*>("105")->isChecked());  // down right
            EXPECT_EQ(Text(d, 106), "5");
            Check(d, 103);
            SetText(d, 106, "3");
            Ok(d);
        }},
        [&] { return scenedit::RunPontoonDialog(*scenario_, HexPos{12, 9}, nullptr); }, {{54, 1, {"11 12 9 1 3"}}});
    // None stores strength 0 whatever was typed.
    scenedit::CBridgeDialog bridge(PontoonBridge(HexDirection::kDown, 9));
    EXPECT_TRUE(bridge.findChild<QAbstractButton*>("103")->isChecked());
    Check(bridge, 102);
    SetText(bridge, 106, "7");
    // Calls accept directly, as this dialog is built by hand and not run by a command.
    bridge.accept();
    EXPECT_EQ(bridge.pontoon.direction.Value(), HexDirection::kNone);
    EXPECT_EQ(bridge.pontoon.strength, 0);
}

// Picks a hex by mouse in the first dialog, types one that lies on the map in the second, and
// finally places units at the picked hex.
TEST_F(ScenarioDialogsTest, AddOffBoardArtilleryPicksAHexBesideTheMap) {
    ScriptedDialogs script;
    script.steps.push_back([this](QDialog& d) {
        auto& oba = static_cast<scenedit::CAddOBADialog&>(d);
        EXPECT_EQ(Text(d, 102), "-1");
        const OffBoardPicture p = oba.Picture();
        ASSERT_FALSE(p.IsEmpty());
        // OnClick takes dialog coordinates, while the picture's are relative to its area, so the
        // area's corner has to be added.
        const QPoint origin = oba.PictureArea()->mapTo(&d, QPoint(0, 0));
        oba.OnClick(origin + QPoint(p.x0 + 2, p.y0 + 2));  // on the map: a beep
        EXPECT_EQ(beeps_.played.size(), 1u);
        EXPECT_EQ(Text(d, 102), "-1");
        // Half the height of 14 rows falls on row 7. Twenty pixels to the left is more than one
        // hex of 12 pixels, yet the column is still -1, the one next to the map.
        oba.OnClick(origin + QPoint(p.x0 - 20, p.y0 + p.height / 2));  // the margin left of it
        EXPECT_EQ(Text(d, 102), "-1");
        EXPECT_EQ(Text(d, 103), "7");
        Ok(d);
    });
    script.steps.push_back([](QDialog& d) {
        SetText(d, 102, "3");
        SetText(d, 103, "3");
        Ok(d);
    });
    scenedit::ScopedDialogRunner runner(script);
    HexPos chosen;
    ASSERT_TRUE(scenedit::RunAddOffBoardDialog(*scenario_, host_, nullptr, chosen));
    EXPECT_EQ(chosen, (HexPos{-1, 7}));
    // The refused hex must not reach the caller: `chosen` stays at (-1, 7), which the placement
    // further down then uses.
    EXPECT_FALSE(scenedit::RunAddOffBoardDialog(*scenario_, host_, nullptr, chosen));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Selected location is not off-board");
    EXPECT_EQ(boxes_.shown[0].caption, "Off-Board Placement Error");

    // Only an indirect-fire platoon goes off the board.
    EXPECT_FALSE(scenedit::AddOffBoardArtillery(*scenario_, scenario_->GetOrgTree().FindByNumber(7), chosen));
    ASSERT_TRUE(scenedit::AddOffBoardArtillery(*scenario_, scenario_->GetOrgTree().FindByNumber(22), chosen));
    const OffBoardArtilleryEntry& added = scenario_->GetOffBoardArtillery().Last()->value;
    EXPECT_EQ(added.column, -1);
    EXPECT_EQ(added.row, 7);
    EXPECT_EQ(added.unit.orgNode->number, 22);
}

// Renders the picture without showing the dialog and probes single pixels. A hex is 12 pixels wide
// and high, so column -1 starts at 60 - 12 = 48 and row 6 at 66 + 6 * 12 = 138.
TEST_F(ScenarioDialogsTest, OffBoardSquaresInTheirSidesColours) {
    scenedit::CAddOBADialog d(*scenario_, host_);
    const QImage area = d.PictureArea()->grab().toImage();
    ASSERT_EQ(area.size(), QSize(360, 300));
    // 20 x 14 hexes in 240 x 168 at (60, 66): (-1, 6) Allied at (48, 138), (20, 5) Axis at (300, 126).
    EXPECT_EQ(area.pixel(48, 138), qRgb(255, 0, 0));
    // The squares are 6 pixels wide: from 48 the last one is 53, and from 300 it is 305, so 306
    // must have another colour.
    EXPECT_EQ(area.pixel(53, 143), qRgb(255, 0, 0));
    EXPECT_EQ(area.pixel(300, 126), qRgb(102, 153, 255));
    EXPECT_EQ(area.pixel(305, 131), qRgb(102, 153, 255));
    EXPECT_NE(area.pixel(306, 131), qRgb(102, 153, 255));
}

TEST_F(ScenarioDialogsTest, DeleteOffBoardArtilleryAsksFirst) {
    boxes_.answers = {platform::ui::kAnswerCancel, platform::ui::kAnswerOk};
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) {
        EXPECT_EQ(Items(d, 102), (QStringList{"105mm Howitzer Battery at -1, 6", "10.5cm leFH 18 Battery at 20, 5"}));
        Click(d, 101);  // Cancel: nothing goes
        EXPECT_EQ(Items(d, 102).size(), 2);
        Click(d, 101);
        EXPECT_EQ(Items(d, 102).size(), 1);
        Ok(d);
    });
    scenedit::ScopedDialogRunner runner(script);
    EXPECT_TRUE(scenedit::RunDeleteOffBoardDialog(*scenario_, nullptr));
    EXPECT_EQ(boxes_.shown[0].text, "OK to delete selected OBA unit?");
    EXPECT_EQ(boxes_.shown[0].caption, "Delete Off-Board Artillery");
    EXPECT_EQ(Save(), Apply(original_, {{72, 1, {}}}));
}

}  // namespace
