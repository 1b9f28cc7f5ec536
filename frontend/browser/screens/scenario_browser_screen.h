#pragma once
// Screen 8, the scenario browser: the scenario files or the saved battles of
// the kind chosen on screen 1, eight titles at a time, the selected file's
// facts, description and preview picture, six sort keys, and the start of the
// engine on the selected file. A row is selected only with the arrow and page
// buttons; clicking a title does nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/browser/scenario_list.h"
#include "frontend/browser/screens/browser_state.h"
#include "frontend/shell/bitmap.h"
#include "frontend/shell/screen_image.h"
#include "frontend/shell/widgets.h"

namespace frontend {

enum ScenarioBrowserButton {
    kBrowserMainMenu, kBrowserStart, kBrowserExit,
    kBrowserRowUp, kBrowserRowDown, kBrowserPageUp, kBrowserPageDown,
    kBrowserTextUp, kBrowserTextDown,
    // The sort buttons, one radio group.
    kBrowserSortSizeClass, kBrowserSortLength, kBrowserSortDate, kBrowserSortSide, kBrowserSortFileName,
    kBrowserSortAuthor,
    kScenarioBrowserButtonCount
};
inline constexpr int kBrowserRows = 8;       // titles shown at a time
inline constexpr int kBrowserTextLines = 8;  // description lines shown at a time

ScreenButton& ScenarioBrowserButtonAt(int index);
// The sort key of a sort button.
int SortKeyOfButton(int index);
// What screen 1 chose.
ScenarioListChoice CurrentScenarioListChoice();

void InitScenarioBrowserScreen();
void FreeScenarioBrowserScreen();
void DrawScenarioBrowserScreen();
void DrawScenarioBrowserTexts(ScreenTextDC& dc);
void HandleScenarioBrowserMouseDown(int16_t x, int16_t y);
void HandleScenarioBrowserMouseUp(int16_t x, int16_t y);

// The list of the current choice, sorted by the current key (the battles of
// 'C': none).
void ListScenarioFiles();
// Reads the folder again: selection, first row and text scroll back to 0,
// eight text lines visible, the first row's facts and preview.
void RefreshScenarioList();
void SetSortKey(int key);
// The selected file's picture ("A.SCN" -> "A.bmp"), else "Zendrel.bmp".
std::string ScenarioPreviewFileName(const std::string& fileName);
void LoadScenarioPreview();
// Starts the engine on the selected row (or without a file on an empty list)
// and quits; when the engine cannot start, the player stays here.
void StartSelectedScenario();

// One text of the screen at its place, in a Windows colour value.
struct BrowserText {
    int x, y;
    std::string text;
    uint32_t colour;
};
// What DrawScenarioBrowserTexts draws.
std::vector<BrowserText> ScenarioBrowserTexts();

// Puts screen 8 into the screen table.
void RegisterScenarioBrowserScreen();

}  // namespace frontend
