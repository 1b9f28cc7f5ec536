#pragma once
// The two entry screens: the main menu (screen 0), from which every function
// and the editors are reached, and the scenario-type screen (screen 1),
// which chooses what the scenario browser lists.
#include <cstdint>

#include "frontend/shell/shell_state.h"
#include "frontend/shell/widgets.h"

namespace frontend {

// What screen 1 chose, g_listScenarios and g_scenarioKind, is in shell_state.h.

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
