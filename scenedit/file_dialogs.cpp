/*
 * Turns the stored settings into one platform request, runs it and keeps the chosen name. Opening
 * and saving differ only in the save flag given to the constructor.
 */
#include "scenedit/file_dialogs.h"

#include "platform/core/game_files.h"
#include "platform/ui/file_dialog.h"

CFileDialogBase::CFileDialogBase(bool save, std::string_view defaultExt, std::string_view fileName, uint32_t flags,
                                 std::string_view filter, QWidget* owner)
    : save_(save), defaultExt_(defaultExt), fileName_(fileName), filter_(filter), flags_(flags), owner_(owner) {}

bool CFileDialogBase::DoModal() {
    platform::ui::FileDialogRequest request;
    request.kind = save_ ? platform::ui::FileDialogKind::kSave : platform::ui::FileDialogKind::kOpen;
    request.filter = filter_;
    request.defaultExtension = defaultExt_;
    request.initialFileName = fileName_;
    // Flags are tested bit by bit: 0x1002 sets both this and the overwrite prompt.
    request.mustExist = (flags_ & kFileMustExist) != 0;
    request.overwritePrompt = (flags_ & kFileOverwritePrompt) != 0;
    request.owner = owner_;
    std::optional<std::string> chosen = platform::ui::RunFileDialog(request);
    // On cancel chosen_ keeps its former value, which is empty before a first success.
    if (!chosen) return false;
    chosen_ = *chosen;
    return true;
}

std::string CFileDialogBase::GetFileName() const { return platform::BaseName(chosen_); }
