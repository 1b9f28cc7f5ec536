#pragma once
// The state of the scenario browser's screen while it is set up. Each line
// says who writes the value and who reads it.
#include "frontend/browser/scenario_list.h"
#include "frontend/shell/bitmap.h"

namespace frontend {

// The listed files: written by RefreshScenarioList (at set-up and on every
// sort press), freed by the screen's Free; read by its Draw, Texts and mouse
// handlers.
extern ScenarioList g_scenarioList;
// The facts of the selected row: written whenever the selection moves and by
// RefreshScenarioList; read by the screen's Texts.
extern ScenarioInfo g_scenarioInfo;
// The selected row and the first of the visible rows: written by
// RefreshScenarioList and the arrow and page buttons; read by Draw, Texts and
// the start of the engine.
extern int g_browserSelection;
extern int g_browserFirstRow;
// The sort key (ScenarioSortKey): written by the set-up and the sort buttons,
// read by RefreshScenarioList.
extern int g_browserSortKey;
// The selected row's picture: written by LoadScenarioPreview, read by Draw.
extern Bitmap g_browserPreview;

}  // namespace frontend
