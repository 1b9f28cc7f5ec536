/*
 * Keeps at most one wait dialog, reached through g_waitDialog. Closing deletes it directly, and
 * the QPointer turns null if the dialog has already gone by itself or with its parent.
 */
#include "frontend/shell/wait_dialogs.h"

#include "frontend/shell/front_end.h"

namespace frontend {

QPointer<platform::ui::WaitDialog> g_waitDialog;

const char* WaitDialogText(int templateId) {
    switch (templateId) {
        case WAIT_DIALOG_GENERATING: return "Generating Organization Information, Please Wait.....";
        case WAIT_DIALOG_LOADING: return "Loading Main Program, Please Wait.....";
        default: return nullptr;
    }
}

platform::ui::WaitDialog* ShowWaitDialog(int templateId, QWidget* parent) {
    // Done before the id is looked up, so an unknown id also closes the open dialog.
    CloseWaitDialog();
    const char* text = WaitDialogText(templateId);
    if (!text) return nullptr;
    auto* dialog = new platform::ui::WaitDialog(parent ? parent : g_mainWindow, "", text);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    g_waitDialog = dialog;
    dialog->ShowNow();
    return dialog;
}

void CloseWaitDialog() {
    if (g_waitDialog) delete g_waitDialog.data();
    g_waitDialog = nullptr;
}

}  // namespace frontend
