/*
 * Sets up and takes down the surroundings of a main-window test. The constructor builds the demo
 * data and installs presenters that record or answer in place of the screen; the destructor
 * removes the window before any of them go. A test calls MakeFrame first, since F() and Open use
 * the window without checking for it, and queues dialog and box answers before the command that
 * needs them.
 */
#pragma once
// A scenario editor's main window on the demo game data in a fresh current
// folder, with its boxes, file dialogs, beeps and options answered by the test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "mapview/drawing_messages.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/beep.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/test_application.h"
#include "scenedit/dialog_exec.h"
#include "scenedit/main_frame.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace scenedit_testing {

// Handed to the window by address. The window writes its options when it is destroyed, so this
// object has to live longer than the window.
class MemoryOptions : public OptionStore {
public:
    int GetInt(const char* entry, int defaultValue) override {
        const auto it = values.find(entry);
        return it == values.end() ? defaultValue : it->second;
    }
    void WriteInt(const char* entry, int value) override {
        values[entry] = value;
        written.push_back(entry);
    }
    std::map<std::string, int> values;
    std::vector<std::string> written;
};

class RecordedMessages : public mapview::DrawingMessagePresenter {
public:
    void ShowDrawingMessage(const mapview::DrawingMessage& m) override { shown.push_back(m.text); }
    std::vector<std::string> shown;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() : dir_(true), boxes_(boxes), dialogs_(dialogs), beeps_(beeps), help_(help), runner_(modal) {
        platform::ui::testing::TestApplication();
        // The same key text is passed to the builder below, so the data files and the code that
        // reads them agree on it.
        SetScrambleKeyText(kBuildKeyText);
        std::string error;
        for (const char* manifest : {"gamedata.manifest", "coast.manifest"})
            EXPECT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", manifest,
                                                      dir_.path(), kBuildKeyText, &error))
                << error;
        mapview::SetDrawingMessagePresenter(&messages);
        // This state belongs to the class, not to one window, and would carry over from an earlier
        // test.
        CEditorFrame::ResetFirstPaint();
    }
    ~EditorTest() override {
        // Goes first because the window still uses the options and presenters while closing. The
        // message presenter is then withdrawn before the messages member it points to is
        // destroyed.
        frame_.reset();
        mapview::SetDrawingMessagePresenter(nullptr);
        mapview::ResetDrawingMessages();
    }

    CMainFrame& MakeFrame() {
        // A second call builds the new window before the old one is destroyed.
        frame_ = std::make_unique<CMainFrame>("", &options);
        // A fixed size keeps layout and scrolling independent of the desktop.
        frame_->resize(900, 700);
        return *frame_;
    }
    CMainFrame& F() { return *frame_; }
    // Opens a scenario of the demo folder through File Open.
    void Open(const std::string& name) {
        dialogs.answers.push_back(name);
        F().OnFileOpen();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& r : boxes.shown) out.push_back(r.text + "|" + r.caption);
        return out;
    }

    // Scripts are declared before the presenters that refer to them and so are destroyed after
    // them.
    platform::testing::ScopedTempDir dir_;
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScriptedFileDialogs dialogs;
    platform::ui::RecordingBeeps beeps;
    platform::ui::RecordingHelp help;
    scenedit::ScriptedDialogs modal;
    MemoryOptions options;
    RecordedMessages messages;
    std::unique_ptr<CMainFrame> frame_;

private:
    platform::ui::ScopedMessageBoxPresenter boxes_;
    platform::ui::ScopedFileDialogPresenter dialogs_;
    platform::ui::ScopedBeepPlayer beeps_;
    platform::ui::ScopedHelpPresenter help_;
    scenedit::ScopedDialogRunner runner_;
};

}  // namespace scenedit_testing
