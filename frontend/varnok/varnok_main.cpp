// Varnok, the front end: menus, the battle generator, campaigns and the
// scenario browser; it starts the engine and the editors.
#include <QApplication>
#include <QStringList>
#include <string>
#include <vector>

#include "frontend/browser/screens/scenario_browser_screen.h"
#include "frontend/campaign/screens/campaign_screens.h"
#include "frontend/generator/screens/generator_screens.h"
#include "frontend/shell/front_end.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/codepage.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    // The catalogue, weapon and parameter lines and the scenarios' file names
    // are read through the scrambler; its key is set before anything is read.
    SetScrambleKeyText(kBuildKeyText);
    platform::ui::ChooseWindowSystem();
    QApplication app(argc, argv);
    platform::ui::SetUpProgram("Varnok");

    // The screens of the other front-end modules register here, each module
    // with one call (frontend::RegisterScreen for every screen it provides).
    frontend::RegisterGeneratorScreens();
    frontend::RegisterScenarioBrowserScreen();
    frontend::RegisterCampaignScreens();

    std::vector<std::string> arguments;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) arguments.push_back(platform::Utf8ToCp1252(args[i].toStdString()));
    return frontend::RunFrontEnd(arguments);
}
