#pragma once
// The scenario on the map: unit stacks as counters with depth edges and
// highlight marks, hex specials, objectives, target and light marks, pontoon
// bridges and their labels, the assault marker, and the shading of what the
// hot spot cannot see or what lies dark at night (2D; the 3D contents belong
// to the map view above). It answers the terrain layer's per-hex questions
// from the scenario and finds the file of a unit figure.
#include <memory>
#include <string>

#include "gamedata/scenario.h"
#include "mapview/map_input_view.h"

enum HighlightMode : int {
    kHighlightNone = 0,
    kHighlightDisrupted = 4,
    kHighlightIndirectFire = 5,
    kHighlightMineClearing = 7,
    kHighlightLeaders = 8,
    kHighlightHeadquarters = 9,
    kHighlightFixed = 10,
    kHighlightOrganization = 11,
};

class CScenarioMapView : public CMapInputView {
public:
    explicit CScenarioMapView(CScenario* scenario, int surfaceWidth = 0, int surfaceHeight = 0,
                              QWidget* parent = nullptr);
    ~CScenarioMapView() override;

    CScenario* GetScenario() const { return scenario_; }

    void ToggleUnits();
    void ToggleSpecialsOnTop();
    void ToggleObjectives();
    void ToggleGraphicalIcons();
    // A second selection of the same mode turns the highlight off.
    void SetHighlightMode(int mode);
    // Mode 11 with that organization (null: the units without one). The node
    // is kept by its number and found again when drawing, so a reload of the
    // data that frees it leaves nothing dangling.
    void HighlightOrganization(const COrgNode* org);
    void SetVisibleHexes(bool on);
    void ResetForScenario(const ScenarioConditions& conditions, bool repaint);
    int GetHighlightMode() const { return highlightMode_; }
    const COrgNode* GetHighlightedOrganization() const;
    bool AreUnitsShown() const { return unitsShown_; }
    bool AreObjectivesShown() const { return objectivesShown_; }
    bool AreSpecialsOnTop() const { return specialsOnTop_; }
    bool AreGraphicalIconsOn() const { return graphicalIcons_; }
    bool AreVisibleHexesOn() const { return visibleHexes_; }

    void DrawMap(const platform::gdi::Rect& rect) override;
    bool DrawsTerrainOnly() const override { return false; }
    virtual void DrawHexContents(int firstColumn, int firstRow, int columns, int rows, const platform::gdi::Rect& rect);
    bool HexHasContents(int column, int row);
    void DrawHexContents2D(int column, int row);

    bool IsHexRubble(int column, int row) override;
    bool IsBridgeDamaged(int column, int row) override;
    bool ShowsTrench(int column, int row) override;
    int GetHexOverlayIndex(int column, int row) override;
    void DrawLocationLabels(platform::gdi::DeviceContext* dc) override;
    bool IsHexsideDamaged(int column, int row, HexDirection direction) override;
    bool IsNight() override;

    // The file of a unit figure by season, date and theatre; "" for a name
    // that is not a plain file name of the game folder.
    std::string ResolveUnitArtPath(const std::string& name, const CPlatoonType* type) const;
    std::unique_ptr<BitmapSurface> LoadUnitArt(const std::string& name, const CPlatoonType* type);

    // Units of a stack as shown: neither carried nor hidden from the viewer.
    int CountShownUnits(int column, int row) const;
    const UnitRecord* GetShownUnit(int column, int row, int n) const;
    int GetHighlightBits(int column, int row) const;
    bool IsUnitHighlighted(const UnitRecord& unit) const;
    int GetSpecialIcon(int column, int row) const;
    bool HasSpecial(int column, int row) const;
    bool IsObjectiveShown(int column, int row) const;
    bool HasTargetMark(int column, int row) const;
    platform::gdi::Rect IconRect(int column, int row) const;

    void DrawStack(int column, int row);
    void DrawStackEdges(int column, int row, int bits, int depth, platform::gdi::Rect rect);
    void DrawUnitsAndSpecials(int column, int row);
    void DrawLightMarks(int column, int row);
    void DrawObjective(int column, int row);
    void DrawMarker(int column, int row);
    void DrawBridges(int column, int row);
    void DrawShading(int column, int row);

private:
    HexPos MapHex(int column, int row) const { return RotateHex(column, row); }
    const HexMarks* Marks(int column, int row) const;
    bool MatchesHighlight(const UnitRecord& unit, const COrgNode* org) const;
    bool MatchesOrganization(const UnitRecord& unit, const COrgNode* org) const;
    void DrawDefaultIcon(int cell, const platform::gdi::Rect& rect);
    void DrawSetIcon(int set, int cell, const platform::gdi::Rect& rect);

    bool objectivesShown_ = false;
    bool graphicalIcons_ = true;
    bool visibleHexes_ = false;
    bool artVariants_ = true;
    CScenario* scenario_;
    bool unitsShown_ = true;
    int highlightMode_ = kHighlightNone;
    bool specialsOnTop_ = false;
    // The highlighted organization by number; -1 with no organization, which
    // highlights the units without a node.
    int32_t highlightedOrg_ = -1;
    std::unique_ptr<platform::gdi::Font> smallFont_;
};
