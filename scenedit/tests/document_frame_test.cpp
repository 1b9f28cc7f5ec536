/*
 * Drives a document frame through its File commands and checks the prompts, the files on disk, the
 * file name and the modified flag after each outcome. TextFrame supplies a document that is one
 * string, and the fixture replaces message boxes and file dialogs with scripted ones that take
 * queued answers and record what was shown. Answers therefore have to be queued before the command
 * that asks. The documents live in a temporary folder that is the current one, so bare names such
 * as a.txt reach it.
 */
#include "scenedit/document_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <filesystem>

#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/test_application.h"

using platform::ui::kAnswerCancel;
using platform::ui::kAnswerNo;
using platform::ui::kAnswerYes;

namespace {

// A document of text lines. A line "BAD" makes the read fail after the lines
// before it were taken in.
class TextFrame : public CDocumentFrame {
public:
    using CDocumentFrame::LoadDocumentFile;
    using CDocumentFrame::SaveDocumentFile;

    // The count tells a test whether the New command got as far as replacing the document, which
    // an already empty text could not show.
    void NewDocument() override {
        text.clear();
        ++newCount;
    }
    // Clears the text before the first line is read, so a failed read leaves the new file's
    // beginning and nothing of the old document.
    bool ReadDocument(platform::TextReader& in) override {
        text.clear();
        std::string line;
        while (in.getline(line)) {
            if (line == "BAD") return false;
            // getline takes the line end off; it is put back so that text equals the file's
            // contents.
            text += line + "\n";
        }
        return true;
    }
    bool WriteDocument(platform::TextWriter& out) override {
        // Fails before anything goes to the writer, which lets a test check that the old file
        // survives.
        if (failWrite) return false;
        out << text;
        return true;
    }
    void GetOpenFileSpec(FileDialogSpec& spec) override {
        spec.flags = kFileMustExist | kFileHideReadOnly;
        spec.SetFilter("Text Files (*.txt)|*.txt|");
        spec.SetDefaultExt("txt");
    }
    void GetSaveFileSpec(FileDialogSpec& spec) override {
        spec.flags = kFileOverwritePrompt | kFileHideReadOnly;
        spec.SetFilter("Text Files (*.txt)|*.txt|");
        spec.SetDefaultExt("txt");
        spec.SetFileName("doc.txt");
    }

    // Setting the text alone would leave the frame unmodified, and then no command would ask about
    // saving.
    void Edit(const std::string& t) {
        text = t;
        SetModified(true);
    }

    std::string text;
    int newCount = 0;
    bool failWrite = false;
};

class DocumentFrameTest : public ::testing::Test {
protected:
    // The application object has to exist before a test creates a frame, because Qt widgets need
    // one. The three files are written anew for each test.
    DocumentFrameTest() : dir_(true), boxes_(boxes), dialogs_(dialogs) {
        platform::ui::testing::TestApplication();
        dir_.Write("a.txt", "old a\n");
        dir_.Write("b.txt", "text of b\n");
        dir_.Write("bad.txt", "first\nBAD\nlast\n");
    }

    // A frame that has "a.txt" open and an unsaved edit.
    void OpenAndEdit(TextFrame& frame) {
        // Opening goes through the real command, so the frame gets its name the way a user would
        // give it.
        dialogs.answers.push_back("a.txt");
        frame.OnFileOpen();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(frame.text, "old a\n");
        // Forgets the Open dialog used for the setup, so tests count their own dialogs from zero.
        dialogs.shown.clear();
        frame.Edit("edited\n");
    }

    // Puts text and caption of each box into one string, so a single comparison covers number,
    // order and wording.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& r : boxes.shown) out.push_back(r.text + "|" + r.caption);
        return out;
    }

    // Member order matters: the scripted boxes and dialogs come before the presenters that refer
    // to them. They are built first and destroyed last, so no presenter outlives its script.
    platform::testing::ScopedTempDir dir_;
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScriptedFileDialogs dialogs;

private:
    platform::ui::ScopedMessageBoxPresenter boxes_;
    platform::ui::ScopedFileDialogPresenter dialogs_;
};

TEST_F(DocumentFrameTest, SavePromptAnswersForNewOpenAndClose) {
    enum Action { kNew, kOpen, kClose };
    // All nine pairs of action and answer. Yes saves and goes ahead, No goes ahead without saving,
    // Cancel does neither.
    const struct {
        Action action;
        int answer;
        bool saved;      // a.txt holds the edit
        bool wentAhead;  // the action replaced or ended the document
    } cases[] = {
        {kNew, kAnswerYes, true, true},   {kNew, kAnswerNo, false, true},   {kNew, kAnswerCancel, false, false},
        {kOpen, kAnswerYes, true, true},  {kOpen, kAnswerNo, false, true},  {kOpen, kAnswerCancel, false, false},
        {kClose, kAnswerYes, true, true}, {kClose, kAnswerNo, false, true}, {kClose, kAnswerCancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " answer " << c.answer);
        // An earlier row that answered Yes has written its edit to this file.
        dir_.Write("a.txt", "old a\n");
        // The Open row with Cancel never reaches the file dialog and leaves b.txt in the queue,
        // where the next setup would take it.
        dialogs.answers.clear();
        TextFrame frame;
        OpenAndEdit(frame);
        boxes.shown.clear();
        boxes.answers = {c.answer};
        bool closed = false;
        if (c.action == kNew) frame.OnFileNew();
        if (c.action == kOpen) {
            dialogs.answers.push_back("b.txt");
            frame.OnFileOpen();
        }
        if (c.action == kClose) {
            // A Qt event starts out accepted, so closed is false only if the frame refused it.
            QCloseEvent event;
            QApplication::sendEvent(&frame, &event);
            closed = event.isAccepted();
        }
        // Stops here when no box came up, since the lines below read the first entry.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Do you want to save the current file?");
        EXPECT_EQ(boxes.shown[0].caption, "File Has Changed");
        EXPECT_EQ(boxes.shown[0].buttons, platform::ui::MessageButtons::kYesNoCancel);
        EXPECT_EQ(boxes.shown[0].icon, platform::ui::MessageIcon::kQuestion);
        EXPECT_EQ(dir_.Read("a.txt"), c.saved ? "edited\n" : "old a\n");
        switch (c.action) {
            case kNew:
                EXPECT_EQ(frame.newCount, c.wentAhead ? 1 : 0);
                EXPECT_EQ(frame.GetFileName(), c.wentAhead ? "" : "a.txt");
                break;
            case kOpen:
                // The document already has a name, so saving on Yes shows no dialog and the only
                // one counted is Open.
                EXPECT_EQ(dialogs.shown.size(), c.wentAhead ? 1u : 0u);
                EXPECT_EQ(frame.text, c.wentAhead ? "text of b\n" : "edited\n");
                EXPECT_EQ(frame.GetFileName(), c.wentAhead ? "b.txt" : "a.txt");
                break;
            case kClose: EXPECT_EQ(closed, c.wentAhead); break;
        }
        // The flag is cleared by whatever goes ahead, including a close answered with No.
        EXPECT_EQ(frame.IsModified(), !c.wentAhead);
    }
}

TEST_F(DocumentFrameTest, NoInThePromptKeepsTheEditWhenTheOpenDialogIsCancelled) {
    TextFrame frame;
    OpenAndEdit(frame);
    boxes.answers = {kAnswerNo};
    // No answer is queued, which the scripted dialog treats as Cancel. The No given in the prompt
    // must not have cleared the modified flag by then, or the edit could be lost without another
    // question.
    frame.OnFileOpen();  // the dialog is cancelled
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(frame.IsModified());
    // The next prompt still asks.
    boxes.shown.clear();
    boxes.answers = {kAnswerCancel};
    frame.OnFileNew();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(frame.text, "edited\n");
}

TEST_F(DocumentFrameTest, OpenDialogIsDescribedByTheFrameAndOpensInTheCurrentFolder) {
    TextFrame frame;
    // An unmodified frame asks nothing first, so the dialog is the only thing shown.
    frame.OnFileOpen();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& r = dialogs.shown[0];
    EXPECT_EQ(r.kind, platform::ui::FileDialogKind::kOpen);
    EXPECT_EQ(r.filter, "Text Files (*.txt)|*.txt|");
    EXPECT_EQ(r.defaultExtension, "txt");
    EXPECT_EQ(r.initialFileName, "");
    // Without an open document there is no folder to start from, and the current one is used.
    EXPECT_EQ(r.initialFolder, ".");
    EXPECT_TRUE(r.mustExist);
    EXPECT_EQ(r.owner, &frame);
}

TEST_F(DocumentFrameTest, SaveOfAnUntitledDocumentRunsSaveAsWithTheProposedName) {
    TextFrame frame;
    frame.Edit("new text\n");
    // An empty optional is a cancelled dialog, just as an empty queue is.
    dialogs.answers.push_back(std::nullopt);
    EXPECT_FALSE(frame.OnFileSave());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::ui::FileDialogKind::kSave);
    EXPECT_EQ(dialogs.shown[0].initialFileName, "doc.txt");
    EXPECT_TRUE(dialogs.shown[0].overwritePrompt);
    EXPECT_TRUE(frame.IsModified());

    // Yes in the prompt with the Save As cancelled stops the New.
    boxes.answers = {kAnswerYes};
    // Yes leads to Save, and Save of an untitled document leads to Save As, for which no answer is
    // queued. The failed save has to stop the New, or the text would be gone.
    frame.OnFileNew();
    EXPECT_EQ(frame.newCount, 0);
    EXPECT_EQ(frame.text, "new text\n");

    dialogs.answers.push_back("c");  // the default extension is added
    EXPECT_TRUE(frame.OnFileSave());
    EXPECT_EQ(frame.GetFileName(), "c.txt");
    // A bare file name carries no folder part.
    EXPECT_EQ(frame.GetFileFolder(), "");
    EXPECT_EQ(dir_.Read("c.txt"), "new text\n");
    EXPECT_FALSE(frame.IsModified());
}

TEST_F(DocumentFrameTest, FileThatCannotBeOpenedKeepsNameAndDocument) {
    TextFrame frame;
    OpenAndEdit(frame);
    // Calls the load directly, so no save prompt comes first. The open fails before the document
    // is touched, unlike a read that breaks off halfway.
    EXPECT_FALSE(frame.LoadDocumentFile("missing.txt"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Unable to open file|File Read Error"});
    EXPECT_EQ(boxes.shown[0].icon, platform::ui::MessageIcon::kWarning);
    EXPECT_EQ(frame.GetFileName(), "a.txt");
    EXPECT_EQ(frame.text, "edited\n");
    EXPECT_TRUE(frame.IsModified());
}

TEST_F(DocumentFrameTest, FailedReadLeavesWhatWasReadUntitledSoSaveNeverOverwritesIt) {
    TextFrame frame;
    dialogs.answers.push_back("bad.txt");
    frame.OnFileOpen();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error reading file|File Read Error"});
    EXPECT_EQ(frame.text, "first\n");
    EXPECT_EQ(frame.GetFileName(), "");
    // The partial document counts as modified, so closing or replacing it asks first.
    EXPECT_TRUE(frame.IsModified());

    frame.OnFileSave();  // asks for a name; cancelled
    EXPECT_EQ(dialogs.shown.back().kind, platform::ui::FileDialogKind::kSave);
    EXPECT_EQ(dir_.Read("bad.txt"), "first\nBAD\nlast\n");
}

TEST_F(DocumentFrameTest, FailedWritesKeepTheOldFileAndTheModifiedFlag) {
    // A folder under that name is an existing target that cannot be opened as a file.
    std::filesystem::create_directory(dir_ / "folder.txt");
    // Each row fails at a different stage: while writing, while opening, and for the last one only
    // on closing. In the first row the target is the open file itself, so a failed write must not
    // have emptied it.
    const struct {
        std::string target;
        bool failWrite;
        std::string message;
    } cases[] = {
        {"a.txt", true, "Error writing file"},
        {"nowhere/a.txt", false, "Unable to open file"},
        {"folder.txt", false, "Unable to open file"},
        // The folder exists, but no file can be made in it.
        {"/proc/varnok-document.txt", false, "Error closing file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        dir_.Write("a.txt", "old a\n");
        TextFrame frame;
        OpenAndEdit(frame);
        frame.failWrite = c.failWrite;
        boxes.shown.clear();
        dialogs.answers.push_back(c.target);
        EXPECT_FALSE(frame.OnFileSaveAs());
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message + "|File Write Error"});
        EXPECT_EQ(dir_.Read("a.txt"), "old a\n");
        // The new name is taken over only after a successful save; until then the frame stays on
        // a.txt.
        EXPECT_EQ(frame.GetFileName(), "a.txt");
        EXPECT_TRUE(frame.IsModified());
        EXPECT_FALSE(std::filesystem::exists("/proc/varnok-document.txt"));
    }
}

TEST_F(DocumentFrameTest, DocumentInAnotherFolderIsSavedThereAndTheCurrentFolderStays) {
    platform::testing::ScopedTempDir other;
    std::string here = std::filesystem::current_path().string();
    TextFrame frame;
    frame.Edit("far away\n");
    dialogs.answers.push_back(other / "far.txt");
    // The chosen path is absolute and lies outside the current folder.
    EXPECT_TRUE(frame.OnFileSaveAs());
    EXPECT_EQ(frame.GetFileName(), other / "far.txt");
    EXPECT_EQ(frame.GetFileTitle(), "far.txt");
    EXPECT_EQ(frame.GetFileFolder(), other.path());
    frame.Edit("changed\n");
    // The second save must use the full path again without asking. A frame that kept only the
    // title would write far.txt into the current folder, which the last check rules out.
    EXPECT_TRUE(frame.OnFileSave());
    EXPECT_EQ(other.Read("far.txt"), "changed\n");
    EXPECT_EQ(std::filesystem::current_path().string(), here);
    EXPECT_FALSE(std::filesystem::exists("far.txt"));
}

TEST_F(DocumentFrameTest, ExitClosesFromTheEventLoopThroughThePrompt) {
    TextFrame frame;
    frame.show();
    frame.Edit("x\n");
    boxes.answers = {kAnswerCancel};
    // The command only queues the close. The prompt and its answer come when processEvents runs
    // the queue, so both rounds check after that call.
    frame.OnFileExit();
    EXPECT_TRUE(boxes.shown.empty());  // nothing happens inside the command
    QApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(frame.isVisible());
    boxes.answers = {kAnswerNo};
    frame.OnFileExit();
    QApplication::processEvents();
    EXPECT_FALSE(frame.isVisible());
}

}  // namespace
