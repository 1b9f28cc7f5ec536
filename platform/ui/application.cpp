/*
 * Picks Qt's platform through the environment, which Qt reads when the application object is made,
 * and registers the names and launcher that the programs share.
 */
#include "platform/ui/application.h"

#include <QCoreApplication>
#include <cstdlib>

#include "platform/ui/profile.h"
#include "platform/ui/program_launcher.h"

namespace platform::ui {

void ChooseWindowSystem() {
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void SetUpProgram(const char* programName) {
    QCoreApplication::setOrganizationName(kMakerName);
    QCoreApplication::setApplicationName(programName);
    InstallProgramLauncher();
}

}  // namespace platform::ui
