/*
 * Runs the main menu and the scenario type screen, each built from a constant table of button
 * specs. RegisterEntryScreens hands their functions to RegisterScreen; a screen's Init loads the
 * shared backdrop and creates its buttons, which the draw and mouse functions use until Free
 * destroys them. A button's state carries a press over to the release that acts on it, except that
 * the scenario type screen takes the kind and the list on the press. To change screens, a handler
 * writes g_requestedScreen.
 */
#include "frontend/shell/entry_screens.h"

#include <array>
#include <string>

#include "frontend/common/random_numbers.h"
#include "frontend/shell/back_buffer.h"
#include "frontend/shell/front_end.h"
#include "platform/core/program_start.h"
#include "platform/ui/program_launcher.h"

namespace frontend {

// 1 stands for scenarios, 0 for battles. Each initialization of the scenario type screen puts it
// back to 1.
uint8_t g_listScenarios = 1;
// Holds one of kKindLetters and has to agree with the kind button whose state is 1.
char g_scenarioKind = 'S';

namespace {

// The two number pairs at the end lie one button width apart: 0, 111 and 32, 111.
constexpr ButtonSpec kRound(int16_t x, int16_t y) { return {x, y, 32, 32, 0, 111, 32, 111}; }
constexpr ButtonSpec kRadio(int16_t y) { return {266, y, 28, 29, 0, 144, 28, 144}; }

// The order must match the button constants, because HandleMainMenuMouseUp switches on the array
// index.
constexpr std::array<ButtonSpec, kMainMenuButtonCount> kMainMenuSpecs = {{
    kRound(75, 162),                       // scenarios and battles
    kRound(75, 223),                       // campaigns
    kRound(75, 284),                       // battle generator
    kRound(320, 162),                      // scenario editor
    kRound(320, 223),                      // random map
    kRound(320, 284),                      // organization editor
    {275, 427, 97, 27, 194, 0, 291, 0},    // exit
}};

// The kinds come first because the index of a kind button also picks its letter from kKindLetters;
// moving a row means changing the constants too.
constexpr std::array<ButtonSpec, kScenarioTypeButtonCount> kScenarioTypeSpecs = {{
    kRadio(171), kRadio(221), kRadio(271), kRadio(321), kRadio(371),  // kinds S, M, C, E, H
    {137, 442, 97, 28, 0, 54, 97, 54},                                // back
    {408, 442, 97, 28, 194, 0, 291, 0},                               // exit
    kRound(75, 105),                                                  // scenarios
    kRound(335, 105),                                                 // battles
}};

constexpr char kKindLetters[] = {'S', 'M', 'C', 'E', 'H'};

std::array<ScreenButton, kMainMenuButtonCount> g_mainMenuButtons;
std::array<ScreenButton, kScenarioTypeButtonCount> g_scenarioTypeButtons;

// Both arrays share N, so a spec table whose length differs from the button array does not
// compile.
template <std::size_t N>
void CreateButtons(std::array<ScreenButton, N>& buttons, const std::array<ButtonSpec, N>& specs) {
    for (std::size_t i = 0; i < N; ++i) buttons[i] = CreateButtonFromSheet(specs[i], g_controlsSheet);
}

template <std::size_t N>
void DestroyButtons(std::array<ScreenButton, N>& buttons) {
    for (ScreenButton& b : buttons) DestroyScreenButton(b);
}

template <std::size_t N>
void DrawScreen(const std::array<ScreenButton, N>& buttons) {
    // Goes first, since it would paint over the buttons. If the backdrop has no pixels, this
    // writes nothing and the buffer keeps what it held.
    BlitToBackBuffer(0, 0, &g_backdrop, 0, 0, kPictureWidth, kPictureHeight);
    for (const ScreenButton& b : buttons) DrawButton(b);
}

void StartEditorOrTool(const char* commandLine) { StartToolProgram(commandLine); }

void ExitThroughKp() {
    // kp.exe gets the media folder as its only argument ("kp.exe " alone
    // without one). The front end quits even when kp.exe cannot be started:
    // the player asked to leave, and the message has told why it did not run.
    const std::string cd = GetCdPath();
    const std::string line = "kp.exe " + (cd.empty() ? std::string() : platform::FileNameArgument(cd));
    platform::ui::StartProgramOrTell(line, g_mainWindow);
    g_requestedScreen = SCREEN_QUIT;
}

}  // namespace

// The index is not checked here or in the next function; it has to be from 0 to one less than the
// button count.
const ScreenButton& MainMenuButtonAt(int index) { return g_mainMenuButtons[index]; }
const ScreenButton& ScenarioTypeButtonAt(int index) { return g_scenarioTypeButtons[index]; }

void InitMainMenuScreen() {
    // Runs at each initialization of the main menu, not once per program.
    SeedRandom();
    LoadBitmapFile(g_backdrop, "Menuscrn.bmp");
    CreateButtons(g_mainMenuButtons, kMainMenuSpecs);
}

// The backdrop is not freed, so the next screen still has this picture if its own file cannot be
// opened.
void FreeMainMenuScreen() { DestroyButtons(g_mainMenuButtons); }

void DrawMainMenuScreen() { DrawScreen(g_mainMenuButtons); }

// Only marks the button; the action waits for the release.
void HandleMainMenuMouseDown(int16_t x, int16_t y) {
    for (ScreenButton& b : g_mainMenuButtons)
        if (HitTestButton(b, x, y)) SetButtonState(b, 1);
}

void HandleMainMenuMouseUp(int16_t, int16_t) {
    // No second hit test: a press released anywhere still acts.
    for (int i = 0; i < kMainMenuButtonCount; ++i) {
        ScreenButton& b = g_mainMenuButtons[i];
        if (b.state != 1) continue;
        // Cleared before the action, so a further release finds state 0 and does not repeat it.
        SetButtonState(b, 0);
        switch (i) {
            case kScenariosButton: g_requestedScreen = SCREEN_SCENARIO_TYPE; break;
            case kCampaignsButton: g_requestedScreen = SCREEN_CAMPAIGN_SELECT; break;
            case kGeneratorButton: g_requestedScreen = SCREEN_BATTLE_GENERATOR; break;
            case kScenarioEditorButton: StartEditorOrTool("vnedit.exe -f"); break;
            case kRandomMapButton: g_requestedScreen = SCREEN_RANDOM_MAP; break;
            case kOrgEditorButton: StartEditorOrTool("vnorg.exe -f"); break;
            case kMainExitButton: ExitThroughKp(); break;
        }
    }
}

void InitScenarioTypeScreen() {
    LoadBitmapFile(g_backdrop, "scentype.bmp");
    CreateButtons(g_scenarioTypeButtons, kScenarioTypeSpecs);
    // The lit button and g_scenarioKind are set together so that they agree. A kind chosen on an
    // earlier visit is lost here.
    SetButtonState(g_scenarioTypeButtons[kKindS], 1);
    g_scenarioKind = 'S';
    g_listScenarios = 1;
}

void FreeScenarioTypeScreen() { DestroyButtons(g_scenarioTypeButtons); }

void DrawScenarioTypeScreen() { DrawScreen(g_scenarioTypeButtons); }

void HandleScenarioTypeMouseDown(int16_t x, int16_t y) {
    auto& b = g_scenarioTypeButtons;
    // The list buttons act on the press: the kind is chosen before them.
    if (HitTestButton(b[kListScenariosButton], x, y)) {
        // The two list buttons exclude each other: setting one clears the other, and
        // g_listScenarios follows.
        SetButtonState(b[kListScenariosButton], 1);
        SetButtonState(b[kListBattlesButton], 0);
        g_listScenarios = 1;
        g_requestedScreen = SCREEN_SCENARIO_BROWSER;
    }
    if (HitTestButton(b[kListBattlesButton], x, y)) {
        SetButtonState(b[kListBattlesButton], 1);
        SetButtonState(b[kListScenariosButton], 0);
        g_listScenarios = 0;
        g_requestedScreen = SCREEN_SCENARIO_BROWSER;
    }
    for (int k = kKindS; k <= kKindH; ++k) {
        if (!HitTestButton(b[k], x, y)) continue;
        // Works as a radio group: a press on the second button sets the five states to 0, 1, 0, 0,
        // 0 and the kind to 'M'. A press outside the group changes nothing, so one kind stays
        // chosen.
        for (int other = kKindS; other <= kKindH; ++other) SetButtonState(b[other], other == k ? 1 : 0);
        g_scenarioKind = kKindLetters[k];
    }
    // Back and exit are only marked here; HandleScenarioTypeMouseUp decides whether they act.
    if (HitTestButton(b[kTypeBackButton], x, y)) SetButtonState(b[kTypeBackButton], 1);
    if (HitTestButton(b[kTypeExitButton], x, y)) SetButtonState(b[kTypeExitButton], 1);
}

// Unlike the main menu, this tests the position again: a release away from the pressed button
// clears its state but requests no screen, so the player can still cancel.
void HandleScenarioTypeMouseUp(int16_t x, int16_t y) {
    auto& b = g_scenarioTypeButtons;
    if (b[kTypeBackButton].state == 1) {
        SetButtonState(b[kTypeBackButton], 0);
        if (HitTestButton(b[kTypeBackButton], x, y)) g_requestedScreen = SCREEN_MAIN_MENU;
    }
    if (b[kTypeExitButton].state == 1) {
        SetButtonState(b[kTypeExitButton], 0);
        if (HitTestButton(b[kTypeExitButton], x, y)) g_requestedScreen = SCREEN_QUIT;
    }
}

void RegisterEntryScreens() {
    // The functions are matched by position. Neither screen supplies the fourth one, hence the
    // nullptr, which must stay to keep the mouse functions in their places.
    RegisterScreen(SCREEN_MAIN_MENU, {InitMainMenuScreen, FreeMainMenuScreen, DrawMainMenuScreen, nullptr,
                                      HandleMainMenuMouseDown, HandleMainMenuMouseUp, NoTimerAction});
    RegisterScreen(SCREEN_SCENARIO_TYPE, {InitScenarioTypeScreen, FreeScenarioTypeScreen, DrawScenarioTypeScreen,
                                          nullptr, HandleScenarioTypeMouseDown, HandleScenarioTypeMouseUp,
                                          NoTimerAction});
}

}  // namespace frontend
