#pragma once
// The map view the scenario editor's frame drives. The frame speaks only the
// operations below, which the full map view (with its 3D contents) has by
// the same names; until it stands in the map view folder this thin layer
// gives them on the 2D scenario view.
#include <array>

#include "mapview/scenario_map_view.h"

using EditorMapViewBase = CScenarioMapView;

class EditorMapView : public EditorMapViewBase {
public:
    static constexpr int kMaxMembers = 8;

    explicit EditorMapView(CScenario* scenario, int surfaceWidth = 0, int surfaceHeight = 0,
                           QWidget* parent = nullptr)
        : EditorMapViewBase(scenario, surfaceWidth, surfaceHeight, parent) {}

    // Rows of the hot-spot stack chosen in the unit list; 8 and more are ignored.
    void SetSelectedStackMembers(const int* rows, int count);
    void ClearSelectedStackMembers() { members_.fill(false); }
    bool IsStackMemberSelected(int row) const { return row >= 0 && row < kMaxMembers && members_[row]; }

    void SetHotSpot(int column, int row) override;
    // The hot spot in map terms, and making a map hex the hot spot.
    HexPos GetMapHotSpot() const { return RotateHex(GetHotSpot()); }
    void SelectMapHex(int column, int row);
    void SelectMapHexWithMembers(int column, int row, const int* rows, int count);
    // Redraws a map hex.
    void RedrawMapHexAt(int column, int row) { RedrawMapHex(column, row); }

    void RotateMap() { RotateMapKeepingHotSpot(); }
    // After a new or loaded scenario.
    void ReloadScenario();

    void ToggleUnitBases();
    bool AreUnitBasesOn() const { return unitBases_; }
    // The fires of a hex follow its wreck points; they burn in 3D only.
    void UpdateFireAnimation(int column, int row) { (void)column, (void)row; }
    void RemoveFireAnimations(int column, int row) { (void)column, (void)row; }

private:
    void SetMembers(const int* rows, int count);

    std::array<bool, kMaxMembers> members_{};
    bool unitBases_ = false;
};
