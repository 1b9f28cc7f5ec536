#pragma once
// The organization editor's four modal dialogs. Each keeps its template's
// control ids as object names ("101" ...); its result is read back when it
// closes, whatever button closed it. Every dialog runs through one runner,
// which tests replace to answer it.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class COrgTemplate;
struct TemplateSlot;

// Runs a dialog modally and gives its end code (QDialog::Accepted = OK).
using OrgDialogRunner = std::function<int(QDialog& dialog)>;
void SetOrgDialogRunner(OrgDialogRunner runner);  // empty restores exec()
int RunOrgDialog(QDialog& dialog);

// Radio buttons 101.. labelled "1".. with one selected at start.
class CRadioValueDialog : public QDialog {
public:
    // The number of the selected radio, 0 when none is selected.
    int Value() const { return value_; }
    void Select(int value);
    void done(int result) override;

protected:
    CRadioValueDialog(QWidget* parent, const char* templateName, const char* caption, const char* prompt, int count);

private:
    QButtonGroup* group_;
    int value_ = 0;
};

// "Morale Dialog": values 1 to 10.
class CMoraleDialog : public CRadioValueDialog {
public:
    CMoraleDialog(QWidget* parent, int value);
};

// "Command Dialog": values 1 to 5; 0 selects the first.
class CCommandDialog : public CRadioValueDialog {
public:
    CCommandDialog(QWidget* parent, int value);
};

// "Description Dialog": "Enter description for: " and the subject; the text
// typed, at most 79 characters.
class COrgDescDialog : public QDialog {
public:
    COrgDescDialog(QWidget* parent, const std::string& subject);
    const std::string& Text() const { return text_; }

public:
    void done(int result) override;

private:
    QLineEdit* edit_;
    std::string text_;
};

// "Choice Dialog": "In: " the template, "Select: " the slot, one line per
// choice; the first line selected when the probabilities add up to 100 or
// more. A double click is OK.
class CChoiceDialog : public QDialog {
public:
    CChoiceDialog(QWidget* parent, const COrgTemplate& owner, const TemplateSlot& slot);
    int Index() const { return index_; }  // -1 for none
    QListWidget* List() const { return list_; }

public:
    void done(int result) override;

private:
    QListWidget* list_;
    int index_ = -1;
};
