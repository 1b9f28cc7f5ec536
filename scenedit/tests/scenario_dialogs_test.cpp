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
#include "scenedit/scenario_trailer.h"
#include "tools/mkgamedir/game_folder_builder.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using scenedit::ScriptedDialogs;
using Step = ScriptedDialogs::Step;

QString Q(int id) { return QString::number(id); }

void SetText(QDialog& d, int id, const char* text) {
    if (auto* e = d.findChild<QLineEdit*>(Q(id))) e->setText(QString::fromUtf8(text));
    else if (auto* p = d.findChild<QPlainTextEdit*>(Q(id))) p->setPlainText(QString::fromUtf8(text));
    else ADD_FAILURE() << "no edit " << id << " in " << d.windowTitle().toStdString();
}
QString Text(QDialog& d, int id) {
    auto* e = d.findChild<QLineEdit*>(Q(id));
    return e ? e->text() : QString("(none)");
}
void Click(QDialog& d, const QString& id) {
    auto* b = d.findChild<QAbstractButton*>(id);
    if (!b) ADD_FAILURE() << "no button " << id.toStdString() << " in " << d.windowTitle().toStdString();
    else b->click();
}
void Click(QDialog& d, int id) { Click(d, Q(id)); }
void Ok(QDialog& d) { Click(d, scenedit::kOkId); }
void Cancel(QDialog& d) { Click(d, scenedit::kCancelId); }
void Check(QDialog& d, int id, bool on = true) {
    if (auto* b = d.findChild<QAbstractButton*>(Q(id))) b->setChecked(on);
    else ADD_FAILURE() << "no check box " << id;
}
void SelectRow(QDialog& d, int id, int row) {
    if (auto* l = d.findChild<QListWidget*>(Q(id))) l->setCurrentRow(row);
    else ADD_FAILURE() << "no list " << id;
}
QStringList Items(QDialog& d, int id) {
    QStringList out;
    if (auto* l = d.findChild<QListWidget*>(Q(id)))
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Records what the dialogs ask of the frame.
struct RecordingHost : scenedit::ScenarioDialogHost {
    void ScrollToHex(HexPos hex) override { scrolled.push_back(hex); }
    void HighlightOrganization(const COrgNode* node, bool) override { highlighted.push_back(node ? node->number : -1); }
    void RepaintFrame() override { ++repaints; }
    void RefillForces() override { ++refills; }
    void ReportError(const char* text) override { errors.push_back(text); }
    std::vector<HexPos> scrolled;
    std::vector<int> highlighted;
    std::vector<std::string> errors;
    int repaints = 0, refills = 0;
};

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
    int count;
    std::vector<std::string> with;
};

std::string Apply(const std::string& text, const std::vector<Edit>& edits) {
    std::vector<std::string> lines = SplitLines(text);
    // From the bottom up, so that the line numbers are those of the original.
    std::vector<Edit> sorted = edits;
    std::sort(sorted.begin(), sorted.end(), [](const Edit& a, const Edit& b) { return a.line > b.line; });
    for (const Edit& e : sorted) {
        auto at = lines.begin() + (e.line - 1);
        at = lines.erase(at, at + e.count);
        lines.insert(at, e.with.begin(), e.with.end());
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

class ScenarioDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::TestApplication();
        SetScrambleKeyText(kBuildKeyText);
        std::string error;
        ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "gamedata.manifest",
                                                  game_.path(), kBuildKeyText, &error))
            << error;
        game_.Write("icons2d09.bmp", "");  // the owner list offers nations with a 2D sheet
        source_ = game_.Read("StDenis.scn");
        Reload();
        original_ = Save();  // the writer's order: hex by hex, column by column
    }

    void Reload() {
        scenario_ = std::make_unique<CScenario>();
        trailer_.Clear();
        platform::TextReader in{std::string_view(source_)};
        ASSERT_TRUE(ReadScenarioDocument(*scenario_, in, trailer_));
    }

    std::string Save() const {
        platform::TextWriter out;
        EXPECT_TRUE(WriteScenarioDocument(*scenario_, out, trailer_));
        return out.str();
    }

    // Runs the command with the steps; OK must give the edited file, Cancel
    // (the same steps, then Cancel) the file as it was.
    template <typename Command>
    void ExpectOkAndCancel(std::vector<Step> steps, Command command, const std::vector<Edit>& edits) {
        {
            SCOPED_TRACE("OK");
            Reload();
            ScriptedDialogs script;
            for (auto& s : steps) script.steps.push_back(s);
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
                    if (!last) return s(d);
                    // The last step's edits, then Cancel instead of OK.
                    auto* ok = d.findChild<QAbstractButton*>(scenedit::kOkId);
                    if (ok) ok->setEnabled(false);
                    s(d);
                    if (ok) ok->setEnabled(true);
                    if (d.isVisible()) Cancel(d);
                });
            }
            scenedit::ScopedDialogRunner runner(script);
            EXPECT_FALSE(command());
            EXPECT_EQ(Save(), original_);
        }
    }

    platform::testing::ScopedTempDir game_{true};
    std::string source_, original_;
    std::unique_ptr<CScenario> scenario_;
    ScenarioTrailer trailer_;
    RecordingHost host_;
    platform::ui::ScriptedMessageBoxes boxes_;
    platform::ui::ScopedMessageBoxPresenter boxPresenter_{boxes_};
    platform::ui::RecordingBeeps beeps_;
    platform::ui::ScopedBeepPlayer beepPlayer_{beeps_};
};

TEST_F(ScenarioDialogsTest, UnchangedScenarioSavesAsItWasRead) {
    platform::TextReader in{std::string_view(original_)};
    CScenario again;
    ScenarioTrailer trailer;
    ASSERT_TRUE(ReadScenarioDocument(again, in, trailer));
    platform::TextWriter out;
    ASSERT_TRUE(WriteScenarioDocument(again, out, trailer));
    EXPECT_EQ(out.str(), original_);
}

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

TEST_F(ScenarioDialogsTest, FirstSideChangeResortsBothLists) {
    // Two Allied groups and releases at one time, then the first side becomes Axis.
    auto& groups = scenario_->GetReinforcements();
    groups.First()->next->value.time = groups.First()->value.time;
    ReinforcementGroup axis;
    axis.time = groups.First()->value.time;
    axis.units.Append(scenario_->GetOffBoardArtillery().Last()->value.unit);  // a German battery
    groups.Append(axis);
    ScriptedDialogs script;
    script.steps.push_back([](QDialog& d) {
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

TEST_F(ScenarioDialogsTest, DescriptionWrappedAtSixtyAndBreaksBecomeBlanks) {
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
            Click(d, 103);
            Click(d, 103);
            EXPECT_EQ(Items(d, 102), (QStringList{"British Hawker Typhoon", "German Ju 87 Stuka", "German Ju 87 Stuka"}));
            Ok(d);
        }},
        [&] { return scenedit::RunAirplaneDialog(*scenario_, nullptr); },
        {{5, 1, {"1 2 3 2 80 80"}}, {firstAirplane, 3, {"19 9501", "19 1501", "19 1501"}}});
}

}  // namespace
