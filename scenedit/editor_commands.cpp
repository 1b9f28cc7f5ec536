/*
 * Holds the editor's command ids with their menu texts and status texts in two fixed tables, and
 * looks the texts up by id. The menu table also gives the menus their order, separators and
 * mnemonics. The status table covers only some of the menu ids and adds a few that no menu holds,
 * such as 1300 to 1302, so an id may be known to one table, to both or to neither.
 */
#include "scenedit/editor_commands.h"

#include <map>

// The table is built on the first call and kept until the program ends, so the reference and the
// text pointers in it may be stored. Ids do not rise steadily within a menu (603 follows 606 in
// Settings), and 507 and 508 stand among the 400s in Units, so neither position nor number range
// can be used to find an item.
const std::vector<EditorMenu>& ScenarioEditorMenus() {
    static const std::vector<EditorMenu> menus = {
        {"&File", {{101, "&New..."}, {102, "&Open..."}, {103, "&Save"}, {104, "Save &As..."}, {0, nullptr}, {105, "E&xit"}}},
        {"&Scenario",
         {{201, "&Header..."}, {202, "&Conditions..."}, {203, "&Description..."}, {204, "&Airplanes..."}, {0, nullptr},
          {205, "Display &File Names"}}},
        {"&Map",
         {{301, "Toggle &Improved Hex"}, {302, "Toggle &Trench Hex"}, {303, "Toggle &Blocked Hex"},
          {305, "Add/Clear &Mines"}, {306, "Toggle &Bunker Hex"}, {307, "Toggle &Pillbox Hex"},
          {309, "Add/Delete &Wrecks"}, {310, "Add/Delete &Rubble"}, {0, nullptr}, {311, "&Damage Hex Sides"},
          {312, "Place/Remove &Pontoon Bridge"}, {313, "Toggle Damaged &Bridge"}, {314, "Set/Clear &Objective Hex..."}}},
        {"&Units",
         {{401, "Increase &Strength"}, {402, "Decrease &Strength"}, {403, "Increase &Morale"},
          {404, "Decrease &Morale"}, {405, "Increase &Action Points"}, {406, "Decrease &Action Points"},
          {407, "Toggle &Disrupted"}, {408, "Toggle &Fatigue"}, {409, "Toggle &Fixed"}, {0, nullptr},
          {410, "To &Top of Stack"}, {411, "To &Bottom of Stack"}, {412, "&Load/Unload"},
          {413, "Toggle Digging-&In"}, {507, "&Turn Counterclockwise"}, {508, "&Turn Clockwise"}, {0, nullptr},
          {414, "&Remove From Map"}, {0, nullptr}, {415, "&Forces Dialog..."}}},
        {"S&ettings",
         {{601, "Add &Reinforcements"}, {602, "View/Delete &Reinforcements"}, {0, nullptr}, {605, "Add &Release"},
          {606, "View/Delete &Releases"}, {0, nullptr}, {603, "Add &Off-Board Artillery..."},
          {604, "Delete &Off-Board Artillery..."}}},
        {"S&tatus", {{801, "&Strength..."}, {802, "&Objectives..."}}},
        {"&Display",
         {{901, "&Units Off"}, {902, "Unit &Bases"}, {903, "S&pecials On Top"}, {904, "Ob&jectives"},
          {906, "&Visible Hexes"}, {909, "&Hex Contours"}, {911, "Map &Coordinates"}, {912, "&Opaque Infobox"},
          {0, nullptr}, {905, "&Locations..."}, {907, "Find Or&g..."}, {908, "Jump &Map..."}, {0, nullptr},
          {915, "&3D Normal View"}, {916, "&3D Zoom-Out View"}, {917, "&3D Extreme Zoom-Out View"},
          {914, "&2D Normal View"}, {913, "&2D Zoom-Out View"}, {0, nullptr}, {918, "&Rotate Map"}}},
        {"&Highlight",
         {{1001, "&Disrupted Units"}, {1002, "&Indirect Fire Units"}, {1003, "&Organization"},
          {1004, "&Mine-Clearing Units"}, {1005, "&Leaders"}, {1006, "&Headquarters"}, {1007, "&Fixed Units"}}},
        {"&Options",
         {{1101, "&Prompt for Scenario"}, {1102, "&Beep on Error"}, {1103, "&Blink Hot Spot"}, {1104, "Auto &Scroll"},
          {1105, "&Smooth Scroll"}, {1106, "&Hex Outlines"}, {1107, "&Unit List"}, {1108, "Graphical Unit &Icons"}}},
        {"&Help", {{1201, "&General Help (F1)"}, {1202, "&About "}}},
    };
    return menus;
}

// The lookup leaves the map unchanged for an unknown id, and the text returned is a literal that
// nobody has to free. A menu command may well have no entry: 301 gives null here, although
// ScenarioEditorMenuText knows it.
const char* ScenarioEditorStatusText(int id) {
    static const std::map<int, const char*> texts = {
        {101, "Start new battle\nNew Battle"},
        {102, "Open old battle\nOld Battle"},
        {103, "Save current battle\nSave Battle"},
        {104, "Save current battle under different name\nSave Battle As"},
        {105, "Exit program\nExit"},
        {201, "Establish scenario header values\nHeader Values"},
        {202, "Establish ground and foliage conditions\nConditions"},
        {203, "Edit scenario description\nDescription"},
        {204, "Pick the airplanes for current scenario\nPick Airplanes"},
        {308, "Toggle Caves in current hex\nToggle Cave"},
        {415, "Display Unit Dialog\nUnit Dialog"},
        {601, "Add reinforcements\nAdd Reinf"},
        {602, "View/delete reinforcements\nView/Delete Reinf"},
        {605, "Add release to current scenario\nAdd Release"},
        {606, "View/delete releases in current scenario\nView/Delete Releases"},
        {801, "Display current strengths\nShow Strengths"},
        {802, "Display objectives\nShow Objectives"},
        {901, "Toggle display of units\nToggle Units"},
        {918, "Display map from opposite side\nRotate Map"},
        {1003, "Highlight units based on organization\nHighlight Organization"},
        {1300, "Zoom-In map display\nZoom-In"},
        {1301, "Zoom-Out map display\nZoom-Out"},
        {1302, "Cycle units in stack\nCycle Stack"},
        {1401, "Put program in mode to place units on map\nPlace Mode"},
        {1402, "Put program in mode to move units on map\nMove Mode"},
    };
    const auto it = texts.find(id);
    return it == texts.end() ? nullptr : it->second;
}

// Walks the menus in order and returns the first match; an id stands in one place only, so the
// order does not matter for real commands. Id 0 meets the separator in the File menu and gives its
// null text, the same answer as for an unknown id. The '&' is still in the text, so a caller that
// wants plain words must take it out.
const char* ScenarioEditorMenuText(int id) {
    for (const EditorMenu& menu : ScenarioEditorMenus())
        for (const EditorMenuItem& item : menu.items)
            if (item.id == id) return item.text;
    return nullptr;
}
