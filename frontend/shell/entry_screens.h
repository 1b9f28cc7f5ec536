#pragma once
// The two entry screens: the main menu (screen 0), from which every function
// and the editors are reached, and the scenario-type screen (screen 1),
// which chooses what the scenario browser lists.
#include <cstdint>

#include "frontend/shell/widgets.h"

namespace frontend {

// Chosen on screen 1 and read by the scenario browser: 1 lists scenario
// files, 0 the saved battles of the kind; the kind is 'S', 'M', 'E', 'H' or 'C'.
extern uint8_t g_listScenarios;
extern char g_scenarioKind;

void InitMainMenuScreen();
void FreeMainMenuScreen();
void DrawMainMenuScreen();
void HandleMainMenuMouseDown(int16_t x, int16_t y);
void HandleMainMenuMouseUp(int16_t x, int16_t y);

void InitScenarioTypeScreen();
void FreeScenarioTypeScreen();
void DrawScenarioTypeScreen();
void HandleScenarioTypeMouseDown(int16_t x, int16_t y);
void HandleScenarioTypeMouseUp(int16_t x, int16_t y);

// The buttons of the screens while they are set up (for tests and tools).
enum MainMenuButton { kScenariosButton, kCampaignsButton, kGeneratorButton, kScenarioEditorButton,
                      kRandomMapButton, kOrgEditorButton, kMainExitButton, kMainMenuButtonCount };
enum ScenarioTypeButton { kKindS, kKindM, kKindC, kKindE, kKindH, kTypeBackButton, kTypeExitButton,
                          kListScenariosButton, kListBattlesButton, kScenarioTypeButtonCount };
const ScreenButton& MainMenuButtonAt(int index);
const ScreenButton& ScenarioTypeButtonAt(int index);

// Puts screens 0 and 1 into the screen table.
void RegisterEntryScreens();

}  // namespace frontend
