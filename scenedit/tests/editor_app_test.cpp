/*
 * Checks what surrounds the editor's window: reading the command line, starting the front end
 * again at exit, and loading and storing the options. A recording launcher takes the place of real
 * program starts, and MemoryStore keeps the options in a map while logging the order of access.
 * The last test goes through the real profile in a temporary settings folder.
 */
#include "scenedit/editor_app.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/program_start.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/profile.h"
#include "platform/ui/testing/test_application.h"
#include "scenedit/profile_options.h"

namespace {

// Logs each entry name before anything else happens, so entries that have no stored value and fall
// back to the default appear in the order too.
class MemoryStore : public OptionStore {
public:
    int GetInt(const char* entry, int defaultValue) override {
        read.push_back(entry);
        auto it = values.find(entry);
        return it == values.end() ? defaultValue : it->second;
    }
    void WriteInt(const char* entry, int value) override {
        written.push_back(entry);
        values[entry] = value;
    }
    std::map<std::string, int> values;
    std::vector<std::string> read, written;
};

}  // namespace

TEST(EditorCommandLine, FlagAndNameFromTheCommandLine) {
    // The relaunch flag is set by -f or by any file name. A name may follow -f without a blank,
    // may contain blanks itself, and unknown options are skipped. Case counts: -F is not -f.
    const struct {
        const char* text;
        bool relaunch;
        const char* name;
    } cases[] = {
        {"", false, ""},
        {"-f", true, ""},
        {"x.scn", true, "x.scn"},
        {"-fx.scn", true, "x.scn"},
        {"-q x.scn", true, "x.scn"},
        {"-q", false, ""},
        {"-", false, ""},
        {"   -f   -q  my battle.scn", true, "my battle.scn"},
        {"-F", false, ""},
        {"--f", true, "f"},  // '-' is the letter of the first option; "f" is a name
    };
    for (const auto& c : cases) {
        EditorCommandLine got = ParseEditorCommandLine(c.text);
        EXPECT_EQ(got.relaunch, c.relaunch) << c.text;
        EXPECT_EQ(got.fileName, c.name) << c.text;
    }
    const char* argv[] = {"vnedit", "-q", "x.scn", nullptr};
    // The program's own name is left out and the rest is joined with single blanks.
    EXPECT_EQ(JoinProgramArguments(3, argv), "-q x.scn");
    EXPECT_EQ(JoinProgramArguments(1, argv), "");
}

TEST(EditorCommandLine, FrontEndIsStartedAtExitOnlyWhenItStartedTheEditor) {
    platform::RecordingLauncher launcher;
    platform::ScopedProgramLauncher scope(launcher);
    // Having nothing to start counts as success, so the result is true while the launcher stays
    // unused.
    for (const char* text : {"", "-q"}) EXPECT_TRUE(RestartFrontEnd(ParseEditorCommandLine(text))) << text;
    EXPECT_TRUE(launcher.started.empty());
    for (const char* text : {"-f", "x.scn", "-fx.scn", "-q x.scn"}) EXPECT_TRUE(RestartFrontEnd(ParseEditorCommandLine(text)));
    // The name on the command line is never handed on.
    EXPECT_EQ(launcher.started, std::vector<std::vector<std::string>>(4, {"Varnok", "-i"}));
    launcher.failNext = true;
    std::string error;
    EXPECT_FALSE(RestartFrontEnd(ParseEditorCommandLine("-f"), &error));
    EXPECT_EQ(error, launcher.failMessage);
}

TEST(EditorOptions, DefaultsStoredValuesAndWriteOrder) {
    MemoryStore store;
    EditorOptions defaults = ReadEditorOptions(store);
    // Reading and writing use different orders: auto comes before smooth here but after it when
    // written, and list and outlines swap as well.
    EXPECT_EQ(store.read, (std::vector<std::string>{"prompt", "beep", "blink", "auto", "smooth", "icons", "list",
                                                    "outlines"}));
    EXPECT_TRUE(defaults.prompt && defaults.beep && defaults.blink && defaults.autoScroll && defaults.smooth &&
                defaults.icons);
    EXPECT_FALSE(defaults.list || defaults.outlines);

    // Any value other than 0 switches an option on, so 2 and -1 both count as true.
    store.values = {{"prompt", 0}, {"beep", 0}, {"blink", 0}, {"auto", 0}, {"smooth", 0},
                    {"icons", 0},  {"list", 2}, {"outlines", -1}};
    EditorOptions stored = ReadEditorOptions(store);
    EXPECT_FALSE(stored.prompt || stored.beep || stored.blink || stored.autoScroll || stored.smooth || stored.icons);
    EXPECT_TRUE(stored.list && stored.outlines);

    stored.beep = true;
    WriteEditorOptions(stored, store);
    EXPECT_EQ(store.written, (std::vector<std::string>{"prompt", "beep", "blink", "smooth", "auto", "icons",
                                                       "outlines", "list"}));
    EXPECT_EQ(store.values["beep"], 1);
    EXPECT_EQ(store.values["list"], 1);  // written as 0 or 1
    EXPECT_EQ(store.values["prompt"], 0);
}

TEST(EditorOptions, ValuesWrittenAtExitAreReadAtTheNextStart) {
    platform::ui::testing::TestApplication();
    platform::testing::ScopedTempDir settings;
    // Has to come before the first read; otherwise stored settings from elsewhere could replace
    // the defaults checked below.
    platform::ui::SetSettingsFolder(settings.path());
    ProfileOptionStore profile;
    EditorOptions first = ReadEditorOptions(profile);
    EXPECT_TRUE(first.prompt);
    first.prompt = false;
    first.list = true;
    WriteEditorOptions(first, profile);
    // A second store object shows that the values do not depend on the first one.
    ProfileOptionStore again;
    EditorOptions next = ReadEditorOptions(again);
    EXPECT_FALSE(next.prompt);
    EXPECT_TRUE(next.list);
    EXPECT_TRUE(next.beep);
    // The default of 7 would come back if the entry were missing, so 0 proves that it was stored.
    EXPECT_EQ(platform::ui::GetProfileInt("Options", "prompt", 7), 0);
}
