/*
 * Builds the small question boxes of the editor, for a rating, a description or a choice, and
 * hands them to a replaceable runner. A caller constructs a dialog, passes it to RunOrgDialog and
 * then asks the dialog for its result. The results are copied from the controls in the done
 * overrides, which Qt reaches through accept as well as reject, so a cancelled dialog also holds a
 * value and the caller has to look at the end code where that matters.
 */
#include "orgedit/org_dialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "orgedit/available_units.h"
#include "orgedit/org_builder.h"
#include "orgedit/org_document.h"
#include "platform/core/codepage.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/wait_dialog.h"

namespace {

OrgDialogRunner& Runner() {
    // A local static is built on first use, so a runner can be set before anything else here has
    // run.
    static OrgDialogRunner runner;
    return runner;
}

QString Utf(const std::string& bytes) { return QString::fromStdString(platform::Cp1252ToUtf8(bytes)); }

// OK, and Help (id 9) when asked, which opens the help on the caption.
QDialogButtonBox* AddButtons(QDialog* dialog, bool cancel, bool help) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("1");
    ok->setDefault(true);
    if (cancel) box->addButton(QDialogButtonBox::Cancel)->setObjectName("2");
    if (help) {
        QPushButton* h = box->addButton(QDialogButtonBox::Help);
        h->setObjectName("9");
        QObject::connect(h, &QPushButton::clicked, dialog, [dialog] { platform::ui::ShowDialogHelp(dialog); });
    }
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

}  // namespace

void SetOrgDialogRunner(OrgDialogRunner runner) { Runner() = std::move(runner); }

int RunOrgDialog(QDialog& dialog) {
    // A replacement runner has to end the dialog through accept, reject or done; returning
    // Accepted alone would leave the stored result at its initial value.
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

CRadioValueDialog::CRadioValueDialog(QWidget* parent, const char* templateName, const char* caption,
                                     const char* prompt, int count)
    : QDialog(parent), group_(new QButtonGroup(this)) {
    setObjectName(templateName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    auto* grid = new QGridLayout;
    for (int v = 1; v <= count; ++v) {
        auto* radio = new QRadioButton(QString::number(v), this);
        radio->setObjectName(QString::number(100 + v));
        // The value itself is the button id, so checkedId gives it back without a lookup.
        group_->addButton(radio, v);
        // Columns of five filled downwards: 7 goes to row 1, column 1, counted from zero.
        grid->addWidget(radio, (v - 1) % 5, (v - 1) / 5);
    }
    layout->addLayout(grid);
    layout->addWidget(AddButtons(this, true, false));
}

void CRadioValueDialog::Select(int value) {
    if (QAbstractButton* b = group_->button(value)) b->setChecked(true);
}

void CRadioValueDialog::done(int result) {
    // checkedId is -1 while no radio is checked, which becomes 0 here.
    value_ = group_->checkedId() > 0 ? group_->checkedId() : 0;
    QDialog::done(result);
}

CMoraleDialog::CMoraleDialog(QWidget* parent, int value)
    : CRadioValueDialog(parent, "MoraleDialog", "Morale Dialog", "Select new morale value", 10) {
    Select(value < 1 ? 1 : value > 10 ? 10 : value);
}

CCommandDialog::CCommandDialog(QWidget* parent, int value)
    : CRadioValueDialog(parent, "CommandDialog", "Command Dialog", "Select new command value", 5) {
    // A rating of 0 has no radio, so 1 is selected and a plain OK returns 1.
    Select(value < 1 ? 1 : value > 5 ? 5 : value);
}

COrgDescDialog::COrgDescDialog(QWidget* parent, const std::string& subject)
    : QDialog(parent), edit_(new QLineEdit(this)) {
    setObjectName("DescDialog");
    setWindowTitle("Description Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Utf("Enter description for: " + subject), this);
    label->setObjectName("101");
    edit_->setObjectName("102");
    edit_->setMaxLength(static_cast<int>(kMaxDescriptionLength));
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(AddButtons(this, false, true));
    adjustSize();
    platform::ui::CenterDialog(this);
}

void COrgDescDialog::done(int result) {
    text_ = platform::Utf8ToCp1252(edit_->text().toStdString());
    // The edit field counts UTF-16 units while the limit here counts code page bytes, so the
    // converted text is cut once more.
    if (text_.size() > kMaxDescriptionLength) text_.resize(kMaxDescriptionLength);
    QDialog::done(result);
}

CChoiceDialog::CChoiceDialog(QWidget* parent, const COrgTemplate& owner, const TemplateSlot& slot)
    : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName("ChoiceDialog");
    setWindowTitle("Choice Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* in = new QLabel(Utf("In: " + owner.name.str()), this);
    in->setObjectName("101");
    auto* select = new QLabel(Utf("Select: " + slot.name.str()), this);
    select->setObjectName("102");
    list_->setObjectName("103");
    int64_t sum = 0;
    // Unavailable and empty choices stay in the list, because the row number is handed back as the
    // index into slot.choices.
    for (const SlotChoice& choice : slot.choices) {
        list_->addItem(Utf(FormatChoiceLine(choice.probability, choice.entry)));
        sum += choice.probability;
    }
    // Probabilities of 60 and 40 select the first row; 60 and 30 stay below 100, so nothing is
    // selected and closing at once gives -1.
    if (sum >= 100 && list_->count() > 0) list_->setCurrentRow(0);
    else list_->setCurrentRow(-1);
    if (sum < 100) list_->clearSelection();
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(in);
    layout->addWidget(select);
    layout->addWidget(list_);
    layout->addWidget(AddButtons(this, false, true));
    adjustSize();
    platform::ui::CenterDialog(this);
}

void CChoiceDialog::done(int result) {
    const auto selected = list_->selectedItems();
    // The selection decides, not the current row, since a row can be current without being
    // selected.
    index_ = selected.isEmpty() ? -1 : list_->row(selected.front());
    QDialog::done(result);
}
