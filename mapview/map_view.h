#pragma once
// The scenario editor's map window: in the 3D modes the unit figures in the
// six place taken of a hex (by facing, at three sizes, with bases and coloured
// silhouettes), the 3D icons of wrecks, smoke, mines, lights, objectives and
// marks, animated fires on wreck hexes (timer 3), the pixel hit test of the
// figures, unit squares on the mini-map and the selected members of the
// hot-spot stack.
#include <list>
#include <memory>
#include <vector>

#include "mapview/scenario_map_view.h"

// Bases of the figures: slot 0 up ... 5 up-left.
constexpr int kPlaceSlots = 6;
constexpr int kFireTimer = 3;
constexpr int kMaxFires = 25;

class CMapView : public CScenarioMapView {
public:
    explicit CMapView(CScenario* scenario, int surfaceWidth = 0, int surfaceHeight = 0, QWidget* parent = nullptr);
    ~CMapView() override;

    int OnCreate() override;
    void OnTimer(int id) override;

    // ---- switches and selection ------------------------------------------------------
    void ToggleUnitBases();
    bool AreUnitBasesOn() const { return unitBases_; }
    // Stack indexes chosen in the unit list; 8 and more are ignored.
    void SetSelectedStackMembers(const int* rows, int count);
    void ClearSelectedStackMembers();
    bool IsStackMemberSelected(int index) const { return index >= 0 && index < 8 && members_[index] != 0; }
    void SetHotSpot(int column, int row) override;
    // Map hexes.
    void SelectMapHex(int column, int row);
    void SelectMapHexWithMembers(int column, int row, const int* rows, int count);
    void RotateMap();
    void SetViewMode(int mode);
    // After a new or loaded scenario.
    void ReloadScenario();

    // ---- figures ---------------------------------------------------------------------
    // The direction index of a map direction as shown.
    int GetFacingIndex(HexDirection direction) const;
    // scale 0 full, 1 half, 2 quarter; the map hex decides the water figure.
    BitmapSurface* GetUnitFigure(const UnitRecord& unit, int scale, int column, int row);
    FigureMask* GetFigureMask(const UnitRecord& unit, int column, int row);
    void LoadUnitFigures(const CPlatoonType* type);
    void LoadAllUnitFigures();
    void FreeUnitFigures();
    std::unique_ptr<FigureMask> LoadFigureMask(const std::string& name);
    int FigureTableSize() const { return static_cast<int>(figures_.size()); }

    // ---- 3D contents -------------------------------------------------------------------
    void DrawHexContents(int firstColumn, int firstRow, int columns, int rows, const platform::gdi::Rect& rect) override;
    void DrawHexContents3D(int column, int row);
    void DrawUnits3D(int column, int row);
    // The unit in each place slot of a display hex and its stack index (-1: free).
    struct Slot {
        const UnitRecord* unit = nullptr;
        int stackIndex = -1;
    };
    void AssignSlots(int column, int row, Slot* taken) const;
    // Whether a higher hex in front covers a taken slot.
    bool IsPartHidden(int column, int row, const Slot* taken) const;
    void DrawBase(int column, int row, const Slot& slot, platform::gdi::Point at);
    void DrawFigure(int column, int row, const Slot& slot, platform::gdi::Point at);
    void DrawWreckIcon(int column, int row);
    void DrawGroundWreck(int column, int row);
    void DrawSmoke(int column, int row);
    void DrawLightMarks3D(int column, int row);
    void DrawObjective3D(int column, int row);
    // 0 full, 1 half, 2 quarter by the mode.
    int ModeScale() const;

    void HitTest(int x, int y, HexPos& hex, int& stackIndex) override;
    // The stack index of the figure under a client point in a display hex; -1.
    int HitFigure(int column, int row, int x, int y);
    void RenderMiniMap(platform::gdi::DeviceContext* dc, int width, int height) override;

    // ---- fires -------------------------------------------------------------------------
    CMaskedBitmap* GetFireSprite(bool big);
    void AddFireAnimation(platform::gdi::DeviceContext* dc, int column, int row, CMaskedBitmap* sprite, bool randomStart);
    void RebuildFireAnimations();
    // Map hexes, after their wreck points changed.
    void UpdateFireAnimation(int column, int row);
    void RemoveFireAnimations(int column, int row);
    void DrawFireAnimations(const platform::gdi::Rect& rect);
    void StepFireAnimations(platform::gdi::DeviceContext* dc);
    struct Fire {
        std::unique_ptr<SpriteAnimation> animation;
        int column, row;  // display hex
        bool big;
    };
    const std::list<Fire>& Fires() const { return fires_; }

private:
    struct FigureSet {
        bool tried = false;
        // U, M and X strips and masks at the three sizes.
        std::unique_ptr<BitmapSurface> strips[3][3];
        std::unique_ptr<FigureMask> masks[3][3];
    };
    enum { kU, kM, kX };
    FigureSet* FiguresOf(const CPlatoonType* type);
    void BuildTypeTables();
    int FigureKind(const UnitRecord& unit, int scale, int column, int row);
    bool IsBig(int column, int row) const;
    int32_t WreckPoints(int column, int row) const;
    // Repaints a fire's rectangle once it is gone.
    void RemoveFire(std::list<Fire>::iterator it);
    void DrawSprite(const BitmapSurface* sprite, const char* name, const platform::gdi::Rect& dest,
                    platform::gdi::Point source);

    bool marker_ = true;
    bool unitBases_ = false;
    int members_[8] = {};
    std::vector<FigureSet> figures_;
    std::unique_ptr<BitmapSurface> smoke_[3];
    std::unique_ptr<BitmapSurface> groundWrecks_[3];
    std::unique_ptr<platform::gdi::Bitmap> colours_;
    std::unique_ptr<CPooledMemDC> coloursDc_;
    bool animations_ = true;
    std::unique_ptr<CMaskedBitmap> fireSprites_[2][3];
    std::list<Fire> fires_;
};
