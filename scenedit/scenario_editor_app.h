#pragma once
// The scenario editor's program: key text, command line, the main window
// shown maximized, and the front end started again at exit when the editor
// was started by it.
#include "scenedit/editor_app.h"

class CScenarioEditorApp {
public:
    // Before the window: the key text and the command line.
    void ParseCommandLine(const std::string& text);
    const EditorCommandLine& CommandLine() const { return commandLine_; }
    // "Varnok -i" when the relaunch flag is set; a failure is told.
    void ExitInstance();

private:
    EditorCommandLine commandLine_;
};

int RunScenarioEditor(int argc, char** argv);
