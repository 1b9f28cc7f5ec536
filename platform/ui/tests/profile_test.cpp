/*
 * Checks that integers and strings written to the profile come back, and that the media folder is
 * read from a separate settings file. Each test points the settings at its own temporary folder
 * before the first access.
 */
#include "platform/ui/profile.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/testing/test_application.h"

using namespace platform::ui;
using platform::testing::ScopedTempDir;

TEST(Profile, KeepsTheEditorsOptionsUnderTheMakerAndProgram) {
    platform::ui::testing::TestApplication();
    ScopedTempDir dir;
    SetSettingsFolder(dir.path());
    // Nothing is stored yet, so the caller's fallback comes back.
    EXPECT_EQ(GetProfileInt("Options", "Beep", 7), 7);
    EXPECT_EQ(GetProfileString("Options", "Last", "none"), "none");
    ASSERT_TRUE(WriteProfileInt("Options", "Beep", 1));
    ASSERT_TRUE(WriteProfileString("Options", "Last", "Caf\xE9.scn"));
    EXPECT_EQ(GetProfileInt("Options", "Beep", 7), 1);
    EXPECT_EQ(GetProfileString("Options", "Last", ""), "Caf\xE9.scn");
    EXPECT_NE(dir.Read("Zendrel/" + QCoreApplication::applicationName().toStdString() + ".conf").find("[Options]"),
              std::string::npos);
    // A value that is no number keeps the default.
    OpenProfile()->setValue("Options/Beep", "loud");
    // The fallback 3 differs from the earlier 7 and 1, so a stale value would be noticed.
    EXPECT_EQ(GetProfileInt("Options", "Beep", 3), 3);
}

TEST(Profile, MediaFolderIsTheTextValueCdromOfTheFrontEnd) {
    platform::ui::testing::TestApplication();
    ScopedTempDir dir;
    SetSettingsFolder(dir.path());
    EXPECT_EQ(ReadMediaFolderSetting(), "");
    // Written straight to the file after a first read, so the change has to be picked up.
    dir.Write("Zendrel/Varnok.conf", "[General]\nCDROM=/media/cdrom\n");
    EXPECT_EQ(ReadMediaFolderSetting(), "/media/cdrom");
    // Not a text (a list): as a value of the wrong type, no media folder.
    dir.Write("Zendrel/Varnok.conf", "[General]\nCDROM=a, b\n");
    // QSettings reads an unquoted comma as a list separator.
    EXPECT_EQ(ReadMediaFolderSetting(), "");
}
