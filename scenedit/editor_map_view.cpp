/*
 * Keeps the hot spot and the marked rows of its stack in step and redraws what they affect.
 * SetHotSpot takes coordinates as shown, while the two SelectMapHex methods take map coordinates
 * and rotate them first.
 */
#include "scenedit/editor_map_view.h"

#include "mapview/hex_grid_view.h"

// Replaces the earlier marks. Rows outside 0 to kMaxMembers - 1 are skipped, and a count of 0
// leaves none marked.
void EditorMapView::SetMembers(const int* rows, int count) {
    members_.fill(false);
    for (int i = 0; i < count; ++i)
        if (rows[i] >= 0 && rows[i] < kMaxMembers) members_[rows[i]] = true;
}

void EditorMapView::SetSelectedStackMembers(const int* rows, int count) {
    SetMembers(rows, count);
    if (Is3DMode(GetViewMode()) && count > 0) SetClickedStackIndex(rows[0]);
    const HexPos hot = GetHotSpot();
    RedrawHex(hot.column, hot.row);
}

void EditorMapView::SetHotSpot(int column, int row) {
    ClearSelectedStackMembers();
    EditorMapViewBase::SetHotSpot(column, row);
    if (AreVisibleHexesOn()) Redraw();
}

void EditorMapView::SelectMapHex(int column, int row) {
    const HexPos shown = RotateHex(column, row);
    SetHotSpot(shown.column, shown.row);
}

void EditorMapView::SelectMapHexWithMembers(int column, int row, const int* rows, int count) {
    const HexPos shown = RotateHex(column, row);
    // The base version is called because this class's SetHotSpot would also clear the members.
    EditorMapViewBase::SetHotSpot(shown.column, shown.row);
    SetMembers(rows, count);
    if (AreVisibleHexesOn()) Redraw();
}

void EditorMapView::ReloadScenario() {
    ResetForScenario(GetScenario()->Header().conditions, false);
    ClearSelectedStackMembers();
    Redraw();
}

void EditorMapView::ToggleUnitBases() {
    unitBases_ = !unitBases_;
    Redraw();
}
