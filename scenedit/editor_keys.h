#pragma once
// The scenario editor's key table ("ProgramAccel") and its tool bar slots.
#include <vector>

#include "platform/ui/key_table.h"

const platform::ui::KeyTable& ScenarioEditorKeys();

// The 45 tool bar slots, left to right; 0 is a separator.
const std::vector<int>& ScenarioEditorToolBarSlots();
