/*
 * Joins the program arguments into one command line, opens the main window on the file named there
 * and runs the event loop until it ends. What is parsed at the start is kept in the app object,
 * because its relaunch flag is looked at again at exit, when the front end may be started once
 * more.
 */
#include "scenedit/scenario_editor_app.h"

#include <QApplication>
#include <QStringList>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/codepage.h"
#include "platform/ui/application.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/program_launcher.h"
#include "platform/ui/wait_dialog.h"
#include "scenedit/main_frame.h"

void CScenarioEditorApp::ParseCommandLine(const std::string& text) { commandLine_ = ParseEditorCommandLine(text); }

void CScenarioEditorApp::ExitInstance() {
    if (!commandLine_.relaunch) return;
    platform::ui::WaitCursor wait;
    std::string error;
    // The name of the command line is never passed on.
    if (!RestartFrontEnd(commandLine_, &error)) platform::ui::ShowProgramStartError(error);
}

int RunScenarioEditor(int argc, char** argv) {
    platform::ui::ChooseWindowSystem();
    QApplication app(argc, argv);
    platform::ui::SetUpProgram("vnedit");
    SetScrambleKeyText(kBuildKeyText);
    platform::ui::SetHelpFile(":/vnedit/help.html");

    std::vector<std::string> arguments;
    const QStringList args = QCoreApplication::arguments();
    std::string line;
    // Starts at 1 to leave out the program's own name; arguments "a" and "b" become "a b", in code
    // page 1252.
    for (int i = 1; i < args.size(); ++i) {
        if (!line.empty()) line += ' ';
        line += platform::Utf8ToCp1252(args[i].toStdString());
    }
    CScenarioEditorApp editor;
    editor.ParseCommandLine(line);
    int code = 0;
    {
        // The inner block destroys the frame before ExitInstance can start the front end.
        CMainFrame frame(editor.CommandLine().fileName.c_str());
        if (!frame.IsCreated()) return 1;
        frame.resize(1024, 720);  // the size when it is no longer maximized
        frame.showMaximized();
        code = app.exec();
    }
    editor.ExitInstance();
    return code;
}
