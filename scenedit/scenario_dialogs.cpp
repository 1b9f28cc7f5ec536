/*
 * Builds the scenario editor's modal dialogs and moves their results into a CScenario or its
 * trailer. The usual path is a Run function that fills a dialog from current values, runs it and
 * copies the fields back once it was accepted. Controls carry numeric ids as object names, and a
 * dialog's done() looks them up again to read them into plain members. The schedule, release and
 * off-board deletion dialogs instead edit the scenario at once and report it through flags. Where
 * a list shows scenario records, row number and record position must stay equal.
 */
#include "scenedit/scenario_dialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gamedata/nations.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "gamedata/scenario.h"
#include "platform/core/codepage.h"
#include "platform/core/game_files.h"
#include "platform/ui/beep.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/message_box.h"
#include "scenedit/dialog_exec.h"
#include "scenedit/org_tree_ctrl.h"
#include "scenedit/scenario_trailer.h"
#include "scenedit/unit_list_box.h"

namespace scenedit {
namespace {

// Scenario text is held in code page 1252 while Qt holds Unicode, so text crossing between them
// goes through this pair. Plain ASCII captions are handed to Qt directly.
QString ToQt(std::string_view text) { return QString::fromStdString(platform::Cp1252ToUtf8(text)); }
std::string FromQt(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }
// Serves two purposes: the object name of a control and the starting text of a numeric edit.
QString Id(int id) { return QString::number(id); }

// Stores the id as the object name in decimal, the same form Child() searches for. An id must
// therefore be unique for its widget type within a dialog.
template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(Id(id));
    return widget;
}

// The search covers all descendants, so controls inside group boxes are found too. The result is
// null when the control was not built, for example the night controls, and most callers use that
// to skip the field.
template <typename W>
W* Child(const QDialog* dialog, int id) {
    return dialog->findChild<W*>(Id(id));
}

void Prepare(QDialog& dialog, const char* caption) {
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
}

QPushButton* AddButton(QDialog& dialog, QBoxLayout* row, const char* text, const char* id) {
    auto* button = new QPushButton(text, &dialog);
    button->setObjectName(id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // whichever had the focus. With this off, Enter goes to the button marked as default, which is
    // OK.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// OK, Cancel and Help in one row; each only when asked for.
QHBoxLayout* AddButtonRow(QDialog& dialog, QBoxLayout* layout, bool ok, bool cancel, bool help) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (ok) {
        QPushButton* b = AddButton(dialog, row, "OK", kOkId);
        b->setDefault(true);
        QObject::connect(b, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    if (cancel) QObject::connect(AddButton(dialog, row, "Cancel", kCancelId), &QPushButton::clicked, &dialog, &QDialog::reject);
    if (help) {
        QObject::connect(AddButton(dialog, row, "Help", kHelpId), &QPushButton::clicked, &dialog,
                         [&dialog] { platform::ui::ShowDialogHelp(&dialog); });
    }
    layout->addLayout(row);
    // The row is handed back so that a caller can append a button of its own after the standard
    // ones, as the release and off-board deletion dialogs do with Delete.
    return row;
}

// Takes two grid columns, the label in the given one and the edit in the next. Two pairs in one
// row must therefore start two columns apart, like Column at 0 and Row at 2 in the off-board
// dialog.
QLineEdit* AddEdit(QDialog& dialog, QGridLayout* grid, int gridRow, int column, const char* label, int id,
                   const QString& text) {
    grid->addWidget(new QLabel(label, &dialog), gridRow, column);
    auto* edit = Named(new QLineEdit(text, &dialog), id);
    grid->addWidget(edit, gridRow, column + 1);
    return edit;
}

// The number in an edit, read as "%d"; the value stays when it does not parse.
void ReadNumber(const QDialog* dialog, int id, int32_t& value, std::size_t maxChars = 127) {
    // A missing edit also leaves the value alone, so what the caller puts in beforehand is the
    // fallback for both cases.
    if (auto* edit = Child<QLineEdit>(dialog, id)) ParseEditNumber(FromQt(edit->text()), value, maxChars);
}

// Looks for the common button base class, so it serves check boxes and radio buttons alike. A
// button that was not built counts as unchecked.
bool IsChecked(const QDialog* dialog, int id) {
    auto* button = Child<QAbstractButton>(dialog, id);
    return button && button->isChecked();
}

int32_t MinutesPerTurn(const CScenario& scenario) { return scenario.GetParameters().minutesPerTurn; }

}  // namespace

// ---------------------------------------------------------------- Header

CHeaderDialog::CHeaderDialog(const HeaderValues& v, bool withNightControls, QWidget* parent)
    : QDialog(parent), values(v) {
    // Ids for the two sides are a base plus the side index: ammo 107, smoke 109, A/I 111,
    // starshells 119. Axis smoke is thus 109 + 1 = 110. done() computes the same numbers, so a
    // change here must be made there as well.
    Prepare(*this, "Header Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* title = AddEdit(*this, grid, 0, 0, "Title", 101, ToQt(v.title));
    title->setMaxLength(127);
    // Room for a whole title as the game shows it (37 characters).
    title->setMinimumWidth(title->fontMetrics().averageCharWidth() * 40);
    AddEdit(*this, grid, 1, 0, "Visibility", 102, Id(v.visibility));
    AddEdit(*this, grid, 2, 0, "Length", 103, Id(v.length));
    grid->addWidget(new QLabel("First Side", this), 3, 0);
    auto* side = Named(new QComboBox(this), 104);
    side->addItems({"Allied", "Axis"});
    // Any side other than 0 is shown as Axis, and done() will then store it as 1.
    side->setCurrentIndex(v.firstSide == 0 ? 0 : 1);
    grid->addWidget(side, 3, 1);

    const char* sides[2] = {"Allied", "Axis"};
    for (int s = 0; s < 2; ++s) {
        auto* box = new QGroupBox(sides[s], this);
        auto* g = new QGridLayout(box);
        auto* air = AddEdit(*this, g, 0, 0, "Air", 105 + s, Id(v.air[s]));
        // Shown for information. done() does not read ids 105 and 106, and RunHeaderDialog does
        // not write air back.
        air->setReadOnly(true);
        AddEdit(*this, g, 1, 0, "Ammo", 107 + s, Id(v.ammo[s]));
        AddEdit(*this, g, 2, 0, "Smoke", 109 + s, Id(v.smoke[s]));
        if (withNightControls) AddEdit(*this, g, 3, 0, s == 0 ? "Allied Starshells" : "Axis Starshells", 119 + s, Id(v.starshells[s]));
        // Each box spans two grid columns, so Allied covers columns 0 and 1 and Axis covers 2 and
        // 3.
        grid->addWidget(box, 4, s * 2, 1, 2);
    }
    auto* ai = new QGroupBox("A/I", this);
    auto* aiGrid = new QGridLayout(ai);
    AddEdit(*this, aiGrid, 0, 0, "Allied", 111, Id(v.ai[0]));
    AddEdit(*this, aiGrid, 1, 0, "Axis", 112, Id(v.ai[1]));
    grid->addWidget(ai, 5, 0, 1, 2);
    auto* victory = new QGroupBox("Victory", this);
    auto* vGrid = new QGridLayout(victory);
    const char* levels[4] = {"Major Defeat", "Minor Defeat", "Minor Victory", "Major Victory"};
    for (int i = 0; i < 4; ++i) AddEdit(*this, vGrid, i, 0, levels[i], 113 + i, Id(v.victoryLevels[i]));
    grid->addWidget(victory, 5, 2, 1, 2);
    grid->addWidget(new QLabel("Mission Type", this), 6, 0);
    auto* mission = Named(new QComboBox(this), 117);
    for (int m = 0; m <= 11; ++m) mission->addItem(ToQt(GetMissionTypeName(m)));
    // A mission outside 0 to 11 leaves the combo with nothing selected. done() then skips the
    // field, so the number is not replaced by a default merely because the dialog was opened.
    mission->setCurrentIndex(v.mission >= 0 && v.mission <= 11 ? v.mission : -1);
    grid->addWidget(mission, 6, 1, 1, 3);
    if (withNightControls) {
        auto* night = Named(new QCheckBox("Night Scenario", this), 118);
        night->setChecked(v.night);
        grid->addWidget(night, 7, 0, 1, 2);
    }
    AddButtonRow(*this, layout, true, true, true);
}

// QDialog calls this for accepting and rejecting alike, so the fields are collected after Cancel
// too. The caller must look at the dialog's result before using values. The other done() overrides
// here work the same way.
void CHeaderDialog::done(int result) {
    if (auto* title = Child<QLineEdit>(this, 101)) values.title = FromQt(title->text().left(127));
    ReadNumber(this, 102, values.visibility);
    if (auto* side = Child<QComboBox>(this, 104); side && side->currentIndex() >= 0)
        values.firstSide = side->currentText() == "Allied" ? 0 : 1;
    ReadNumber(this, 103, values.length);
    for (int s = 0; s < 2; ++s) {
        ReadNumber(this, 107 + s, values.ammo[s]);
        ReadNumber(this, 109 + s, values.smoke[s]);
        ReadNumber(this, 111 + s, values.ai[s]);
        // Without night controls these edits do not exist, and the starshell counts stay as they
        // were passed in. The night flag below is kept in the same way.
        ReadNumber(this, 119 + s, values.starshells[s]);
    }
    for (int i = 0; i < 4; ++i) ReadNumber(this, 113 + i, values.victoryLevels[i]);
    if (auto* mission = Child<QComboBox>(this, 117); mission && mission->currentIndex() >= 0)
        values.mission = mission->currentIndex();
    if (auto* night = Child<QCheckBox>(this, 118)) values.night = night->isChecked();
    // Has to follow all the reads, so that what the caller sees is the clamped set, and precede
    // the base call, which ends the dialog.
    ClampHeaderValues(values);
    QDialog::done(result);
}

// Returns true when the dialog was accepted, even if nothing was changed. After Cancel the
// scenario is left as it was.
bool RunHeaderDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent, bool withNightControls) {
    const int32_t minutes = MinutesPerTurn(scenario);
    // The dialog shows the length in turns while the map keeps minutes. The same minutes value is
    // used for both directions, here and when the length is stored.
    HeaderValues v = HeaderValuesOf(scenario, minutes);
    v.title = scenario.GetTitle();
    CHeaderDialog dialog(v, withNightControls, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    const HeaderValues& r = dialog.values;
    ScenarioHeader& h = scenario.Header();
    h.title = r.title.c_str();
    scenario.SetVisibility(r.visibility);
    // The new side goes into the header before the two lists are sorted again, because the sorting
    // functions are given nothing but the scenario. With the same side the lists keep their order
    // and the work is skipped.
    if (r.firstSide != h.firstSide) {
        h.firstSide = r.firstSide;
        ResortReinforcements(scenario);
        ResortReleases(scenario);
    }
    // The map carries its own side and length beside the header, so both places must be written to
    // stay in agreement.
    scenario.GetMap().side = r.firstSide;
    scenario.GetMap().length = TurnsToMinutes(r.length, minutes);
    for (int s = 0; s < 2; ++s) {
        h.ammo[s] = r.ammo[s];
        h.smoke[s] = r.smoke[s];
        h.ai[s] = r.ai[s];
        h.starshells[s] = r.starshells[s];
    }
    for (int i = 0; i < 4; ++i) h.victoryLevels[i] = r.victoryLevels[i];
    h.mission = r.mission;
    scenario.SetNight(r.night);
    host.RedrawCursorHex();
    return true;
}

// ---------------------------------------------------------------- Conditions

namespace {

// One column of radio buttons. The index of a choice is also the number stored in the field that
// value points to, so reordering the choices would change the meaning of stored scenarios.
struct ConditionGroup {
    const char* title;
    int boxId;
    std::vector<const char*> choices;
    bool (*allowed)(int theatre, int value);
    int32_t ScenarioConditions::*value;
};

// Button ids follow the box id: box 101 has four choices and takes 102 to 105, so the next box
// starts at 106. A choice added to one group means moving the box ids of the groups after it.
const ConditionGroup kConditionGroups[] = {
    {"Ground", 101, {"Normal", "Soft", "Mud", "Snow"}, IsGroundConditionAllowed, &ScenarioConditions::ground},
    {"Water", 106, {"Normal", "Frozen"}, IsWaterConditionAllowed, &ScenarioConditions::water},
    {"Trees", 109, {"Normal", "Brown", "Barren", "Snow"}, IsTreeConditionAllowed, &ScenarioConditions::trees},
    {"Fields", 114, {"Normal", "Plowed", "None"}, IsFieldConditionAllowed, &ScenarioConditions::fields},
};

}  // namespace

CConditionsDialog::CConditionsDialog(int theatre, const ScenarioConditions& c, QWidget* parent)
    : QDialog(parent), theatre(theatre), conditions(c) {
    Prepare(*this, "Conditions Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    for (const ConditionGroup& g : kConditionGroups) {
        auto* box = Named(new QGroupBox(g.title, this), g.boxId);
        auto* boxLayout = new QVBoxLayout(box);
        for (std::size_t i = 0; i < g.choices.size(); ++i) {
            // The box is the parent, which makes the buttons exclusive within their own group and
            // independent of the other groups.
            auto* radio = Named(new QRadioButton(g.choices[i], box), g.boxId + 1 + static_cast<int>(i));
            // A choice the theatre does not allow is greyed out, but it is still checked below if
            // the scenario already has it. Pressing OK then keeps that value.
            radio->setEnabled(g.allowed(theatre, static_cast<int>(i)));
            radio->setChecked(conditions.*g.value == static_cast<int32_t>(i));
            boxLayout->addWidget(radio);
        }
        row->addWidget(box);
    }
    AddButtonRow(*this, layout, true, true, true);
}

// A group with no button checked, which happens when its value matches none of the choices, keeps
// the value it came with. The break leaves the inner loop alone, so the remaining groups are still
// read.
void CConditionsDialog::done(int result) {
    for (const ConditionGroup& g : kConditionGroups)
        for (std::size_t i = 0; i < g.choices.size(); ++i)
            if (IsChecked(this, g.boxId + 1 + static_cast<int>(i))) {
                conditions.*g.value = static_cast<int32_t>(i);
                break;
            }
    QDialog::done(result);
}

bool RunConditionsDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent) {
    CConditionsDialog dialog(scenario.GetMap().GetTheatre(), scenario.Header().conditions, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    host.RepaintFrame();
    scenario.Header().conditions = dialog.conditions;
    return true;
}

// ---------------------------------------------------------------- Description

CDescDialog::CDescDialog(const ScenarioTrailer& trailer, QWidget* parent)
    : QDialog(parent), author(trailer.author.str()), date(trailer.date.str()) {
    Prepare(*this, "Description Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    AddEdit(*this, grid, 0, 0, "Scenario Author", 101, ToQt(author));
    AddEdit(*this, grid, 1, 0, "Scenario Date", 102, ToQt(date));
    layout->addWidget(new QLabel("Scenario Description", this));
    // The stored lines are joined into one text for editing and divided anew in done().
    auto* text = Named(new QPlainTextEdit(ToQt(JoinDescription(trailer.description)), this), 103);
    layout->addWidget(text);
    AddButtonRow(*this, layout, true, true, true);
}

void CDescDialog::done(int result) {
    // A line break typed into the author or date would end its line in the file.
    if (auto* e = Child<QLineEdit>(this, 101)) author = FlattenLineBreaks(FromQt(e->text()));
    if (auto* e = Child<QLineEdit>(this, 102)) date = FlattenLineBreaks(FromQt(e->text()));
    // Flattening comes first, so the line breaks the user typed do not decide the division into
    // lines; WrapDescription does. The member lines is filled here and should not be read before
    // the dialog has ended.
    if (auto* e = Child<QPlainTextEdit>(this, 103)) lines = WrapDescription(FlattenLineBreaks(FromQt(e->toPlainText())));
    QDialog::done(result);
}

bool RunDescriptionDialog(ScenarioTrailer& trailer, QWidget* parent) {
    CDescDialog dialog(trailer, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    trailer.author = dialog.author.c_str();
    trailer.date = dialog.date.c_str();
    // The list is rebuilt from nothing, so that a shorter text leaves no lines of the longer one
    // behind it.
    trailer.description.Clear();
    for (const std::string& line : dialog.lines) trailer.description.Append(CHeapString(line.c_str()));
    return true;
}

// ---------------------------------------------------------------- Airplanes

CAirplaneDialog::CAirplaneDialog(const CScenario& scenario, QWidget* parent)
    : QDialog(parent), available(AvailableAirplanes(scenario)), selected(scenario.GetAirplanes()) {
    // Row i of the left list stands for available[i], and row i of the right list for node i of
    // selected. The handlers find the data by row number alone, so lists and data must change
    // together.
    Prepare(*this, "Airplane Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Available planes", this));
    availableList_ = Named(new QListWidget(this), 101);
    left->addWidget(availableList_);
    row->addLayout(left);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    auto* add = Named(new QPushButton("Add", this), 103);
    auto* remove = Named(new QPushButton("Remove", this), 104);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    row->addLayout(middle);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Selected planes", this));
    selectedList_ = Named(new QListWidget(this), 102);
    right->addWidget(selectedList_);
    row->addLayout(right);
    for (const CPlatoonType* type : available) availableList_->addItem(ToQt(AirplaneItem(*type)));
    for (const CPlatoonType* type : selected) selectedList_->addItem(ToQt(AirplaneItem(*type)));
    // Selecting the first row lets Add and Remove work without a click. An empty list has current
    // row -1, which both handlers turn away.
    if (availableList_->count()) availableList_->setCurrentRow(0);
    if (selectedList_->count()) selectedList_->setCurrentRow(0);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    AddButtonRow(*this, layout, true, true, false);
}

// The type stays in the available list and no check is made for one already selected, so adding
// the same plane twice gives two entries.
void CAirplaneDialog::OnAdd() {
    const int i = availableList_->currentRow();
    if (i < 0 || i >= static_cast<int>(available.size())) return;
    selected.Append(available[static_cast<std::size_t>(i)]);
    selectedList_->addItem(ToQt(AirplaneItem(*available[static_cast<std::size_t>(i)])));
    // Selects the new entry, which is the last row, so Remove directly after Add takes back what
    // was just added.
    selectedList_->setCurrentRow(selectedList_->count() - 1);
}

void CAirplaneDialog::OnRemove() {
    const int i = selectedList_->currentRow();
    auto* node = i >= 0 ? selected.At(static_cast<std::size_t>(i)) : nullptr;
    if (!node) return;
    selected.Remove(node);
    // takeItem() passes ownership of the item to the caller, so it has to be deleted here. The
    // other lists in these dialogs delete their rows in the same way.
    delete selectedList_->takeItem(i);
    // Selects the row above the removed one, or the new first row. Removing row 2 of 0 to 2
    // selects row 1; removing row 0 selects the entry that moved up into row 0.
    if (selectedList_->count()) selectedList_->setCurrentRow(i > 0 ? i - 1 : 0);
}

// Adding and removing work on the dialog's own list. The scenario receives the whole list in one
// step, and only after OK.
bool RunAirplaneDialog(CScenario& scenario, QWidget* parent) {
    CAirplaneDialog dialog(scenario, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    scenario.SetAirplanes(dialog.selected);
    return true;
}

// ---------------------------------------------------------------- Reinforcements

CNewReinforceDialog::CNewReinforceDialog(int32_t minutes, bool withFullControls, QWidget* parent)
    : QDialog(parent), minutesPerTurn(minutes), full_(withFullControls) {
    // The edits start empty because showEvent() fills them from the members. The caller therefore
    // sets those members, directly or with SetValues(), between construction and running the
    // dialog.
    Prepare(*this, "Reinforcement Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    AddEdit(*this, grid, 0, 0, "Turn", 101, QString());
    AddEdit(*this, grid, 1, 0, "Percent Probability", 102, QString());
    AddEdit(*this, grid, 2, 0, "Entry Hex", 103, QString());
    if (full_) {
        AddEdit(*this, grid, 3, 0, "Scatter", 104, QString());
        auto* box = new QGroupBox("Flags", this);
        auto* boxLayout = new QVBoxLayout(box);
        auto* para = Named(new QCheckBox("Paratroop", box), 105);
        auto* glider = Named(new QCheckBox("Glider", box), 106);
        boxLayout->addWidget(para);
        boxLayout->addWidget(glider);
        grid->addWidget(box, 4, 0, 1, 2);
        // At most one way of arriving by air.
        connect(para, &QCheckBox::toggled, glider, [glider](bool on) { if (on) glider->setChecked(false); });
        // Clearing the other box makes it emit toggled(false), which its own handler ignores, so
        // the two connections cannot keep triggering each other.
        connect(glider, &QCheckBox::toggled, para, [para](bool on) { if (on) para->setChecked(false); });
    }
    AddButtonRow(*this, layout, true, true, true);
}

// Takes over the schedule data but not the units of the group. The controls are untouched until
// the dialog is shown.
void CNewReinforceDialog::SetValues(const ReinforcementGroup& g) {
    time = g.time;
    probability = g.probability;
    entryColumn = g.entryColumn;
    entryRow = g.entryRow;
    scatter = g.scatter;
    flags = g.flags;
}

// The first three edits exist in both forms of the dialog and are used without a check. Ids 104 to
// 106 exist only with the full controls, hence the null tests.
void CNewReinforceDialog::showEvent(QShowEvent* event) {
    Child<QLineEdit>(this, 101)->setText(Id(TimeToTurn(time, minutesPerTurn)));
    Child<QLineEdit>(this, 102)->setText(Id(probability));
    // Column and row share one edit, separated by a space: column 12 and row 7 appear as "12 7".
    // done() reads them back as a pair.
    Child<QLineEdit>(this, 103)->setText(QString("%1 %2").arg(entryColumn).arg(entryRow));
    if (auto* e = Child<QLineEdit>(this, 104)) e->setText(Id(scatter));
    if (auto* b = Child<QCheckBox>(this, 105)) b->setChecked(flags & kGroupParatroopDrop);
    // If the flags held both bits, checking this box last would clear the paratroop box through
    // its handler.
    if (auto* b = Child<QCheckBox>(this, 106)) b->setChecked(flags & kGroupGliderLanding);
    QDialog::showEvent(event);
}

void CNewReinforceDialog::done(int result) {
    // Starts from the turn of the present time, so an edit that does not parse leads back to that
    // turn and not to turn 0.
    int32_t turn = TimeToTurn(time, minutesPerTurn);
    ReadNumber(this, 101, turn);
    time = TurnToTime(turn, minutesPerTurn);
    ReadNumber(this, 102, probability);
    if (auto* e = Child<QLineEdit>(this, 103)) ParseEditPair(FromQt(e->text()), entryColumn, entryRow);
    // Scatter falls back to 0 and not to its earlier value, whether the edit is empty or was never
    // built. Probability and entry hex keep their earlier values.
    scatter = 0;
    ReadNumber(this, 104, scatter);
    // Built anew from the two boxes, so any other bit that was set in flags is dropped.
    flags = (IsChecked(this, 105) ? kGroupParatroopDrop : 0) | (IsChecked(this, 106) ? kGroupGliderLanding : 0);
    QDialog::done(result);
}

// Moves the selected units of a hex off the map and into a new reinforcement group. The scenario
// is not changed until the dialog was accepted and the check passed; a refusal returns false.
bool RunAddReinforcements(CScenario& scenario, ScenarioDialogHost& host, HexPos hex, std::span<const int> rows,
                          QWidget* parent) {
    std::vector<int> positions;
    // List rows count from 0 and scenario positions from 1, so rows 0 and 2 become positions 1 and
    // 3. Rows beyond the first 128 are ignored.
    for (int row : rows.first(std::min<std::size_t>(rows.size(), 128))) positions.push_back(row + 1);
    std::vector<UnitNode*> units = scenario.ResolvePositions(hex.column, hex.row, positions);
    if (units.empty()) {
        host.ReportError("No units have been selected to make reinforcements");
        return false;
    }
    CNewReinforceDialog dialog(MinutesPerTurn(scenario), true, parent);
    // The hex the units stand in is offered as the entry hex; the user may change it.
    dialog.entryColumn = hex.column;
    dialog.entryRow = hex.row;
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    CUnitList copies;
    // The unit records are copied by value while their nodes are still in the hex. The pointers in
    // units must not be used once RemoveSelection() has run.
    for (UnitNode* unit : units) copies.Append(unit->value);
    // The check answers with a text, and an empty one means that the values are acceptable. The
    // condition therefore tests the first character, not the pointer.
    if (const char* error = CheckReinforcement(scenario, dialog.probability, dialog.entryColumn, dialog.entryRow);
        *error) {
        host.ReportError(error);
        return false;
    }
    // Uses the same positions that were resolved above, so the units taken off the map are exactly
    // those that were copied.
    scenario.RemoveSelection(hex.column, hex.row, positions);
    InsertReinforcementGroup(scenario, ReinforcementGroup(copies, dialog.entryColumn, dialog.entryRow, dialog.time,
                                                          dialog.probability, dialog.flags, dialog.scatter));
    host.RedrawCursorHex();
    return true;
}

CScheduleDialog::CScheduleDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent)
    : QDialog(parent), scenario_(scenario), host_(host) {
    Prepare(*this, "Schedule Dialog");
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new QListWidget(this), 101);
    layout->addWidget(list_);
    // Fills the list and hexes in the order of the scenario's reinforcement list. From here on one
    // index serves all three, and any removal has to be made in all three.
    for (const ReinforcementGroup& g : scenario.GetReinforcements()) {
        list_->addItem(ToQt(ScheduleLine(g, MinutesPerTurn(scenario))));
        hexes.Append(IntPair{g.entryColumn, g.entryRow});
    }
    auto* row = new QHBoxLayout;
    connect(AddButton(*this, row, "Modify", "103"), &QPushButton::clicked, this, [this] { OnModify(); });
    connect(AddButton(*this, row, "Delete", "102"), &QPushButton::clicked, this, [this] { OnDelete(); });
    layout->addLayout(row);
    AddButtonRow(*this, layout, true, false, true);
    // Connected after the list is filled, so that filling it cannot scroll the map.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelect(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
}

// Brings the entry hex of the selected group into view. It takes the position from hexes, which
// OnModify() and OnDelete() keep up to date.
void CScheduleDialog::OnSelect() {
    const int i = list_->currentRow();
    if (auto* hex = i >= 0 ? hexes.At(static_cast<std::size_t>(i)) : nullptr)
        host_.ScrollToHex(HexPos{hex->value.first, hex->value.second});
}

// Shows the unit names of a group in a small dialog built on the stack. It changes nothing, so its
// result is ignored, and its controls are destroyed with it on return.
void CScheduleDialog::OnDoubleClick() {
    const int i = list_->currentRow();
    auto* group = i >= 0 ? scenario_.GetReinforcements().At(static_cast<std::size_t>(i)) : nullptr;
    if (!group) return;
    QDialog units(this);
    Prepare(units, "Unit List Dialog");
    auto* layout = new QVBoxLayout(&units);
    auto* list = Named(new QListWidget(&units), 101);
    for (const UnitRecord& u : group->value.units) list->addItem(ToQt(u.GetName()));
    layout->addWidget(list);
    AddButtonRow(units, layout, true, false, false);
    CentreOverParent(units);
    RunModal(units);
}

// Edits the group inside the scenario. Cancel or a failed check returns before the first
// assignment, so the group is either changed as a whole or not at all.
void CScheduleDialog::OnModify() {
    const int i = list_->currentRow();
    auto* node = i >= 0 ? scenario_.GetReinforcements().At(static_cast<std::size_t>(i)) : nullptr;
    if (!node) return;
    // A reference into the scenario's list, so the assignments below take effect at once and need
    // no separate store.
    ReinforcementGroup& group = node->value;
    CNewReinforceDialog dialog(MinutesPerTurn(scenario_), true, this);
    dialog.SetValues(group);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return;
    if (const char* error = CheckReinforcement(scenario_, dialog.probability, dialog.entryColumn, dialog.entryRow);
        *error) {
        platform::ui::ShowMessageBox(error, "Reinforcement Modification Error", platform::ui::MessageButtons::kOk,
                                     platform::ui::MessageIcon::kNone, this);
        return;
    }
    group.time = dialog.time;
    group.entryColumn = dialog.entryColumn;
    group.entryRow = dialog.entryRow;
    group.probability = dialog.probability;
    group.scatter = dialog.scatter;
    group.flags = dialog.flags;
    list_->item(i)->setText(ToQt(ScheduleLine(group, MinutesPerTurn(scenario_))));
    // Without this, selecting the row later would scroll to the former entry hex.
    hexes.At(static_cast<std::size_t>(i))->value = IntPair{group.entryColumn, group.entryRow};
    modified = true;
}

void CScheduleDialog::OnDelete() {
    if (platform::ui::ShowMessageBox("OK to delete selected reinforcement?", "Delete Reinforcement",
                                     platform::ui::MessageButtons::kOkCancel, platform::ui::MessageIcon::kNone,
                                     this) != platform::ui::kAnswerOk)
        return;
    const int i = list_->currentRow();
    auto* node = i >= 0 ? scenario_.GetReinforcements().At(static_cast<std::size_t>(i)) : nullptr;
    if (!node) return;
    // Scenario list and hexes lose the same position, then the row goes too. With three groups and
    // row 1 deleted, the former row 2 becomes 1 in all of them.
    scenario_.GetReinforcements().Remove(node);
    hexes.Remove(hexes.At(static_cast<std::size_t>(i)));
    // Taking out the current row makes the list choose another one and emit currentRowChanged.
    // Blocking the signal keeps the map from scrolling to a group the user did not pick.
    const QSignalBlocker quiet(list_);
    delete list_->takeItem(i);
    deleted = true;
}

// The dialog has already changed the scenario by the time it closes, so the way it was closed does
// not matter and the two flags tell the caller what happened. Only a deletion asks the host to
// repaint and to refill the forces.
bool RunScheduleDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent) {
    CScheduleDialog dialog(scenario, host, parent);
    CentreOverParent(dialog);
    RunModal(dialog);
    if (dialog.deleted) {
        host.RepaintFrame();
        host.RefillForces();
    }
    return dialog.deleted || dialog.modified;
}

// ---------------------------------------------------------------- Releases

CRelAddDialog::CRelAddDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent)
    : QDialog(parent), scenario_(scenario) {
    Prepare(*this, "Add Release Dialog");
    auto* layout = new QVBoxLayout(this);
    tree_ = new COrgTreeCtrl("On-Board Organizations", &scenario.GetOrgTree(), this);
    tree_->setObjectName(Id(101));
    QImage nations;
    // If the image cannot be loaded, the tree is still filled and usable, just without its
    // pictures.
    if (nations.load(QString::fromStdString(platform::ResolveGamePath("Nations.bmp"))))
        tree_->LoadImageList(nations, 18, qRgb(255, 255, 255));
    // The filter must be set before Fill(). It relies on marks that RunAddRelease() has the
    // scenario set before it constructs this dialog.
    tree_->SetMarkedOnly(true);
    tree_->AllocItemIndex();
    tree_->Fill();
    layout->addWidget(tree_);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    AddEdit(*this, grid, 0, 0, "Turn", 102, "0");
    AddEdit(*this, grid, 1, 0, "Percent Probability", 103, "100");
    AddButtonRow(*this, layout, true, true, true);
    // Connected after the tree is filled, so filling it highlights nothing. The host is captured
    // by reference and must outlive the dialog, which holds because the dialog is run modally.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this, &host] { host.HighlightOrganization(tree_->GetSelectedNode(), true); });
}

void CRelAddDialog::done(int result) {
    const int32_t minutes = MinutesPerTurn(scenario_);
    // These match the texts the edits start with, so an edit that does not parse counts as turn 0
    // or as 100 percent.
    int32_t turn = 0, percent = 100;
    ReadNumber(this, 102, turn);
    ReadNumber(this, 103, percent);
    release.Set(TurnToTime(turn, minutes), percent, tree_->GetSelectedNode());
    if (result == QDialog::Accepted && !release.orgNode) {
        // A release without an organization could not be read back from the file.
        platform::ui::ShowMessageBox("Select the organization to release.", "Add Release Dialog",
                                     platform::ui::MessageButtons::kOk, platform::ui::MessageIcon::kWarning, this);
        // Returning without the base call keeps the dialog open, so the user can pick an
        // organization and press OK again. Cancel is not held up by the missing selection.
        return;
    }
    QDialog::done(result);
}

// The marks must be set first, because the dialog fills its tree while it is being constructed.
bool RunAddRelease(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent) {
    scenario.MarkOrgNodesOnMap();
    CRelAddDialog dialog(scenario, host, parent);
    PlaceAtThreeQuarters(dialog);
    const bool ok = RunModal(dialog) == QDialog::Accepted && dialog.release.orgNode;
    if (ok) InsertRelease(scenario, dialog.release);
    // Done after Cancel as well, since merely selecting in the tree has already highlighted an
    // organization on the host.
    host.RepaintFrame();
    host.HighlightOrganization(nullptr, false);
    return ok;
}

CReleaseDialog::CReleaseDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent)
    : QDialog(parent), scenario_(scenario), host_(host) {
    Prepare(*this, "Release Dialog");
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new QListWidget(this), 101);
    layout->addWidget(list_);
    for (const ReleaseRecord& r : scenario.GetReleases())
        list_->addItem(ToQt(ReleaseLine(r, MinutesPerTurn(scenario), scenario.GetMap().turn)));
    auto* row = AddButtonRow(*this, layout, true, true, false);
    connect(AddButton(*this, row, "Delete", "102"), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelect(); });
    // A double click on a release closes the dialog like OK, which leaves the organization
    // highlighted.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// With no row selected the host is given a null organization and false, the same call that clears
// the highlight elsewhere.
void CReleaseDialog::OnSelect() {
    const int i = list_->currentRow();
    auto* node = i >= 0 ? scenario_.GetReleases().At(static_cast<std::size_t>(i)) : nullptr;
    host_.HighlightOrganization(node ? node->value.orgNode : nullptr, node != nullptr);
}

void CReleaseDialog::OnDelete() {
    const int i = list_->currentRow();
    auto* node = i >= 0 ? scenario_.GetReleases().At(static_cast<std::size_t>(i)) : nullptr;
    if (!node) return;
    scenario_.GetReleases().Remove(node);
    {
        // The row is taken out silently, because the list would otherwise report a new current row
        // in the middle of the change. OnSelect() is called by hand once list and releases agree
        // again, and it moves the highlight to the row that is current then.
        const QSignalBlocker quiet(list_);
        delete list_->takeItem(i);
    }
    deleted = true;
    OnSelect();
}

bool RunReleaseDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent) {
    CReleaseDialog dialog(scenario, host, parent);
    PlaceAtThreeQuarters(dialog);
    // OK leaves the highlight of the selected organization standing; any other way of closing
    // removes it.
    if (RunModal(dialog) != QDialog::Accepted) host.HighlightOrganization(nullptr, false);
    // Deletions were made in the scenario directly, so they are reported whichever button ended
    // the dialog.
    return dialog.deleted;
}

// ---------------------------------------------------------------- Status

CStrengthDialog::CStrengthDialog(const CScenario& scenario, QWidget* parent) : QDialog(parent) {
    Prepare(*this, "Strength Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const StrengthLines lines = BuildStrengthLines(scenario);
    const char* titles[4] = {"Allied Strength", "Allied SP Losses", "Axis Strength", "Axis SP Losses"};
    // The pointers refer to the local lines and are used only within this constructor; the list
    // items receive their own text. The order gives each side two neighbouring columns, matching
    // the titles above.
    const std::vector<std::string>* sources[4] = {&lines.strength[0], &lines.losses[0], &lines.strength[1],
                                                  &lines.losses[1]};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(titles[i], this), 0, i);
        auto* list = Named(new QListWidget(this), 101 + i);
        for (const std::string& line : *sources[i]) list->addItem(ToQt(line));
        grid->addWidget(list, 1, i);
    }
    AddButtonRow(*this, layout, true, false, true);
}

void RunStrengthDialog(const CScenario& scenario, QWidget* parent) {
    CStrengthDialog dialog(scenario, parent);
    CentreOverParent(dialog);
    RunModal(dialog);
}

CObjectiveDialog::CObjectiveDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent)
    : QDialog(parent), scenario_(scenario), host_(host) {
    Prepare(*this, "Objectives Dialog");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Objectives (Owner, location, value)", this));
    list_ = Named(new QListWidget(this), 101);
    layout->addWidget(list_);
    AddButtonRow(*this, layout, true, false, true);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelect(); });
    Fill();
}

void CObjectiveDialog::Fill() {
    // Clearing the list can emit a change of the current row while rows and hexes do not match.
    // The signals stay blocked until both have been rebuilt.
    const QSignalBlocker quiet(list_);
    list_->clear();
    hexes.Clear();
    selectedHex = HexPos{};
    const CTurnRecord& map = scenario_.GetMap();
    for (int c = 0; c < map.GetColumns(); ++c)
        for (int r = 0; r < map.GetRows(); ++r) {
            const HexMarks* marks = scenario_.GetHexMarks(c, r);
            // An objective value of 0 means that the hex has no objective. Skipped hexes add
            // neither a row nor a position, so row i still belongs to hexes entry i.
            if (!marks || marks->objectiveValue == 0) continue;
            list_->addItem(ToQt(ObjectiveLine(marks->objectiveNation, c, r, marks->objectiveValue)));
            hexes.Append(IntPair{c, r});
        }
}

void CObjectiveDialog::OnSelect() {
    const int i = list_->currentRow();
    auto* hex = i >= 0 ? hexes.At(static_cast<std::size_t>(i)) : nullptr;
    // Losing the selection resets the member to a default position, so it never keeps the hex of a
    // row that is no longer selected.
    selectedHex = hex ? HexPos{hex->value.first, hex->value.second} : HexPos{};
    if (hex) host_.ScrollToHex(selectedHex);
}

void RunObjectivesDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent) {
    CObjectiveDialog dialog(scenario, host, parent);
    PlaceAtThreeQuarters(dialog);
    RunModal(dialog);
}

CObjDialog::CObjDialog(int column, int row, int owner, int32_t v, QWidget* parent)
    : QDialog(parent), owner(owner), value(v) {
    Prepare(*this, "Objective Dialog");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQt("Hex" + FormatHexLocation(column, row)), this));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel("Owner", this), 0, 0);
    auto* combo = Named(new QComboBox(this), 101);
    for (int nation = 0; nation < kNationCount; ++nation) {
        char sheet[32];
        std::snprintf(sheet, sizeof sheet, "icons2d%02d.bmp", nation);
        // Nations 0 and 1 are offered without a test. The others need their icon file, so nation 7
        // appears if icons2d07.bmp exists.
        if (nation >= 2 && !platform::GameFileExists(sheet)) continue;
        // Skipped nations make the combo index differ from the nation number: without nation 2,
        // nation 3 sits at index 2. The number is therefore stored as item data, and done() reads
        // that.
        combo->addItem(ToQt(GetNationAdjective(nation)), nation);
        // An owner that is not in the list, such as -1 for no owner, leaves the combo on its first
        // entry.
        if (nation == owner) combo->setCurrentIndex(combo->count() - 1);
    }
    grid->addWidget(combo, 0, 1);
    AddEdit(*this, grid, 1, 0, "Value", 102, Id(value));
    AddButtonRow(*this, layout, true, true, true);
}

void CObjDialog::done(int result) {
    if (auto* combo = Child<QComboBox>(this, 101); combo && combo->currentIndex() >= 0)
        owner = combo->currentData().toInt();
    // Reset before reading, so an emptied edit means 0 and removes the objective instead of
    // keeping the former value. The limit of nine is low enough for int32_t, as 999999999 still
    // fits.
    value = 0;
    ReadNumber(this, 102, value, 9);
    // An objective without value has no owner, whatever the combo shows.
    if (value == 0) owner = -1;
    QDialog::done(result);
}

// Returns false both for a hex without marks and after Cancel. Otherwise value and owner are
// stored together, so a value of 0 and the owner -1 arrive as a pair.
bool RunObjectiveHexDialog(CScenario& scenario, HexPos hex, QWidget* parent) {
    HexMarks* marks = scenario.GetHexMarks(hex.column, hex.row);
    if (!marks) return false;
    CObjDialog dialog(hex.column, hex.row, marks->objectiveNation, marks->objectiveValue, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    marks->objectiveValue = dialog.value;
    marks->objectiveNation = dialog.owner;
    return true;
}

CDamageDialog::CDamageDialog(HexDirectionSet s, QWidget* parent) : QDialog(parent), sides(s) {
    Prepare(*this, "Damage Dialog");
    auto* layout = new QVBoxLayout(this);
    const char* names[6] = {"Up", "Up Right", "Down Right", "Down", "Down Left", "Up Left"};
    // Box i has id 101 + i and stands for bit i, clockwise from the top. "Down" is i = 3, so it
    // has id 104 and bit 1 << 3 = 8.
    for (int i = 0; i < 6; ++i) {
        auto* box = Named(new QCheckBox(names[i], this), 101 + i);
        box->setChecked(sides.Contains(1u << i));
        layout->addWidget(box);
    }
    AddButtonRow(*this, layout, true, true, false);
}

void CDamageDialog::done(int result) {
    // Starts from an empty set, so sides that are no longer ticked disappear. Adding to the former
    // set could never remove a side.
    sides = HexDirectionSet();
    for (int i = 0; i < 6; ++i)
        if (IsChecked(this, 101 + i)) sides.Add(1u << i);
    QDialog::done(result);
}

bool RunDamageDialog(CScenario& scenario, HexPos hex, QWidget* parent) {
    const HexMarks* marks = scenario.GetHexMarks(hex.column, hex.row);
    if (!marks) return false;
    CDamageDialog dialog(marks->damagedSides, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    // The marks are only read here; the new set goes through the scenario's own setter.
    scenario.SetDamagedHexSides(hex.column, hex.row, dialog.sides);
    return true;
}

CBridgeDialog::CBridgeDialog(PontoonBridge p, QWidget* parent) : QDialog(parent), pontoon(p) {
    Prepare(*this, "Pontoon Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* box = Named(new QGroupBox("Direction", this), 101);
    auto* boxLayout = new QVBoxLayout(box);
    const char* names[4] = {"None", "Up", "Up Right", "Down Right"};
    // Button 0 stands for no bridge, and buttons 1 to 3 for the three directions. The radio ids
    // run from 102 to 105, which leaves 106 for the strength.
    const int checked = PontoonButtonOf(pontoon.direction);
    for (int i = 0; i < 4; ++i) {
        auto* radio = Named(new QRadioButton(names[i], box), 102 + i);
        radio->setChecked(i == checked);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    AddEdit(*this, grid, 0, 0, "Strength", 106, Id(pontoon.strength));
    AddButtonRow(*this, layout, true, true, true);
}

void CBridgeDialog::done(int result) {
    // The loop starts at 1, so "None" and no checked button at all both leave 0.
    int button = 0;
    for (int i = 1; i < 4; ++i)
        if (IsChecked(this, 102 + i)) button = i;
    pontoon.direction = PontoonDirectionOf(button);
    ReadNumber(this, 106, pontoon.strength, 9);
    // Without a direction there is no bridge, so the strength is forced to 0 whatever was typed.
    // The direction must have been set before this test.
    if (!pontoon.direction.IsValid()) pontoon.strength = 0;
    QDialog::done(result);
}

bool RunPontoonDialog(CScenario& scenario, HexPos hex, QWidget* parent) {
    HexMarks* marks = scenario.GetHexMarks(hex.column, hex.row);
    if (!marks) return false;
    CBridgeDialog dialog(marks->pontoon, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    marks->pontoon = dialog.pontoon;
    return true;
}

// ---------------------------------------------------------------- Off-board artillery

CAddOBADialog::CAddOBADialog(const CScenario& scenario, ScenarioDialogHost& host, QWidget* parent)
    : QDialog(parent), scenario_(scenario), host_(host) {
    Prepare(*this, "Add Off-Board Artillery Dialog");
    auto* layout = new QVBoxLayout(this);
    area_ = Named(new QWidget(this), 101);
    area_->setFixedSize(360, 300);
    // The map area is a plain widget without a class of its own. This filter gives the dialog its
    // paint and mouse events, which eventFilter() handles.
    area_->installEventFilter(this);
    layout->addWidget(area_);
    auto* box = new QGroupBox("Hex Coordinates", this);
    auto* grid = new QGridLayout(box);
    // The edits start at -1 and -1, a position outside the map.
    AddEdit(*this, grid, 0, 0, "Column", 102, "-1");
    AddEdit(*this, grid, 0, 2, "Row", 103, "-1");
    layout->addWidget(box);
    AddButtonRow(*this, layout, true, true, true);
}

// Computed afresh for every use, so that painting and clicking work with the same layout of the
// area.
OffBoardPicture CAddOBADialog::Picture() const {
    const CTurnRecord& map = scenario_.GetMap();
    return ComputeOffBoardPicture(area_->width(), area_->height(), map.GetColumns(), map.GetRows());
}

void CAddOBADialog::PaintArea() {
    QPainter painter(area_);
    const OffBoardPicture picture = Picture();
    const CTurnRecord& map = scenario_.GetMap();
    if (!picture.IsEmpty()) {
        QImage image(picture.width, picture.height, QImage::Format_RGB32);
        // A new QImage has undefined contents, so it is filled before the host draws into it.
        image.fill(Qt::black);
        host_.DrawMapPicture(image);
        painter.drawImage(picture.x0, picture.y0, image);
    }
    // The squares come after the map picture so that they lie on top of it. Each is 6 by 6 pixels,
    // blue for Axis and red otherwise.
    for (const OffBoardArtilleryEntry& e : scenario_.GetOffBoardArtillery()) {
        int x = 0, y = 0;
        OffBoardSquareAt(picture, area_->width(), area_->height(), e.column, e.row, map.GetColumns(), map.GetRows(),
                         x, y);
        const bool axis = GetRefSide(e.unit.type) == kSideAxis;
        painter.fillRect(x, y, 6, 6, axis ? QColor(102, 153, 255) : QColor(255, 0, 0));
    }
}

bool CAddOBADialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Paint) {
        // Qt allows a QPainter on a widget only while its paint event is being handled, so
        // PaintArea() must not be called from elsewhere. Returning true keeps the widget from
        // handling the event itself.
        PaintArea();
        return true;
    }
    if (watched == area_ && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // OnClick() expects dialog coordinates and converts them back to the area, hence the
        // mapping here. Presses of other buttons are swallowed without effect.
        if (mouse->button() == Qt::LeftButton) OnClick(area_->mapTo(this, mouse->position().toPoint()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CAddOBADialog::OnClick(QPoint point) {
    const QPoint inArea = area_->mapFrom(this, point);
    const CTurnRecord& map = scenario_.GetMap();
    const OffBoardPicture picture = Picture();
    if (picture.IsEmpty()) return;
    // The host's rotation is applied before the test against the map, so the edits receive the
    // rotated position.
    const HexPos hex = host_.RotateHex(PictureHexAt(picture, inArea.x(), inArea.y(), map.GetColumns(), map.GetRows()));
    // A click on the map itself is refused with a beep, and the edits keep their contents.
    if (map.IsInside(hex.column, hex.row)) {
        platform::ui::Beep();
        return;
    }
    // A click only fills the edits. done() reads them, so clicked and typed positions take the
    // same path.
    Child<QLineEdit>(this, 102)->setText(Id(hex.column));
    Child<QLineEdit>(this, 103)->setText(Id(hex.row));
}

void CAddOBADialog::done(int result) {
    ReadNumber(this, 102, column);
    ReadNumber(this, 103, row);
    QDialog::done(result);
}

bool RunAddOffBoardDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent, HexPos& chosen) {
    CAddOBADialog dialog(scenario, host, parent);
    CentreOverParent(dialog);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    // Typed positions did not pass the test in OnClick(), so the result is tested here once more.
    // chosen is written only on success.
    if (scenario.GetMap().IsInside(dialog.column, dialog.row)) {
        platform::ui::ShowMessageBox("Selected location is not off-board", "Off-Board Placement Error",
                                     platform::ui::MessageButtons::kOk, platform::ui::MessageIcon::kWarning, parent);
        return false;
    }
    chosen = HexPos{dialog.column, dialog.row};
    return true;
}

// Appends an off-board entry for an organization whose type is in the catalogue and has the
// indirect fire flag; otherwise it returns false and adds nothing. The hex is taken as given, so
// the caller must have made sure that it lies off the map.
bool AddOffBoardArtillery(CScenario& scenario, COrgNode* node, HexPos hex) {
    if (!node) return false;
    const CPlatoonType* type = scenario.GetCatalogue().FindTypeById(node->reference);
    if (!type || (type->thirdFlags & kThirdIndirectFire) == 0) return false;
    OffBoardArtilleryEntry entry;
    entry.unit = UnitRecord(type, node);
    entry.column = hex.column;
    entry.row = hex.row;
    scenario.GetOffBoardArtillery().Append(entry);
    return true;
}

CDelOBADialog::CDelOBADialog(CScenario& scenario, QWidget* parent) : QDialog(parent), scenario_(scenario) {
    Prepare(*this, "Delete Off-Board Artillery Dialog");
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new COBAListBox(&scenario, this), 102);
    // Rows follow the order of the scenario's list, which is what lets OnDelete() find the entry
    // by row number.
    for (const OffBoardArtilleryEntry& e : scenario.GetOffBoardArtillery()) list_->addItem(ToQt(OffBoardLine(e)));
    if (list_->count()) list_->setCurrentRow(0);
    layout->addWidget(list_);
    auto* row = AddButtonRow(*this, layout, true, false, true);
    connect(AddButton(*this, row, "Delete", "101"), &QPushButton::clicked, this, [this] { OnDelete(); });
}

void CDelOBADialog::OnDelete() {
    if (platform::ui::ShowMessageBox("OK to delete selected OBA unit?", "Delete Off-Board Artillery",
                                     platform::ui::MessageButtons::kOkCancel, platform::ui::MessageIcon::kNone,
                                     this) != platform::ui::kAnswerOk)
        return;
    const int i = list_->currentRow();
    auto* node = i >= 0 ? scenario_.GetOffBoardArtillery().At(static_cast<std::size_t>(i)) : nullptr;
    if (!node) return;
    // The entry and its row are removed together, so the remaining row numbers still match the
    // list.
    scenario_.GetOffBoardArtillery().Remove(node);
    delete list_->takeItem(i);
    deleted = true;
}

bool RunDeleteOffBoardDialog(CScenario& scenario, QWidget* parent) {
    CDelOBADialog dialog(scenario, parent);
    CentreOverParent(dialog);
    RunModal(dialog);
    // Closing the dialog does not undo a deletion, so the flag alone tells the caller whether the
    // scenario changed.
    return dialog.deleted;
}

}  // namespace scenedit
