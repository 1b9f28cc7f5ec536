/*
 * Sets the shell's program-wide state back to a known start before and after each test. SetUp
 * points the settings at a temporary folder before Start can run, and TearDown deletes the window
 * before the front end shuts down.
 */
#include "frontend/shell/testing/shell_fixture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QWidget>

#include "platform/ui/profile.h"
#include "platform/ui/testing/test_application.h"

namespace frontend::testing {

void ShellTest::SetUp() {
    platform::ui::testing::TestApplication();
    platform::ui::SetSettingsFolder(settings.path());
    ResetScreenTable();
    FrontEndModuleHooks() = {};
    g_screenOriginX = g_screenOriginY = 0;
}

void ShellTest::TearDown() {
    if (g_mainWindow) delete g_mainWindow;
    if (started) ShutDownFrontEnd();
    ResetScreenTable();
    FrontEndModuleHooks() = {};
    QCoreApplication::processEvents();
}

void ShellTest::Start() {
    StartFrontEnd();
    started = true;
}

void ShellTest::SetMediaFolder(const std::string& folder) {
    platform::ui::OpenProfile("Varnok")->setValue("CDROM", QString::fromStdString(folder));
}

void ShellTest::Picture(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& colour) {
    game.Write(name, EightBitBmp(w, h, colour));
}

// The dispatch takes window coordinates, so the picture's corner is added: with a corner at (192,
// 144), Click(80, 170) presses at (272, 314).
void ShellTest::Click(int x, int y) {
    DispatchMouseDown(x + g_screenOriginX, y + g_screenOriginY);
    DispatchMouseUp(x + g_screenOriginX, y + g_screenOriginY);
}

}  // namespace frontend::testing
