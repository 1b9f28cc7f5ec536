/*
 * Puts the campaign's questions to the player in Qt dialogs: who commands, which formation, and
 * where replacement points go, with a file dialog for the linked save. InstallCampaignDialogs
 * stores them as hooks, so campaign code can call them without knowing Qt. The organization and
 * replacement dialogs leave the rules to a picker and a list object and refresh their widgets from
 * these after a change. The commander dialog keeps its own state and draws the portrait into a
 * private back buffer.
 */
#include "frontend/campaign/screens/campaign_dialogs.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "frontend/campaign/screens/campaign_art.h"
#include "frontend/common/random_numbers.h"
#include "frontend/shell/front_end.h"
#include "frontend/shell/screen_image.h"
#include "frontend/shell/wait_dialogs.h"
#include "platform/core/codepage.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace frontend {

namespace {

// Game strings are Windows-1252 bytes while QString::fromStdString expects UTF-8, so a name with
// an umlaut would be garbled without the conversion. Bytes is the way back.
QString Text(const std::string& bytes) { return QString::fromStdString(platform::Cp1252ToUtf8(bytes)); }
std::string Bytes(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

void Centre(QDialog* dialog) {
    if (QWidget* owner = dialog->parentWidget()) {
        // The size has to be settled first, since the move is worked out from the dialog's rect. A
        // dialog without a parent is not moved.
        dialog->adjustSize();
        dialog->move(owner->geometry().center() - dialog->rect().center());
    }
}

}  // namespace

CommanderDialog::CommanderDialog(int nation, QWidget* parent) : QDialog(parent), nation_(nation) {
    setObjectName("138");
    setWindowTitle("Commander");
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setFixedSize(kPortraitWidth, kPortraitHeight);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    portraitBar_ = new QScrollBar(Qt::Horizontal, this);
    portraitBar_->setObjectName("1001");
    // Three positions with the thumb held on the middle one make the bar a pair of arrows, with
    // room to step either way.
    portraitBar_->setRange(0, 2);
    portraitBar_->setValue(1);
    layout->addWidget(portraitBar_);
    // Qt emits actionTriggered after moving the slider position but before the value follows, so
    // setting the position back to 1 undoes the step. Page steps and dragging change no portrait.
    connect(portraitBar_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepAdd) OnPortraitScroll(1);
        if (action == QAbstractSlider::SliderSingleStepSub) OnPortraitScroll(0);
        portraitBar_->setSliderPosition(1);
    });
    name_ = new QLineEdit(this);
    name_->setObjectName("1002");
    name_->setMaxLength(static_cast<int>(kCommanderNameLength));
    layout->addWidget(name_);
    auto* types = new QHBoxLayout;
    infantry_ = new QRadioButton("Infantry", this);
    infantry_->setObjectName("1003");
    tank_ = new QRadioButton("Tank", this);
    tank_->setObjectName("1004");
    types->addWidget(infantry_);
    types->addWidget(tank_);
    layout->addLayout(types);
    auto* levels = new QHBoxLayout;
    easy_ = new QRadioButton("Easy", this);
    easy_->setObjectName("1005");
    average_ = new QRadioButton("Average", this);
    average_->setObjectName("1006");
    impossible_ = new QRadioButton("Impossible", this);
    impossible_->setObjectName("1007");
    hard_ = new QRadioButton("Hard", this);
    hard_->setObjectName("1008");
    for (QRadioButton* b : {easy_, average_, hard_, impossible_}) levels->addWidget(b);
    layout->addLayout(levels);
    // Two groups of radio buttons: the types are set by hand, the levels exclude each other.
    infantry_->setAutoExclusive(false);
    // Qt treats auto-exclusive radio buttons under one parent as a single group, so with the flag
    // on, choosing a type would clear the level. With it off, a click on the checked type unchecks
    // it, and ChooseOrganizationType sets both marks again.
    tank_->setAutoExclusive(false);
    connect(infantry_, &QRadioButton::clicked, this, [this] { ChooseOrganizationType(ORG_TYPE_INFANTRY); });
    connect(tank_, &QRadioButton::clicked, this, [this] { ChooseOrganizationType(ORG_TYPE_TANK); });
    connect(easy_, &QRadioButton::clicked, this, [this] { ChooseAiLevel(0); });
    connect(average_, &QRadioButton::clicked, this, [this] { ChooseAiLevel(1); });
    connect(hard_, &QRadioButton::clicked, this, [this] { ChooseAiLevel(2); });
    connect(impossible_, &QRadioButton::clicked, this, [this] { ChooseAiLevel(3); });
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });

    // The portrait is drawn into the dialog's own buffer while it is open.
    CreateBackBuffer(buffer_, kPortraitWidth, kPortraitHeight);
    // The global points at a member of this dialog, so the destructor has to take it back. The
    // buffer must also exist before ShowPortrait below draws into it.
    g_dialogBackBuffer = &buffer_;
    SeedRandom();
    ChooseOrganizationType(ORG_TYPE_INFANTRY);
    ChooseAiLevel(AI_LEVEL_AVERAGE);
    tank_->setEnabled(tankAllowed());
    name_->setText(Text(RandomLeaderName(nation)));
    name_->setFocus();
    ShowPortrait();
    Centre(this);
}

CommanderDialog::~CommanderDialog() {
    // Both pointers are compared first, so that another dialog's buffer is left alone; one still
    // aimed at buffer_ would dangle once the dialog is gone.
    if (g_dialogBackBuffer == &buffer_) g_dialogBackBuffer = nullptr;
    if (DrawTarget() == &buffer_) SelectDrawTarget(&g_backBuffer);
}

// By the sheets in LeaderSheetName these are the Italian, Hungarian, Finnish and Polish
// commanders; they are held to infantry.
bool CommanderDialog::tankAllowed() const { return nation_ != 2 && nation_ != 4 && nation_ != 5 && nation_ != 7; }

void CommanderDialog::ShowPortrait() {
    BackBuffer* previous = DrawTarget();
    SelectDrawTarget(&buffer_);
    // Wipes the last portrait, which would otherwise stay visible when PortraitCell refuses the
    // new one.
    FillTargetRect(0, 0, kPortraitWidth, kPortraitHeight, 0);
    int16_t sx = 0, sy = 0;
    const Bitmap& sheet = LeaderSheet(nation_);
    if (PortraitCell(sheet, portrait_, sx, sy))
        BlitToBackBuffer(0, 0, &sheet, sx, sy, kPortraitWidth + 1, kPortraitHeight + 1);
    SelectDrawTarget(previous);
    QImage image;
    CopyBackBufferToImage(buffer_, image);
    picture_->setPixmap(QPixmap::fromImage(image));
}

void CommanderDialog::OnPortraitScroll(int code) {
    // Steps wrap at both ends: after kPortraitCount - 1 comes 0, and before 0 comes kPortraitCount
    // - 1.
    if (code == 1) portrait_ = portrait_ >= kPortraitCount - 1 ? 0 : portrait_ + 1;
    else if (code == 0) portrait_ = portrait_ <= 0 ? kPortraitCount - 1 : portrait_ - 1;
    else return;
    ShowPortrait();
}

void CommanderDialog::SetName(const std::string& name) { name_->setText(Text(name)); }

void CommanderDialog::ChooseOrganizationType(int type) {
    // The disabled button stops clicks alone; this check also covers direct calls, so
    // organizationType_ cannot become tank for such a nation.
    if (type == ORG_TYPE_TANK && !tankAllowed()) type = ORG_TYPE_INFANTRY;
    organizationType_ = type;
    infantry_->setChecked(type == ORG_TYPE_INFANTRY);
    tank_->setChecked(type == ORG_TYPE_TANK);
}

void CommanderDialog::ChooseAiLevel(int level) {
    aiLevel_ = level;
    // Qt refuses to uncheck the checked button of an exclusive group, so a false call may do
    // nothing; it is the one true call that moves the mark.
    easy_->setChecked(level == 0);
    average_->setChecked(level == 1);
    hard_->setChecked(level == 2);
    impossible_->setChecked(level == 3);
}

bool CommanderDialog::OnOk() {
    // Converted and cut just as in choice(), so the name that is checked is the name that is
    // returned.
    std::string problem = CommanderNameProblem(Bytes(name_->text()).substr(0, kCommanderNameLength));
    if (!problem.empty()) {
        platform::ui::ShowMessageBox(problem, "", platform::ui::MessageButtons::kOk, platform::ui::MessageIcon::kNone,
                                     this);
        return false;
    }
    accept();
    return true;
}

CommanderChoice CommanderDialog::choice() const {
    CommanderChoice c;
    c.portrait = portrait_;
    c.name = Bytes(name_->text()).substr(0, kCommanderNameLength);
    c.organizationType = organizationType_;
    c.aiLevel = aiLevel_;
    return c;
}

// The list starts empty: Fill has to succeed before the dialog is run.
OrganizationPickerDialog::OrganizationPickerDialog(const OrgPickerFilter& filter, QWidget* parent)
    : QDialog(parent), picker_(filter) {
    setObjectName("139");
    setWindowTitle("Select Organization");
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("1006");
    layout->addWidget(list_);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOk(); });
}

bool OrganizationPickerDialog::Fill() {
    if (!picker_.FillTopLevel()) return false;
    ShowChoices();
    Centre(this);
    return true;
}

void OrganizationPickerDialog::ShowChoices() {
    list_->clear();
    for (const OrgChoice& c : picker_.choices()) list_->addItem(Text(c.text));
    // Gives OK a line to work on. An empty list keeps row -1, which Choose answers with
    // kNoLowerLevel.
    list_->setCurrentRow(0);
}

void OrganizationPickerDialog::Select(int row) { list_->setCurrentRow(row); }
int OrganizationPickerDialog::rowCount() const { return list_->count(); }
// The row must be between 0 and rowCount() - 1, since item() gives null for others.
std::string OrganizationPickerDialog::rowText(int row) const { return Bytes(list_->item(row)->text()); }

// True means that the dialog has closed, by choice or by cancelling; false means that it stays
// open with a new list.
bool OrganizationPickerDialog::OnOk() {
    switch (picker_.Choose(list_->currentRow())) {
        case OrganizationPicker::Ok::kChosen:
            accepted_ = true;
            accept();
            return true;
        case OrganizationPicker::Ok::kListed:
            ShowChoices();
            return false;
        case OrganizationPicker::Ok::kNoLowerLevel:
            break;
    }
    int answer = platform::ui::ShowMessageBox(
        "There are no lower level Organizations for this Selection, you must reselect your Organizations.", "",
        platform::ui::MessageButtons::kOkCancel, platform::ui::MessageIcon::kNone, this);
    if (answer == platform::ui::kAnswerCancel) {
        reject();
        return true;
    }
    // OK on the message starts the search again from the top-level formations.
    picker_.FillTopLevel();
    ShowChoices();
    return false;
}

std::optional<OrganizationChoice> OrganizationPickerDialog::result() const {
    // The flag is set for kChosen alone, so cancelling or closing the window gives no result, and
    // the caller need not look at what exec returned.
    if (!accepted_) return std::nullopt;
    return OrganizationChoice{picker_.unitName, picker_.designation, picker_.topDesignation};
}

ReplacementsDialog::ReplacementsDialog(CampaignRoster& roster, int32_t points, QWidget* parent)
    : QDialog(parent), list_(roster, points) {
    setObjectName("140");
    setWindowTitle("Replacements");
    auto* layout = new QVBoxLayout(this);
    lines_ = new QListWidget(this);
    lines_->setObjectName("1008");
    layout->addWidget(lines_);
    strength_ = new QLabel(this);
    strength_->setObjectName("1009");
    morale_ = new QLabel(this);
    morale_->setObjectName("1010");
    points_ = new QLabel(this);
    points_->setObjectName("1011");
    auto* bar = new QScrollBar(Qt::Vertical, this);
    bar->setObjectName("1012");
    bar->setRange(0, 2);
    bar->setValue(1);
    auto* row = new QHBoxLayout;
    row->addWidget(strength_);
    row->addWidget(morale_);
    row->addWidget(bar);
    layout->addLayout(row);
    layout->addWidget(points_);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) {
        // Just the single step up becomes code 0, which buys; the rest become 1, which OnScroll
        // ignores. Points can thus be spent here but not taken back.
        OnScroll(action == QAbstractSlider::SliderSingleStepSub ? 0 : 1);
        bar->setSliderPosition(1);
    });
    // The lines are added and row 0 is set before currentRowChanged is connected, so Select does
    // not run during building; ShowValues fills the labels instead.
    for (int i = 0; i < list_.size(); ++i) lines_->addItem(Text(list_.Line(i)));
    lines_->setCurrentRow(0);
    connect(lines_, &QListWidget::currentRowChanged, this, [this](int r) { Select(r); });
    ShowValues();
    Centre(this);
}

void ReplacementsDialog::Select(int row) {
    list_.Select(row);
    // Setting the row emits currentRowChanged, which calls Select again; the comparison ends that
    // second call without a further one.
    if (lines_->currentRow() != row) lines_->setCurrentRow(row);
    ShowValues();
}

void ReplacementsDialog::OnScroll(int code) {
    // A refused purchase leaves the texts as they are; after a successful one, the selected line
    // and the three labels are rewritten.
    if (code != 0 || !list_.BuyForSelected()) return;
    lines_->item(list_.selected())->setText(Text(list_.Line(list_.selected())));
    ShowValues();
}

void ReplacementsDialog::ShowValues() {
    strength_->setText(Text(list_.StrengthText()));
    morale_->setText(Text(list_.MoraleText()));
    points_->setText(Text(list_.PointsText()));
}

std::string ReplacementsDialog::strengthText() const { return Bytes(strength_->text()); }
std::string ReplacementsDialog::moraleText() const { return Bytes(morale_->text()); }
std::string ReplacementsDialog::pointsText() const { return Bytes(points_->text()); }

std::optional<std::string> RunLinkedSaveDialog() {
    platform::ui::FileDialogRequest request;
    request.kind = platform::ui::FileDialogKind::kSave;
    request.filter = "Linked Campaign Files (*.ccl)|*.ccl|";
    request.defaultExtension = "ccl";
    request.initialFileName = "campaign.ccl";
    request.initialFolder = ".";
    // The player confirms replacing an existing file here; this function returns the chosen name
    // and writes nothing.
    request.overwritePrompt = true;
    request.owner = g_mainWindow;
    return platform::ui::RunFileDialog(request);
}

// The hooks build their dialogs at each call and read g_mainWindow then, so they may be installed
// before the main window exists.
void InstallCampaignDialogs() {
    CampaignDialogs& d = CampaignDialogHooks();
    d.commander = [](int nation) -> std::optional<CommanderChoice> {
        CommanderDialog dialog(nation, g_mainWindow);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.choice();
    };
    d.organization = [](const OrgPickerFilter& filter) -> std::optional<OrganizationChoice> {
        OrganizationPickerDialog dialog(filter, g_mainWindow);
        // With no formation to offer, the dialog is never shown and the caller gets the same empty
        // answer as after a cancel.
        if (!dialog.Fill()) return std::nullopt;
        dialog.exec();
        return dialog.result();
    };
    d.replacements = [](CampaignRoster& roster, int32_t points) {
        ReplacementsDialog dialog(roster, points, g_mainWindow);
        // The dialog is built first because its own empty() decides whether it is shown.
        if (!dialog.empty()) dialog.exec();
    };
    d.linkedSaveFile = RunLinkedSaveDialog;
    d.showWait = [](int id) { ShowWaitDialog(id); };
    d.closeWait = [] { CloseWaitDialog(); };
}

}  // namespace frontend
