/*
 * Checks the file dialog layer at three levels: the text helpers that split filters and add
 * default extensions, the scripted presenter that answers without a window, and the real Qt
 * dialog. The Qt tests go through RunQtDialog, which queues a callback before the blocking
 * RunFileDialog call, so the callback works on the open dialog from inside its event loop. What
 * the callback sees is kept in locals of the test and compared once the dialog has closed.
 */
#include "platform/ui/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>

#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/testing/test_application.h"

using namespace platform::ui;

// The text is a run of description and pattern fields divided by bars. "Both|*.a; *.b|" gives one
// entry whose patterns are split at the semicolon, with the blank removed. A pair with no patterns
// gives no entry, whether the field is empty ("Empty||") or absent ("desc only|"), and a final bar
// is optional.
TEST(FileDialogs, FilterTextSplitsIntoDescriptionAndPatterns) {
    const struct {
        std::string filter;
        std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    } cases[] = {
        {"Scenario Files (*.scn)|*.scn|Linked Campaign Files (*.scl)|*.scl|",
         {{"Scenario Files (*.scn)", {"*.scn"}}, {"Linked Campaign Files (*.scl)", {"*.scl"}}}},
        {"Map Files (*.map)|*.map|", {{"Map Files (*.map)", {"*.map"}}}},
        {"Both|*.a; *.b|", {{"Both", {"*.a", "*.b"}}}},
        {"No end|*.x", {{"No end", {"*.x"}}}},
        {"Dangling|*.x|desc only|", {{"Dangling", {"*.x"}}}},
        {"Empty||Real|*.r|", {{"Real", {"*.r"}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<FileFilterEntry> got = ParseFileFilter(c.filter);
        // A wrong count has to stop here, because the loop below indexes both lists by the size of
        // the first.
        ASSERT_EQ(got.size(), c.entries.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].description, c.entries[i].first);
            EXPECT_EQ(got[i].patterns, c.entries[i].second);
        }
    }
}

// Only a dot in the last path part counts, with either slash as divider: "a.b/x" becomes
// "a.b/x.scn". A closing dot as in "x." counts as an extension already given, and a path that ends
// in a slash has no name to extend.
TEST(FileDialogs, DefaultExtensionOnlyForANameWithoutOne) {
    const struct {
        const char *name, *ext, *out;
    } cases[] = {
        {"x", "scn", "x.scn"},      {"x.org", "scn", "x.org"},   {"a.b\\x", "scn", "a.b\\x.scn"},
        {"a.b/x", "scn", "a.b/x.scn"}, {"x.", "scn", "x."},       {"x", "", "x"},
        {"/tmp/", "scn", "/tmp/"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithDefaultExtension(c.name, c.ext), c.out) << c.name;
}

TEST(FileDialogs, ScriptedAnswersGetTheDefaultExtension) {
    ScriptedFileDialogs scripted;
    ScopedFileDialogPresenter scope(scripted);
    // Answers are used from the front: a name, then an explicit cancel, after which the queue is
    // empty for the third call.
    scripted.answers = {"battle", std::nullopt};
    FileDialogRequest r;
    r.defaultExtension = "scn";
    EXPECT_EQ(RunFileDialog(r), std::optional<std::string>("battle.scn"));
    EXPECT_EQ(RunFileDialog(r), std::nullopt);
    EXPECT_EQ(RunFileDialog(r), std::nullopt);  // an empty queue cancels
    EXPECT_EQ(scripted.shown.size(), 3u);
}

namespace {

// Runs the Qt dialog, lets `act` work on it once it is open, and gives the answer.
template <typename Act>
std::optional<std::string> RunQtDialog(const FileDialogRequest& r, Act act) {
    platform::ui::testing::TestApplication();
    // Queued before RunFileDialog blocks. The lambda captures locals by reference, which works
    // because this function is still on the stack while the dialog's loop runs it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return RunFileDialog(r);
}

}  // namespace

TEST(FileDialogs, QtDialogGivesFilesOutsideTheCurrentFolderWithTheirPathAndLeavesTheFolder) {
    platform::testing::ScopedTempDir game(true);
    platform::testing::ScopedTempDir other;
    other.Write("far.scn", "x");
    // Taken before the dialog runs, so it serves both as the expected start folder and as proof
    // that the choice left the current folder alone.
    std::string here = std::filesystem::current_path().string();
    FileDialogRequest r;
    r.filter = "Scenario Files (*.scn)|*.scn|";
    r.defaultExtension = "scn";
    r.mustExist = true;
    QString seenFolder;
    QStringList seenFilters;
    auto chosen = RunQtDialog(r, [&](QFileDialog& d) {
        seenFolder = d.directory().absolutePath();
        seenFilters = d.nameFilters();
        d.selectFile(QString::fromStdString(other / "far.scn"));
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object system.
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(chosen, std::optional<std::string>(other / "far.scn"));
    EXPECT_EQ(seenFolder.toStdString(), here);
    EXPECT_EQ(seenFilters, QStringList{"Scenario Files (*.scn)"});
    EXPECT_EQ(std::filesystem::current_path().string(), here);
}

TEST(FileDialogs, QtSaveDialogGivesANameInTheCurrentFolderRelativeWithItsExtension) {
    platform::testing::ScopedTempDir game(true);
    FileDialogRequest r;
    r.kind = FileDialogKind::kSave;
    r.filter = "Scenario Files (*.scn)|*.scn|";
    r.defaultExtension = "scn";
    r.initialFileName = "scenario.scn";
    QStringList proposed;
    auto chosen = RunQtDialog(r, [&](QFileDialog& d) {
        proposed = d.selectedFiles();
        d.selectFile("mine");
        QMetaObject::invokeMethod(&d, "accept");
    });
    // Stops the test before proposed[0] is read from an empty list.
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_TRUE(proposed[0].endsWith("/scenario.scn"));
    // The typed "mine" lies in the current folder, so it comes back without a path and with "scn"
    // added.
    EXPECT_EQ(chosen, std::optional<std::string>("mine.scn"));

    auto cancelled = RunQtDialog(r, [](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(cancelled, std::nullopt);
}
