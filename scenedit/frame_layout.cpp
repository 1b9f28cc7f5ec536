/*
 * Divides the client area into map, panel and info box corner by arithmetic alone, touching no
 * window.
 */
#include "scenedit/frame_layout.h"

#include <algorithm>

#include "platform/core/text_writer.h"

EditorFrameLayout ComputeEditorFrameLayout(int clientWidth, int clientHeight, int toolBarHeight, int statusBarHeight,
                                           int panelWidth, bool unitList) {
    EditorFrameLayout out;
    int y = std::max(0, toolBarHeight);
    int h = std::max(0, clientHeight - statusBarHeight - y);
    int p = unitList ? std::clamp(panelWidth, 0, std::max(0, clientWidth)) : 0;
    out.map = {0, y, std::max(0, clientWidth - p), h};
    out.panelShown = unitList;
    // A 1000 pixel client with a 200 pixel panel puts the panel at x 800; with the list off it
    // keeps its requested width, starting at the map's right edge.
    out.panel = {out.map.width, y, unitList ? p : std::max(0, panelWidth), h};
    out.infoBoxShown = !unitList;
    out.infoBoxRight = out.map.x + out.map.width - 20;
    out.infoBoxTop = out.map.y + 20;
    return out;
}

std::string CursorHexPaneText(int column, int row) { return platform::StrPrintf("  %d, %d", column, row); }
