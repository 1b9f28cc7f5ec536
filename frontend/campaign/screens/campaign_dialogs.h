#pragma once
// The dialogs of the campaigns: the commander (template 138), the
// organization picker (139), the replacements (140) and the save dialog of
// a linked campaign's ".ccl". Each dialog's steps are methods that tests
// call directly; InstallCampaignDialogs makes the campaign steps run them.
#include <QDialog>
#include <optional>
#include <string>

#include "frontend/campaign/flow/campaign_flow.h"
#include "frontend/shell/back_buffer.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace frontend {

class CommanderDialog : public QDialog {
public:
    CommanderDialog(int nation, QWidget* parent = nullptr);
    ~CommanderDialog() override;
    // Scroll codes: 1 steps the portrait up (past 23 to 0), 0 down (below 0 to 23).
    void OnPortraitScroll(int code);
    int portrait() const { return portrait_; }
    void SetName(const std::string& name);
    void ChooseOrganizationType(int type);
    void ChooseAiLevel(int level);
    // OK: a usable name closes the dialog; otherwise a message and it stays.
    bool OnOk();
    CommanderChoice choice() const;
    bool tankAllowed() const;
    // The portrait as shown (the dialog's own back buffer).
    const BackBuffer& portraitBuffer() const { return buffer_; }

private:
    void ShowPortrait();

    int nation_;
    int portrait_ = 0;
    int organizationType_ = 2;
    int aiLevel_ = 1;
    BackBuffer buffer_;
    QLineEdit* name_;
    QRadioButton *infantry_, *tank_, *easy_, *average_, *hard_, *impossible_;
    QScrollBar* portraitBar_;
    QLabel* picture_;
};

class OrganizationPickerDialog : public QDialog {
public:
    OrganizationPickerDialog(const OrgPickerFilter& filter, QWidget* parent = nullptr);
    // False when there is nothing to offer (the dialog is not shown).
    bool Fill();
    void Select(int row);
    // OK on the selected line; true when the dialog is done (accepted or
    // cancelled at the "no lower level" question).
    bool OnOk();
    int rowCount() const;
    std::string rowText(int row) const;
    std::optional<OrganizationChoice> result() const;

private:
    void ShowChoices();

    OrganizationPicker picker_;
    QListWidget* list_;
    bool accepted_ = false;
};

class ReplacementsDialog : public QDialog {
public:
    ReplacementsDialog(CampaignRoster& roster, int32_t points, QWidget* parent = nullptr);
    bool empty() const { return list_.empty(); }
    void Select(int row);
    // Scroll code 0 (the line-up arrow) buys one strength point.
    void OnScroll(int code);
    ReplacementsList& list() { return list_; }
    std::string strengthText() const;
    std::string moraleText() const;
    std::string pointsText() const;

private:
    void ShowValues();

    ReplacementsList list_;
    QListWidget* lines_;
    QLabel *strength_, *morale_, *points_;
};

// Runs the three dialogs modally and the ".ccl" save dialog through the
// platform's file dialog; also the wait dialog.
void InstallCampaignDialogs();
// The request of the ".ccl" save dialog.
std::optional<std::string> RunLinkedSaveDialog();

}  // namespace frontend
