/*
 * Starts the editor program: it prepares the platform and the QApplication, turns the arguments
 * into a command line, runs the frame until the event loop ends and, where the command line asks
 * for it, launches the front end again.
 */
#include "orgedit/org_editor_app.h"

#include <QApplication>
#include <QStringList>

#include "gamedata/scrambler.h"
#include "orgedit/org_editor_frame.h"
#include "platform/core/codepage.h"
#include "platform/ui/application.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/program_launcher.h"
#include "platform/ui/wait_dialog.h"

void RestartFrontEnd(const OrgEdition& edition) {
    platform::ui::WaitCursor wait;
    platform::ui::StartProgramOrTell(edition.frontEnd);
}

int RunOrgEditor(const OrgEdition& edition, const char* keyText, const char* programName, int argc, char** argv) {
    platform::ui::ChooseWindowSystem();
    QApplication app(argc, argv);
    platform::ui::SetUpProgram(programName);
    SetScrambleKeyText(keyText);
    platform::ui::SetHelpFile("vnorg.html");

    std::vector<std::string> arguments;
    const QStringList args = QCoreApplication::arguments();
    // Argument 0 is the program itself; the rest is converted to the code page the frame uses for
    // its texts.
    for (int i = 1; i < args.size(); ++i) arguments.push_back(platform::Utf8ToCp1252(args[i].toStdString()));
    const OrgEditorCommandLine commandLine = ParseOrgEditorCommandLine(JoinCommandLineArguments(arguments));

    int code = 0;
    {
        // The block destroys the frame before the front end is started, so the two are not open
        // together.
        COrgEditorFrame frame(edition, commandLine.file);
        frame.resize(1024, 720);  // the size when it is no longer maximized
        frame.showMaximized();
        code = app.exec();
    }
    if (commandLine.startedByFrontEnd) RestartFrontEnd(edition);
    return code;
}
