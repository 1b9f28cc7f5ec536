#pragma once
// Where the scenario editor's main window puts its map, its Unit List panel
// and its info box for a client size, and the text of the cursor-hex pane.
#include <string>

struct LayoutRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const LayoutRect&) const = default;
};

struct EditorFrameLayout {
    LayoutRect map;
    LayoutRect panel;
    bool panelShown = false;
    bool infoBoxShown = false;
    // The info box's right edge (one past its last column) and top, in client
    // coordinates; the box floats above the map.
    int infoBoxRight = 0;
    int infoBoxTop = 0;
};

// Below the tool bar area and above the status bar the map fills the width,
// less the panel's width with the Unit List on, which then stands right of
// it; with the Unit List off the info box keeps 20 pixels from the map's
// top-right corner. Sizes never go below 0.
EditorFrameLayout ComputeEditorFrameLayout(int clientWidth, int clientHeight, int toolBarHeight, int statusBarHeight,
                                           int panelWidth, bool unitList);

// "  3, 4": the cursor hex's column and row for status pane 1.
std::string CursorHexPaneText(int column, int row);
