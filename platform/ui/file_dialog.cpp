/*
 * Asks the user for a file name and returns it in the form the game uses: Windows-1252, and
 * relative when it lies under the current folder. RunFileDialog hands the request to the installed
 * presenter, or to the Qt dialog when none is set, then adds the default extension to the answer.
 * The Qt presenter turns the filter string into Qt name filters and the chosen path into a game
 * name. The presenter pointer is shared by the whole process and not owned.
 */
#include "platform/ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/core/codepage.h"

namespace platform::ui {

namespace {

QString ToQt(std::string_view bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

// Splits at semicolons and trims spaces: "*.a; *.b;" gives "*.a" and "*.b", the empty piece at the
// end being dropped.
std::vector<std::string> SplitPatterns(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view one = text.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty()) out.emplace_back(one);
        start = end + 1;
    }
    return out;
}

// Qt takes a filter's patterns from the parentheses at the end of its text.
QString QtNameFilter(const FileFilterEntry& entry) {
    // "Maps" with the pattern *.map becomes "Maps (*.map)"; a description that already ends in
    // exactly that list is left alone, so it is not shown twice. Several patterns are joined with
    // spaces, as Qt expects.
    std::string joined;
    for (const std::string& p : entry.patterns) joined += (joined.empty() ? "" : " ") + p;
    std::string text = entry.description;
    std::string tail = "(" + joined + ")";
    if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        text += (text.empty() ? "" : " ") + tail;
    return ToQt(text);
}

class QtFileDialogs : public FileDialogPresenter {
public:
    std::optional<std::string> Present(const FileDialogRequest& request) override {
        QFileDialog dialog(request.owner);
        // The widget dialog behaves the same on every desktop; the current
        // folder is never touched by it.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(request.kind == FileDialogKind::kSave ? QFileDialog::AcceptSave
                                                                   : QFileDialog::AcceptOpen);
        // Only an open request with mustExist insists on an existing file; otherwise a new name
        // may be typed.
        dialog.setFileMode(request.kind == FileDialogKind::kOpen && request.mustExist ? QFileDialog::ExistingFile
                                                                                      : QFileDialog::AnyFile);
        if (request.kind == FileDialogKind::kSave && !request.overwritePrompt)
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        QStringList filters;
        for (const FileFilterEntry& e : ParseFileFilter(request.filter)) filters << QtNameFilter(e);
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQt(request.defaultExtension));
        // An empty initial folder means the current one.
        dialog.setDirectory(QDir(ToQt(request.initialFolder)).absolutePath());
        if (!request.initialFileName.empty()) dialog.selectFile(ToQt(request.initialFileName));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return std::nullopt;
        return GameNameForChosenPath(chosen.front().toStdString());
    }
};

QtFileDialogs g_qtDialogs;
FileDialogPresenter* g_presenter = nullptr;

}  // namespace

// Reads pairs of description and patterns: "Maps|*.map||" gives the fields "Maps", "*.map" and "",
// hence one entry. A last field without a partner is ignored, and so is a pair without patterns.
std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find('|', start);
        if (end == std::string_view::npos) end = filter.size();
        fields.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<FileFilterEntry> out;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        FileFilterEntry e{std::string(fields[i]), SplitPatterns(fields[i + 1])};
        if (e.patterns.empty()) continue;
        out.push_back(std::move(e));
    }
    return out;
}

std::string WithDefaultExtension(std::string_view name, std::string_view defaultExtension) {
    std::string out(name);
    if (defaultExtension.empty() || out.empty()) return out;
    // Only the last path part is searched for a dot, so "old.maps/town" with "map" becomes
    // "old.maps/town.map", while "town.txt" stays. The extension is passed without its dot.
    std::size_t sep = out.find_last_of("\\/");
    std::size_t lastStart = sep == std::string::npos ? 0 : sep + 1;
    if (out.find('.', lastStart) != std::string::npos) return out;
    if (lastStart == out.size()) return out;  // a folder, not a file
    out += '.';
    out.append(defaultExtension);
    return out;
}

std::string GameNameForChosenPath(const std::string& utf8Path) {
    QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(utf8Path)).absoluteFilePath());
    QString here = QDir::cleanPath(QDir::currentPath());
    // With /games/x current, /games/x/maps/a.map becomes maps/a.map. The added slash keeps
    // /games/x2 from matching; a path outside the folder stays absolute.
    if (here != "/" && path.startsWith(here + "/")) path = path.mid(here.size() + 1);
    return Utf8ToCp1252(path.toStdString());
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request) {
    FileDialogPresenter& presenter = g_presenter ? *g_presenter : g_qtDialogs;
    std::optional<std::string> chosen = presenter.Present(request);
    // Done here, so that it holds for every presenter's answer. An empty name counts as a
    // cancelled dialog.
    if (chosen && !chosen->empty()) *chosen = WithDefaultExtension(*chosen, request.defaultExtension);
    if (chosen && chosen->empty()) chosen.reset();
    return chosen;
}

void SetFileDialogPresenter(FileDialogPresenter* presenter) { g_presenter = presenter; }

// Records the request even when it is then cancelled; answers are used up in order, and running
// out of them acts as a cancel.
std::optional<std::string> ScriptedFileDialogs::Present(const FileDialogRequest& request) {
    shown.push_back(request);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> a = answers.front();
    answers.pop_front();
    return a;
}

// The given presenter must outlive this object, and nested scopes must end in reverse order for
// the right one to come back.
ScopedFileDialogPresenter::ScopedFileDialogPresenter(FileDialogPresenter& presenter) : previous_(g_presenter) {
    g_presenter = &presenter;
}

ScopedFileDialogPresenter::~ScopedFileDialogPresenter() { g_presenter = previous_; }

}  // namespace platform::ui
