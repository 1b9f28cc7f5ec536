/*
 * Runs programs by way of settings that map a program name to a real command, and checks how
 * failures are reported. The fixture sets the settings folder and installs the launcher; the tests
 * then store commands with OpenProfile and start programs by name. A shell command that writes its
 * arguments to a file makes the final argument list visible.
 */
#include "platform/ui/program_launcher.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>

#include "platform/core/program_start.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/message_box.h"
#include "platform/ui/profile.h"
#include "platform/ui/testing/test_application.h"

using namespace platform::ui;
using platform::testing::ScopedTempDir;

namespace {

// The test framework builds a new fixture per test, so each one starts with an empty settings
// folder.
struct LauncherTest : ::testing::Test {
    void SetUp() override {
        platform::ui::testing::TestApplication();
        SetSettingsFolder(dir.path());
        InstallProgramLauncher();
    }
    // The launcher is global state, so it is removed before the next test.
    void TearDown() override { platform::SetProgramLauncher(nullptr); }
    ScopedTempDir dir;
};

}  // namespace

TEST_F(LauncherTest, ConfiguredCommandsRunWithTheArgumentsAppended) {
    // In the command below, the closing "sh" becomes $0 of the script, so "$@" holds just the
    // appended arguments. printf puts a bar after each one, which shows where an argument ends.
    std::string out = dir / "args.txt";
    // A text is split like a command line; the arguments of the call follow it.
    OpenProfile()->setValue("Programs/kp.exe",
                            QString::fromStdString("/bin/sh -c \"printf '%s|' \\\"$@\\\" > '" + out + "'\" sh"));
    std::string error;
    // The upper-case name finds the entry "kp.exe". The quotes are dropped, but the blank inside
    // them stays part of one argument.
    ASSERT_TRUE(platform::RunProgramAndWait("KP.EXE \"/media/my cd/\" -x Caf\xE9", &error)) << error;
    EXPECT_EQ(dir.Read("args.txt"), "/media/my cd/|-x|Caf\xC3\xA9|");  // Windows-1252 arrives as UTF-8

    // A list is the argument list as it stands.
    OpenProfile()->setValue("Programs/SMACKPLW",
                            QStringList{"/bin/sh", "-c", "printf '%s|' \"$@\" > '" + QString::fromStdString(out) + "'",
                                        "sh", "fixed arg"});
    ASSERT_TRUE(platform::RunProgramAndWait("SMACKPLW /I4  \"6VNINTRO.SMK\"", &error)) << error;
    // "fixed arg" stays one argument and comes first. The two blanks in the call do not produce an
    // empty argument.
    EXPECT_EQ(dir.Read("args.txt"), "fixed arg|/I4|6VNINTRO.SMK|");
}

TEST_F(LauncherTest, UnconfiguredAndFailingProgramsAreReportedToTheUser) {
    std::vector<std::string> prefix;
    std::string error;
    for (const char* outside : {"vn.exe", "vnmap.exe", "kp.exe", "SMACKPLW", "Corvale"}) {
        EXPECT_FALSE(ResolveProgram(outside, prefix, &error)) << outside;
        EXPECT_NE(error.find(std::string("\"") + outside + "\" is not set up"), std::string::npos) << error;
        EXPECT_NE(error.find("[Programs]"), std::string::npos);
        EXPECT_NE(error.find("Zendrel.conf"), std::string::npos) << error;  // the file the demo settings use
    }
    // Case is ignored and the ".exe" may be left out, but a name with a path in front is refused.
    EXPECT_TRUE(IsOwnProgram("vnedit.exe") && IsOwnProgram("VNORG.EXE") && IsOwnProgram("Varnok"));
    EXPECT_FALSE(IsOwnProgram("vn.exe") || IsOwnProgram("../vnedit"));

    // From here on, messages go to the script instead of a modal Qt box that would wait for a
    // click.
    ScriptedMessageBoxes boxes;
    ScopedMessageBoxPresenter scope(boxes);
    // Three different failures follow, in the order of the boxes checked below: no entry, an entry
    // whose file does not exist, and an entry with empty text.
    EXPECT_FALSE(StartProgramOrTell("vn.exe -c A.SCN"));
    OpenProfile()->setValue("Programs/vnmap.exe", "/no/such/program");
    EXPECT_FALSE(StartProgramOrTell("vnmap.exe -f"));
    OpenProfile()->setValue("Programs/kp.exe", "");
    EXPECT_FALSE(StartProgramOrTell("kp.exe"));
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].caption, kProgramStartCaption);
    EXPECT_NE(boxes.shown[0].text.find("\"vn.exe\" is not set up"), std::string::npos);
    EXPECT_NE(boxes.shown[1].text.find("could not be started"), std::string::npos);
    EXPECT_NE(boxes.shown[2].text.find("is empty"), std::string::npos);
}
