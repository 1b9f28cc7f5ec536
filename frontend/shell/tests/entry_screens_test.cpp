/*
 * Plays the main menu and the scenario type screen with the mouse and checks what they leave
 * behind: the requested screen, the recorded program starts, the chosen kind and list, the button
 * states and the drawn faces. A click only writes g_requestedScreen; the switch itself happens in
 * the timer tick that ShowScreen runs. Points are given in picture coordinates, and direct calls
 * to the dispatch add the picture's corner (192, 144) by hand.
 */
#include "frontend/shell/entry_screens.h"

#include "frontend/shell/testing/shell_fixture.h"

using namespace frontend;
using frontend::testing::Rgb;
using frontend::testing::ShellTest;

namespace {

class EntryScreensTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A sheet whose faces are told apart by colour: each face position of
        // these screens in a colour of its own.
        Picture("controls.bmp", 400, 200, [](int x, int y) {
            // Right and bottom edges are left out, so neighbouring faces do not overlap: x = 32
            // belongs to the second face alone.
            auto in = [&](int fx, int fy, int w, int h) { return x >= fx && x < fx + w && y >= fy && y < fy + h; };
            if (in(0, 111, 32, 32)) return Rgb{10, 200, 10};
            if (in(32, 111, 32, 32)) return Rgb{200, 10, 10};
            if (in(194, 0, 97, 27)) return Rgb{10, 10, 200};
            if (in(291, 0, 97, 27)) return Rgb{200, 200, 10};
            if (in(0, 144, 28, 29)) return Rgb{100, 100, 100};
            if (in(28, 144, 28, 29)) return Rgb{250, 250, 250};
            return Rgb{0, 0, 0};
        });
        // The sheets are loaded at start-up, so the picture has to be in the game folder before
        // this call.
        Start();
        // The 640 x 480 picture is centred: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144. A
        // corner other than zero exposes a handler that mixes up window and picture coordinates.
        g_screenOriginX = 192;  // as on a 1024 x 768 screen
        g_screenOriginY = 144;
    }
    void ShowScreen(int16_t id) {
        g_requestedScreen = id;
        HandleTimer();
        ASSERT_EQ(g_currentScreen, id);
    }
    // Calls the screen's draw handler directly, without a window or a paint event, and reads the
    // result from the back buffer.
    Pixel Drawn(int x, int y) {
        FindScreen(g_currentScreen)->draw();
        return g_backBuffer.At(x, y);
    }
};

}  // namespace

TEST_F(EntryScreensTest, MainMenuButtonsRequestTheirScreensOrStartTheirPrograms) {
    using V = std::vector<std::string>;
    const struct {
        int x, y;
        int16_t screen;
        V program;
    } cases[] = {
        {80, 170, SCREEN_SCENARIO_TYPE, {}},
        {80, 230, SCREEN_CAMPAIGN_SELECT, {}},
        {80, 290, SCREEN_BATTLE_GENERATOR, {}},
        {330, 170, SCREEN_QUIT, V{"vnedit.exe", "-f"}},
        {330, 230, SCREEN_RANDOM_MAP, {}},
        {330, 290, SCREEN_QUIT, V{"vnorg.exe", "-f"}},
        {300, 440, SCREEN_QUIT, V{"kp.exe"}},  // "kp.exe " and an empty media folder
    };
    for (const auto& c : cases) {
        // Put back for each case: otherwise the request of the case before could satisfy the
        // check, and a quit still pending could keep the next program from starting.
        g_requestedScreen = SCREEN_MAIN_MENU;
        launcher.started.clear();
        Click(c.x, c.y);
        EXPECT_EQ(g_requestedScreen, c.screen) << c.x << "," << c.y;
        if (c.program.empty()) {
            EXPECT_TRUE(launcher.started.empty());
        } else {
            ASSERT_EQ(launcher.started.size(), 1u);
            EXPECT_EQ(launcher.started[0], c.program);
            // The front end does not wait for the program to end.
            EXPECT_FALSE(launcher.waited[0]);
        }
    }
    EXPECT_TRUE(g_music);  // editors and tools leave the music playing
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EntryScreensTest, MainMenuDrawsFacesFromTheSheetAndActsOnReleaseAnywhere) {
    ShowScreen(SCREEN_MAIN_MENU);
    EXPECT_EQ(Drawn(75, 162), PackColour(10, 200, 10));
    EXPECT_EQ(Drawn(275, 427), PackColour(10, 10, 200));
    // The press alone changes state and face, from the sheet's face at (0, 111) to the one at (32,
    // 111); the request follows with the release.
    DispatchMouseDown(192 + 80, 144 + 170);
    EXPECT_EQ(MainMenuButtonAt(kScenariosButton).state, 1);
    EXPECT_EQ(Drawn(75, 162), PackColour(200, 10, 10));
    DispatchMouseUp(192 + 600, 144 + 20);  // moved away: it still acts
    EXPECT_EQ(MainMenuButtonAt(kScenariosButton).state, 0);
    EXPECT_EQ(g_requestedScreen, SCREEN_SCENARIO_TYPE);
}

TEST_F(EntryScreensTest, ExitGivesKpTheMediaFolderAndQuits) {
    // Set after Start and still used, so the folder is read at the click. It reaches the program
    // with a slash added at the end.
    SetMediaFolder("/media/cd");
    Click(300, 440);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"kp.exe", "/media/cd/"}));
    g_requestedScreen = SCREEN_MAIN_MENU;
    SetMediaFolder("-x dir");  // a folder name never becomes an option
    Click(300, 440);
    // The leading "./" keeps the dash from being the first character of the argument. The list was
    // not cleared, so this start is entry 1.
    EXPECT_EQ(launcher.started[1], (std::vector<std::string>{"kp.exe", "./-x dir/"}));
    // kp.exe that does not start: the player is told, and the front end still quits.
    g_requestedScreen = SCREEN_MAIN_MENU;
    launcher.failNext = true;
    Click(300, 440);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Program Start Error");
}

// A failed editor start leaves the menu open, unlike a failed kp.exe, after which the front end
// quits all the same.
TEST_F(EntryScreensTest, AnEditorThatDoesNotStartLeavesTheMenuOpenAndADoubleClickStartsOnce) {
    launcher.failNext = true;
    Click(330, 170);
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, launcher.failMessage);
    EXPECT_EQ(MainMenuButtonAt(kScenarioEditorButton).state, 0);
    // Press, release, press, release before the next tick: one start.
    Click(330, 170);
    Click(330, 170);
    // The failed attempt is not in the list, and the second click adds nothing because the first
    // has already asked to quit.
    EXPECT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
}

TEST_F(EntryScreensTest, ScenarioTypeChoosesKindAndListOnThePress) {
    ShowScreen(SCREEN_SCENARIO_TYPE);
    EXPECT_EQ(g_scenarioKind, 'S');
    EXPECT_EQ(g_listScenarios, 1);
    EXPECT_EQ(ScenarioTypeButtonAt(kKindS).state, 1);
    EXPECT_EQ(Drawn(266, 171), PackColour(250, 250, 250));
    EXPECT_EQ(Drawn(266, 371), PackColour(100, 100, 100));
    // 'S' is selected on entry, so it comes last; in this order each press has to move the
    // selection.
    const struct {
        int y;
        char kind;
        int button;
    } kinds[] = {{380, 'H', kKindH}, {230, 'M', kKindM}, {280, 'C', kKindC}, {330, 'E', kKindE}, {180, 'S', kKindS}};
    for (const auto& k : kinds) {
        DispatchMouseDown(192 + 270, 144 + k.y);
        EXPECT_EQ(g_scenarioKind, k.kind);
        // The kinds behave as a radio group: exactly one is down. The loop relies on their button
        // numbers being consecutive.
        for (int b = kKindS; b <= kKindH; ++b) EXPECT_EQ(ScenarioTypeButtonAt(b).state, b == k.button ? 1 : 0);
        DispatchMouseUp(192 + 270, 144 + k.y);
    }
    DispatchMouseDown(192 + 270, 144 + 380);  // 'H', then the scenario files
    // No release follows: the list buttons act on the press, and the kind chosen before stays 'H'.
    DispatchMouseDown(192 + 80, 144 + 110);
    EXPECT_EQ(g_requestedScreen, SCREEN_SCENARIO_BROWSER);
    EXPECT_EQ(g_listScenarios, 1);
    EXPECT_EQ(g_scenarioKind, 'H');
    DispatchMouseDown(192 + 340, 144 + 110);
    EXPECT_EQ(g_listScenarios, 0);
    EXPECT_EQ(ScenarioTypeButtonAt(kListBattlesButton).state, 1);
    EXPECT_EQ(ScenarioTypeButtonAt(kListScenariosButton).state, 0);
    // Every entry of the screen starts again from 'S' and the scenario files.
    g_requestedScreen = SCREEN_MAIN_MENU;
    // This tick leaves the screen, so that the next ShowScreen is a real entry. The kind is 'H'
    // and the list 0 by now, so the defaults found afterwards must come from that entry.
    HandleTimer();
    ShowScreen(SCREEN_SCENARIO_TYPE);
    EXPECT_EQ(g_scenarioKind, 'S');
    EXPECT_EQ(g_listScenarios, 1);
}

TEST_F(EntryScreensTest, ScenarioTypeBackAndExitActOnlyWhenReleasedOverThem) {
    ShowScreen(SCREEN_SCENARIO_TYPE);
    DispatchMouseDown(192 + 140, 144 + 450);
    EXPECT_EQ(ScenarioTypeButtonAt(kTypeBackButton).state, 1);
    // Released elsewhere, the button comes up and nothing is requested; the main menu's buttons
    // would still act.
    DispatchMouseUp(192 + 300, 144 + 300);
    EXPECT_EQ(ScenarioTypeButtonAt(kTypeBackButton).state, 0);
    EXPECT_EQ(g_requestedScreen, SCREEN_SCENARIO_TYPE);
    Click(140, 450);
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    // No tick has run since Back was clicked, so this screen is still the current one and receives
    // the presses on its exit button.
    DispatchMouseDown(192 + 410, 144 + 450);
    DispatchMouseUp(192 + 10, 144 + 10);
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    Click(410, 450);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    EXPECT_TRUE(launcher.started.empty());  // the exit of this screen starts nothing
}
