// The scenario browser on the demo game folder, reached from the main menu as
// the player does, and the engine stand-in reading what start hands it.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "frontend/browser/screens/scenario_browser_screen.h"
#include "frontend/shell/entry_screens.h"
#include "frontend/shell/testing/shell_fixture.h"
#include "frontend/shell/wait_dialogs.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "tools/engine-standin/engine_standin.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "tools/mkgamedir/game_folder_builder.h"

using namespace frontend;

namespace {

// Fixture that builds a game folder from the demo sources and then starts the front end on it.
// Tests reach the browser by clicks through OpenBrowser and launch through StartAndRun, and may
// repeat both, because OpenBrowser begins again at the main menu each time.
class BrowserOnTheDemoFolder : public frontend::testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The same key text goes to the front end here and to the builder through options.keyText.
        // The two must agree, or the front end would read the built files under another key than
        // they were written with.
        SetScrambleKeyText(kBuildKeyText);
        demogen::BuildOptions options;
        options.sourceDir = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
        options.outDir = game.path();
        options.keyText = kBuildKeyText;
        demoart::AddArtVerbs(options);
        // The game data, the browser's files and the front end's pictures
        // (not the map view's art, which is large to draw).
        std::set<std::string> targets;
        std::string error;
        // The targets of the three manifests are joined into one set, which the filter below uses
        // to choose what gets built. A target named in two manifests counts once.
        for (const char* manifest : {"gamedata.manifest", "browser.manifest", "frontend.manifest"}) {
            std::vector<demogen::ManifestEntry> entries;
            ASSERT_TRUE(demogen::ReadManifest(options.sourceDir + "/" + manifest, entries, &error)) << error;
            for (const demogen::ManifestEntry& e : entries) targets.insert(e.target);
        }
        // The lambda holds the set by reference, so the set must live until BuildGameFolder
        // returns.
        options.filter = [&targets](const std::string& target) { return targets.count(target) != 0; };
        ASSERT_TRUE(demogen::BuildGameFolder(options, &error)) << error;
        RegisterScenarioBrowserScreen();
        Start();
        g_requestedScreen = SCREEN_MAIN_MENU;
        HandleTimer();
    }
    void ClickButton(const ScreenButton& b) { Click(b.x + 2, b.y + 2); }
    // Main menu, scenarios and battles, the kind, scenarios or battles.
    void OpenBrowser(int kindButton, bool scenarios) {
        // A successful start leaves SCREEN_QUIT requested; overwriting it here lets the next pass
        // of a loop open the browser again. A request takes effect only when HandleTimer runs,
        // hence the timer call after each step that changes the screen.
        g_requestedScreen = SCREEN_MAIN_MENU;
        HandleTimer();
        ClickButton(MainMenuButtonAt(kScenariosButton));
        HandleTimer();
        ASSERT_EQ(g_currentScreen, SCREEN_SCENARIO_TYPE);
        ClickButton(ScenarioTypeButtonAt(kindButton));
        ClickButton(ScenarioTypeButtonAt(scenarios ? kListScenariosButton : kListBattlesButton));
        HandleTimer();
        ASSERT_EQ(g_currentScreen, SCREEN_SCENARIO_BROWSER);
    }
    // Start, then the stand-in on the command line it was given.
    standin::EngineRun StartAndRun() {
        // Cleared first, so that started[0] below belongs to this click and not to an earlier run
        // in the same test.
        launcher.started.clear();
        ClickButton(ScenarioBrowserButtonAt(kBrowserStart));
        // A start puts up the wait dialog; closing it leaves none over the next run.
        CloseWaitDialog();
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // an EngineRun. The failure is therefore only recorded here, and the check below keeps
        // started[0] from being read on an empty list.
        EXPECT_EQ(launcher.started.size(), 1u);
        if (launcher.started.empty()) return {};
        const std::vector<std::string>& argv = launcher.started[0];
        EXPECT_EQ(argv[0], "vn.exe");
        standin::EngineCommandLine line;
        std::string error;
        // The parser gets the arguments without argv[0], the program name.
        EXPECT_TRUE(standin::ParseEngineCommandLine({argv.begin() + 1, argv.end()}, line, &error)) << error;
        return standin::RunEngineStandIn(line);
    }
    static bool Mentions(const standin::EngineRun& run, const std::string& text) {
        for (const std::string& l : run.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(BrowserOnTheDemoFolder, AScenarioChosenFromTheMenuIsReadByTheEngine) {
    OpenBrowser(kKindS, true);
    ASSERT_GT(g_scenarioList.Count(), 8);  // paging acts
    // The vectors of the list are turned into sets to ask which distinct values occur, whatever
    // rows they are in.
    std::set<int> classes(g_scenarioList.sizeClasses.begin(), g_scenarioList.sizeClasses.end());
    EXPECT_TRUE(classes.count(1) && classes.count(2) && classes.count(10));
    std::set<std::string> authors(g_scenarioList.authors.begin(), g_scenarioList.authors.end());
    EXPECT_GE(authors.size(), 5u);
    std::set<int32_t> dates(g_scenarioList.dateKeys.begin(), g_scenarioList.dateKeys.end());
    EXPECT_TRUE(dates.count(186 + 22 + 41000) && dates.count(217 + 43000) && dates.count(1000000));
    std::set<int32_t> sides(g_scenarioList.sides.begin(), g_scenarioList.sides.end());
    EXPECT_TRUE(sides.count(0) && sides.count(1));

    // Page down, then one row down: the ninth and tenth scenario.
    ClickButton(ScenarioBrowserButtonAt(kBrowserPageDown));
    ClickButton(ScenarioBrowserButtonAt(kBrowserRowDown));
    // Page down moves the selection from 0 to 8 and row down to 9; rows count from 0, so 9 is the
    // tenth scenario.
    ASSERT_EQ(g_browserSelection, 9);
    const std::string chosen = g_scenarioList.fileNames[9];
    const standin::EngineRun run = StartAndRun();
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_TRUE(Mentions(run, "start: scenario")) << chosen;
    EXPECT_TRUE(Mentions(run, "scenario: " + chosen)) << chosen;
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
}

TEST_F(BrowserOnTheDemoFolder, EveryScenarioAndSavedBattleIsReadUnderItsOption) {
    OpenBrowser(kKindS, true);
    const int scenarios = g_scenarioList.Count();
    // Opening the browser again puts the selection back on row 0, so row clicks on the down arrow
    // land exactly on that row: none for row 0, nine for row 9, with the window following past the
    // eighth title.
    for (int row = 0; row < scenarios; ++row) {
        OpenBrowser(kKindS, true);
        for (int i = 0; i < row; ++i) ClickButton(ScenarioBrowserButtonAt(kBrowserRowDown));
        const std::string file = g_scenarioList.fileNames[row];
        const standin::EngineRun run = StartAndRun();
        EXPECT_TRUE(run.ok) << file << ": " << run.error;
    }
    const struct {
        int button;
        const char* file;
        const char* start;
    } kinds[] = {{kKindS, "Solo.BTL", "start: scenario, saved battle"},
                 {kKindM, "Hosted.BTX", "start: scenario, saved battle, kind -h"},
                 {kKindE, "Mail.BTE", "start: scenario, saved battle, kind -e"},
                 {kKindH, "HotSeat.BTT", "start: scenario, saved battle, kind -t"}};
    // All four battles lie in the same folder, so a count of 1 shows that each kind lists only
    // files of its own extension.
    for (const auto& k : kinds) {
        OpenBrowser(k.button, false);
        ASSERT_EQ(g_scenarioList.Count(), 1) << k.file;
        EXPECT_EQ(g_scenarioList.fileNames[0], k.file);
        EXPECT_NE(g_scenarioList.titles[0].find("battle at Prokhorovka"), std::string::npos);
        const standin::EngineRun run = StartAndRun();
        EXPECT_TRUE(run.ok) << k.file << ": " << run.error;
        // Kind S has no option of its own, so its expected line ends at "saved battle", while the
        // others also name the option that was passed.
        EXPECT_TRUE(Mentions(run, k.start)) << k.file;
    }
    // Kind C has no file pattern for battles, so its list stays empty.
    OpenBrowser(kKindC, false);
    EXPECT_TRUE(g_scenarioList.Empty());
}

TEST_F(BrowserOnTheDemoFolder, ThePicturesOfTheScreenExist) {
    OpenBrowser(kKindS, true);
    EXPECT_EQ(std::make_pair(g_backdrop.width, g_backdrop.height), std::make_pair(uint16_t{640}, uint16_t{480}));
    EXPECT_TRUE(g_controls4Sheet.HasPixels());
    EXPECT_GE(g_controls4Sheet.width, 64);
    // Every scenario with a picture of its own shows it; the others the default.
    int own = 0;
    // A name other than the default picture means that a picture belonging to the scenario was
    // found in the folder.
    for (const std::string& f : g_scenarioList.fileNames)
        if (ScenarioPreviewFileName(f) != "Zendrel.bmp") ++own;
    EXPECT_GE(own, 3);
    EXPECT_TRUE(g_browserPreview.HasPixels());
    QImage frame;
    ASSERT_TRUE(ComposeFrontEndFrame(frame));
}
