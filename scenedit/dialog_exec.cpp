/*
 * Runs dialogs through one process-wide pointer: with no runner installed a dialog enters its own
 * exec() loop, otherwise the runner decides how it is worked. Scoped installs nest, each putting
 * back the runner it found. The placing helpers move a dialog relative to its parent's window and
 * have to be called before it runs.
 */
#include "scenedit/dialog_exec.h"

#include <QGuiApplication>
#include <QScreen>

namespace scenedit {
namespace {

DialogRunner* g_runner = nullptr;

void PlaceCentreAt(QDialog& dialog, double fx, double fy) {
    QWidget* parent = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    // The size is settled first because the position subtracts half of it. With a parent frame at
    // 100, 800 wide, and a dialog 200 wide, fx 0.75 gives x = 100 + 600 - 100 = 600. Without a
    // parent the dialog is sized but not moved.
    dialog.adjustSize();
    if (!parent) return;
    const QRect frame = parent->frameGeometry();
    const int x = frame.left() + static_cast<int>(frame.width() * fx) - dialog.width() / 2;
    const int y = frame.top() + static_cast<int>(frame.height() * fy) - dialog.height() / 2;
    dialog.move(x, y);
}

}  // namespace

int RunModal(QDialog& dialog) {
    if (g_runner) return g_runner->Run(dialog);
    return dialog.exec();
}

void SetDialogRunner(DialogRunner* runner) { g_runner = runner; }

void CentreOverParent(QDialog& dialog) { PlaceCentreAt(dialog, 0.5, 0.5); }
void PlaceAtThreeQuarters(QDialog& dialog) { PlaceCentreAt(dialog, 0.75, 0.75); }

int ScriptedDialogs::Run(QDialog& dialog) {
    captions.push_back(dialog.windowTitle().toStdString());
    Step step;
    if (!steps.empty()) {
        step = std::move(steps.front());
        steps.pop_front();
    }
    dialog.show();
    if (step) step(dialog);
    // Rejects a dialog that the step left open, or that had no step, so a run ends without an
    // event loop and with a result set.
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

// Scopes must end in the reverse order of their creation, or an older runner pointer comes back
// into use.
ScopedDialogRunner::ScopedDialogRunner(DialogRunner& runner) : previous_(g_runner) { g_runner = &runner; }
ScopedDialogRunner::~ScopedDialogRunner() { g_runner = previous_; }

}  // namespace scenedit
