#pragma once
// The front end's two modeless "Please Wait" dialogs, shown during long work
// and before the engine is started.
#include <QPointer>

#include "platform/ui/wait_dialog.h"

class QWidget;

namespace frontend {

inline constexpr int WAIT_DIALOG_GENERATING = 141;  // "Generating Organization Information, Please Wait....."
inline constexpr int WAIT_DIALOG_LOADING = 147;     // "Loading Main Program, Please Wait....."

// The text of a template, or null for an unknown id.
const char* WaitDialogText(int templateId);

// The open wait dialog, g_waitDialog, is in shell_state.h.

// Shows the dialog of a template over the parent (none: the main window),
// painted at once. One wait dialog is open at a time: a dialog still open is
// closed first.
platform::ui::WaitDialog* ShowWaitDialog(int templateId, QWidget* parent = nullptr);
void CloseWaitDialog();

}  // namespace frontend
