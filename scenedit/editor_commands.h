#pragma once
// The scenario editor's menus ("MainMenu") and the string-table texts of its
// command ids.
#include <string>
#include <vector>

struct EditorMenuItem {
    int id;            // 0: a separator
    const char* text;  // menu text with '&' before the mnemonic
};

struct EditorMenu {
    const char* title;
    std::vector<EditorMenuItem> items;
};

// File, Scenario, Map, Units, Settings, Status, Display, Highlight, Options, Help.
const std::vector<EditorMenu>& ScenarioEditorMenus();
// "Status text\nTool tip" of an id; null for an id without one.
const char* ScenarioEditorStatusText(int id);
// The menu text of an id, null when no menu holds it.
const char* ScenarioEditorMenuText(int id);
