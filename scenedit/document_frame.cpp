/*
 * Carries one document through New, Open, Save and closing, while the derived frame supplies the
 * content through its virtual operations. New, Open and closing first pass the save prompt, and
 * the document is replaced or ended only when that agrees. The two file methods at the end do the
 * real reading and writing, warn the user about a failure, and set the name and the modified flag
 * by the outcome.
 */
#include "scenedit/document_frame.h"

#include <QCloseEvent>
#include <QTimer>

#include "platform/core/game_files.h"
#include "platform/ui/message_box.h"

namespace {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

void ShowFileError(QWidget* owner, std::string_view text, std::string_view caption) {
    platform::ui::ShowMessageBox(text, caption, MessageButtons::kOk, MessageIcon::kWarning, owner);
}

// True when a file of this name could be created: its folder exists and the
// name is not itself a folder.
bool CanCreateFile(const std::string& name) {
    if (platform::GameDirectoryExists(name)) return false;
    std::size_t sep = name.find_last_of("\\/");
    // A bare name goes to the current folder, which needs no check. A separator in first place, as
    // in "/a.scn", gives an empty folder part, meaning the root, and is accepted as well.
    if (sep == std::string::npos) return true;
    std::string folder = name.substr(0, sep);
    return folder.empty() || platform::GameDirectoryExists(folder);
}

}  // namespace

CDocumentFrame::CDocumentFrame(const char* initialFileName, QWidget* parent)
    : QMainWindow(parent), fileName_(initialFileName ? initialFileName : ""), commands_(this) {}

CDocumentFrame::~CDocumentFrame() = default;

std::string CDocumentFrame::GetFileTitle() const { return platform::BaseName(fileName_); }

std::string CDocumentFrame::GetFileFolder() const {
    std::size_t sep = fileName_.find_last_of("\\/");
    if (sep == std::string::npos) return "";
    // A file directly under the root keeps the separator: "/a.scn" gives "/", while "/maps/a.scn"
    // gives "/maps". An empty result would mean the current folder.
    return sep == 0 ? fileName_.substr(0, 1) : fileName_.substr(0, sep);
}

void CDocumentFrame::SetFileName(std::string_view name) {
    // SaveDocumentFile can hand fileName_ itself back in; the same address means there is nothing
    // to copy.
    if (name.data() == fileName_.data()) return;
    fileName_ = std::string(name);
}

bool CDocumentFrame::ReadDocument(platform::TextReader&) { return true; }
bool CDocumentFrame::WriteDocument(platform::TextWriter&) { return true; }
void CDocumentFrame::GetOpenFileSpec(FileDialogSpec&) {}
void CDocumentFrame::GetSaveFileSpec(FileDialogSpec&) {}

bool CDocumentFrame::QuerySaveChanges() {
    if (!modified_) return true;
    int answer = platform::ui::ShowMessageBox("Do you want to save the current file?", "File Has Changed",
                                              MessageButtons::kYesNoCancel, MessageIcon::kQuestion, this);
    update();
    if (answer == platform::ui::kAnswerCancel) return false;
    if (answer == platform::ui::kAnswerYes) {
        OnFileSave();
        // The flag decides, because a cancelled Save As dialog and a failed write both leave it
        // set, and then the action that asked must not go on.
        return !modified_;
    }
    return true;
}

void CDocumentFrame::OnFileNew() {
    if (!QuerySaveChanges()) return;
    fileName_.clear();
    modified_ = false;
    NewDocument();
}

void CDocumentFrame::OnFileOpen() {
    if (!QuerySaveChanges()) return;
    FileDialogSpec spec;
    GetOpenFileSpec(spec);
    binary_ = spec.binary;
    COpenFileDialog dialog(spec.defaultExt, spec.fileName, spec.flags, spec.filter, this);
    update();
    if (!dialog.DoModal()) return;
    update();
    LoadDocumentFile(dialog.GetPathName());
}

bool CDocumentFrame::OnFileSave() {
    if (fileName_.empty()) return OnFileSaveAs();
    return SaveDocumentFile(fileName_);
}

bool CDocumentFrame::OnFileSaveAs() {
    FileDialogSpec spec;
    GetSaveFileSpec(spec);
    binary_ = spec.binary;
    CSaveFileDialog dialog(spec.defaultExt, spec.fileName, spec.flags, spec.filter, this);
    update();
    if (!dialog.DoModal()) return false;
    update();
    return SaveDocumentFile(dialog.GetPathName());
}

void CDocumentFrame::OnFileExit() {
    // The zero timer lets the calling handler return before the window closes. With the frame as
    // context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this] { close(); });
}

bool CDocumentFrame::LoadDocumentFile(const std::string& name) {
    // Both modes read the same bytes here; text files accept LF and CRLF.
    platform::TextReader in;
    if (!in.Open(name)) {
        ShowFileError(this, "Unable to open file", "File Read Error");
        return false;
    }
    // ReadDocument runs with the new name already in place, so an override can ask for the file's
    // name or folder; a failed read takes the name away again.
    fileName_ = name;
    if (!ReadDocument(in)) {
        fileName_.clear();
        modified_ = true;
        ShowFileError(this, "Error reading file", "File Read Error");
        return false;
    }
    modified_ = false;
    return true;
}

bool CDocumentFrame::SaveDocumentFile(const std::string& name) {
    if (!CanCreateFile(name)) {
        ShowFileError(this, "Unable to open file", "File Write Error");
        return false;
    }
    // The whole text is collected in memory first, so nothing goes to the named file until
    // WriteDocument has succeeded.
    platform::TextWriter out;
    if (!WriteDocument(out)) {
        ShowFileError(this, "Error writing file", "File Write Error");
        return false;
    }
    if (!platform::WriteGameFileSafely(name, out.str())) {
        ShowFileError(this, "Error closing file", "File Write Error");
        return false;
    }
    SetFileName(name);
    modified_ = false;
    return true;
}

void CDocumentFrame::OnClose(QCloseEvent* event) {
    if (QuerySaveChanges()) {
        modified_ = false;  // the changes were given up; a second close must not ask again
        event->accept();
    } else {
        event->ignore();
    }
}

void CDocumentFrame::closeEvent(QCloseEvent* event) { OnClose(event); }
