#pragma once
// Every modal dialog of the scenario editor runs through one runner, which
// tests replace to fill the controls by their object names (the template's
// control ids: "101", OK "1", Cancel "2", Help "9") and close the dialog.
#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace scenedit {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally; the result is QDialog::Accepted or Rejected.
    virtual int Run(QDialog& dialog) = 0;
};

int RunModal(QDialog& dialog);
// Installs the process-wide runner (not owned); null restores exec().
void SetDialogRunner(DialogRunner* runner);

// Centres the dialog over its parent window, or places its centre at three
// quarters of the parent's width and height.
void CentreOverParent(QDialog& dialog);
void PlaceAtThreeQuarters(QDialog& dialog);

// Tests: each run takes the next step, which works the dialog's controls and
// closes it (the default step rejects). The captions seen are kept.
class ScriptedDialogs : public DialogRunner {
public:
    using Step = std::function<void(QDialog&)>;
    int Run(QDialog& dialog) override;

    std::deque<Step> steps;
    std::vector<std::string> captions;
};

class ScopedDialogRunner {
public:
    explicit ScopedDialogRunner(DialogRunner& runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

private:
    DialogRunner* previous_;
};

}  // namespace scenedit
