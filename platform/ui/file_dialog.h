#pragma once
// Open and save file dialogs. Every dialog goes through one presenter, which
// tests replace to see the request and give the answer. A dialog never moves
// the current folder (the game folder): it gives the chosen file back as a
// name the game-file functions take, relative to the current folder when the
// file lies in it or below it, else absolute.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::ui {

enum class FileDialogKind { kOpen, kSave };

struct FileFilterEntry {
    std::string description;  // "Scenario Files (*.scn)"
    std::vector<std::string> patterns;  // {"*.scn"}; several are separated by ';' in the text
};

// Splits a filter of the form "desc|pat|desc|pat|" into its pairs. A trailing
// description without a pattern is dropped; so is an empty pair.
std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter);

// The name with the default extension added when its last component has no
// extension of its own ("x" -> "x.scn", "x.org" stays, "a.b\x" -> "a.b\x.scn").
std::string WithDefaultExtension(std::string_view name, std::string_view defaultExtension);

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::kOpen;
    std::string filter;            // "desc|pat|" pairs, Windows-1252
    std::string defaultExtension;  // without the dot; "" for none
    std::string initialFileName;   // proposed name
    std::string initialFolder = ".";  // opened here; "." is the current folder
    bool mustExist = false;        // open: only an existing file is accepted
    bool overwritePrompt = false;  // save: asks before replacing a file
    QWidget* owner = nullptr;      // centred over it
};

class FileDialogPresenter {
public:
    virtual ~FileDialogPresenter() = default;
    // The chosen file (Windows-1252 game name), or nothing on Cancel.
    virtual std::optional<std::string> Present(const FileDialogRequest& request) = 0;
};

// Runs the dialog through the current presenter. The default extension is
// added to the answer when it has none.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request);

// Installs the process-wide presenter (not owned); null restores the Qt one.
void SetFileDialogPresenter(FileDialogPresenter* presenter);

// The name the dialogs give back for a path chosen on disk (UTF-8): relative
// to the current folder when it lies in it, else absolute; Windows-1252.
std::string GameNameForChosenPath(const std::string& utf8Path);

// For tests: keeps every request and answers from a queue; with the queue
// empty it answers Cancel.
class ScriptedFileDialogs : public FileDialogPresenter {
public:
    std::optional<std::string> Present(const FileDialogRequest& request) override;

    std::vector<FileDialogRequest> shown;
    std::deque<std::optional<std::string>> answers;
};

class ScopedFileDialogPresenter {
public:
    explicit ScopedFileDialogPresenter(FileDialogPresenter& presenter);
    ~ScopedFileDialogPresenter();
    ScopedFileDialogPresenter(const ScopedFileDialogPresenter&) = delete;
    ScopedFileDialogPresenter& operator=(const ScopedFileDialogPresenter&) = delete;

private:
    FileDialogPresenter* previous_;
};

}  // namespace platform::ui
