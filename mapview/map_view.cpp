/*
 * Draws the 3D contents of each hex, meaning ground marks, unit figures, wrecks, smoke and
 * objectives, and finds the figure under the mouse. Drawing and hit testing work on display hexes;
 * RotateHex gives the map hex used to ask the scenario, and serves for the way back too.
 * DrawHexContents goes hex by hex through DrawHexContents3D to DrawUnits3D, where AssignSlots puts
 * the stack into six place slots. Strips and masks sit in a table indexed by the type's groupIndex
 * and are loaded on first use. Drawing and HitFigure share the slots and the figure rectangle, so
 * a change to one must be made in the other.
 */
#include "mapview/map_view.h"

#include <cstdio>

#include "gamedata/nations.h"
#include "platform/core/game_files.h"

using platform::gdi::DeviceContext;
using platform::gdi::Point;
using platform::gdi::Rect;
namespace dd = platform::ddraw;

namespace {

// Slot numbers equal the direction index of a unit's place after rotation, clockwise from up, so
// AssignSlots can use that index directly.
constexpr int kSlotUp = 0, kSlotUpRight = 1, kSlotDownRight = 2, kSlotDown = 3, kSlotDownLeft = 4, kSlotUpLeft = 5;
// The type keeps its land figure on water (the same bit means more elsewhere).
constexpr uint32_t kClassLandFigureOnWater = 0x1000;
// Fill positions of the colours sheet.
constexpr int kColourSilhouette = 0, kColourTargetOwn = 100, kColourSelected = 200, kColourHighlighted = 400,
              kColourTargetOther = 700;
// Both letter tables are indexed by kU, kM and kX. The plain strip starts with U but its mask with
// O.
const char* const kFigureLetters[3] = {"U", "M", "X"};
const char* const kMaskLetters[3] = {"O", "M", "X"};

// Decides where pontoon pieces are looked for. FigureKind has a narrower test: shallow water does
// not bring up the water figure.
bool IsWaterTerrain(int t) { return t == kTerrainWater || t == kTerrainShallowWater; }

}  // namespace

CMapView::CMapView(CScenario* scenario, int surfaceWidth, int surfaceHeight, QWidget* parent)
    : CScenarioMapView(scenario, surfaceWidth, surfaceHeight, parent) {
    // The first index is the fire's size, the second the scale: full, half (1 to 2) and quarter (1
    // to 4). If a file fails to load, all three scales stay null.
    for (int big = 0; big < 2; ++big) {
        fireSprites_[big][0] = LoadGdiBitmap(big ? "burning1.bmp" : "burning0.bmp", false);
        if (!fireSprites_[big][0]) continue;
        for (int k = 1; k < 3; ++k)
            fireSprites_[big][k] = std::make_unique<CMaskedBitmap>(*fireSprites_[big][0], g_mapPalette, 1, 1 << k,
                                                                   platform::gdi::StretchMode::ColorOnColor);
    }
    DibImage colours(GetArtPath("colors.bmp"));
    // The DC holds the colours sheet for as long as the window lives, because every figure mask is
    // built with a pointer to it.
    coloursDc_ = std::make_unique<CPooledMemDC>();
    if (colours.header) {
        colours_ = std::make_unique<platform::gdi::Bitmap>();
        MakeBitmapFromDib(*colours_, colours, g_mapPalette);
        coloursDc_->SelectBitmap(colours_.get());
    }
    // Sizes the figure table from the catalogue; no pictures are loaded yet.
    BuildTypeTables();
}

// The masks go first, as they were built on the colours DC. The sheet is then taken out of the DC,
// since GDI does not delete a bitmap that is still selected.
CMapView::~CMapView() {
    fires_.clear();
    FreeUnitFigures();
    if (coloursDc_) coloursDc_->RestoreOriginalBitmap();
}

int CMapView::OnCreate() {
    if (CScenarioMapView::OnCreate() == -1) return -1;
    const char* const smoke[3] = {"smoke3d.bmp", "smoke4d.bmp", "smoke5d.bmp"};
    for (int k = 0; k < 3; ++k) smoke_[k] = LoadArtSurface(smoke[k]);
    // The full-size file decides for all three. Without it the sprites stay null and
    // DrawGroundWreck draws nothing.
    if (platform::GameFileExists(GetStartDirectory() + "\\gwreck3d.bmp")) {
        const char* const wrecks[3] = {"gwreck3d.bmp", "gwreck4d.bmp", "gwreck5d.bmp"};
        for (int k = 0; k < 3; ++k) groundWrecks_[k] = LoadArtSurface(wrecks[k]);
    }
    // Ticks ten times a second; OnTimer moves the fires on at each tick.
    SetTimer(kFireTimer, 100);
    return 0;
}

void CMapView::OnTimer(int id) {
    CScenarioMapView::OnTimer(id);
    if (id != kFireTimer) return;
    CSurfaceDC dc(this);
    StepFireAnimations(&dc);
    // The DC is given back before presenting, because DirectDraw does not blit a surface while its
    // DC is held.
    dc.Release();
    PresentClient();
}

// ---- switches and selection -------------------------------------------------------------

void CMapView::ToggleUnitBases() {
    unitBases_ = !unitBases_;
    Redraw();
}

// Replaces the whole selection. Rows outside 0..7 are skipped, so {0, 3, 9} marks members 0 and 3.
// In the 3D modes the first row also becomes the clicked stack index, and the hot-spot hex alone
// is redrawn.
void CMapView::SetSelectedStackMembers(const int* rows, int count) {
    ClearSelectedStackMembers();
    for (int k = 0; k < count; ++k)
        if (rows[k] >= 0 && rows[k] < 8) members_[rows[k]] = 1;
    if (Is3DMode(GetViewMode()) && count > 0) {
        SetClickedStackIndex(rows[0]);
        // The hot spot is a display hex, while RedrawMapHex takes a map hex.
        const HexPos hot = RotateHex(GetHotSpot());
        RedrawMapHex(hot.column, hot.row);
    }
}

void CMapView::ClearSelectedStackMembers() {
    for (int& flag : members_) flag = 0;
}

// Takes a display hex. The marked members are indexes into the old hot spot's stack and would mean
// other units in the new one, so they are dropped first.
void CMapView::SetHotSpot(int column, int row) {
    ClearSelectedStackMembers();
    CScenarioMapView::SetHotSpot(column, row);
    if (AreVisibleHexesOn()) Redraw();
}

void CMapView::SelectMapHex(int column, int row) {
    const HexPos d = RotateHex(column, row);
    SetHotSpot(d.column, d.row);
}

void CMapView::SelectMapHexWithMembers(int column, int row, const int* rows, int count) {
    ClearSelectedStackMembers();
    for (int k = 0; k < count; ++k)
        if (rows[k] >= 0 && rows[k] < 8) members_[rows[k]] = 1;
    // The base version is called directly, because this class's SetHotSpot would clear the members
    // just marked. They are set beforehand so that any drawing it causes already shows them.
    const HexPos d = RotateHex(column, row);
    CScenarioMapView::SetHotSpot(d.column, d.row);
    if (AreVisibleHexesOn()) Redraw();
}

void CMapView::RotateMap() {
    // The repaint would draw the old fires where their hexes no longer are.
    fires_.clear();
    RotateMapKeepingHotSpot();
    // A fire stores its display hex, which names a different map hex after the turn, so the list
    // is made again from the scenario.
    RebuildFireAnimations();
}

void CMapView::SetViewMode(int mode) {
    // The fires were placed for the old mode's hex positions and scale, so they go before the base
    // class switches and come back afterwards.
    fires_.clear();
    CScenarioMapView::SetViewMode(mode);
    RebuildFireAnimations();
}

// The order matters. The old figures are freed first because a groupIndex may stand for another
// type in the new catalogue; then the table is sized, the figures are loaded, and the fires are
// rebuilt before the final redraw.
void CMapView::ReloadScenario() {
    ResetForScenario(GetScenario()->Header().conditions, false);
    FreeUnitFigures();
    BuildTypeTables();
    LoadAllUnitFigures();
    RebuildFireAnimations();
    Redraw();
}

// ---- figures -------------------------------------------------------------------------------

int CMapView::GetFacingIndex(HexDirection direction) const { return DirectionIndex(RotateDirection(direction)); }

// Makes room up to the highest groupIndex: a highest index of 41 needs 42 entries. The table grows
// but does not shrink, and sets already loaded are kept. With no platoon types the highest stays
// -1 and nothing changes.
void CMapView::BuildTypeTables() {
    int highest = -1;
    for (const CAvailableUnit* entry : GetScenario()->GetCatalogue().Entries())
        if (const CPlatoonType* type = entry ? entry->AsPlatoonType() : nullptr) highest = std::max(highest, type->groupIndex);
    if (static_cast<int>(figures_.size()) < highest + 1) figures_.resize(highest + 1);
}

// Returns null for no type or a negative index. The pointer leads into a vector that may be
// resized by a later call, so fetch it again instead of keeping it.
CMapView::FigureSet* CMapView::FiguresOf(const CPlatoonType* type) {
    if (!type || type->groupIndex < 0) return nullptr;
    // Types made after the tables (a reload of the catalogue) get their entry.
    if (type->groupIndex >= static_cast<int>(figures_.size())) {
        // Refuses a wild index, which would otherwise make the table grow to an enormous size.
        if (type->groupIndex > 100000) return nullptr;
        figures_.resize(type->groupIndex + 1);
    }
    return &figures_[type->groupIndex];
}

std::unique_ptr<FigureMask> CMapView::LoadFigureMask(const std::string& name) {
    const std::string& dir = GetStartDirectory();
    const std::string path = dir.empty() || dir[0] == '\\' ? dir + name : dir + "\\" + name;
    if (GetDrawObserver()) GetDrawObserver()->ArtFileLoaded(path);
    DibImage image(path);
    // The image holds six facings side by side, so a width of 600 gives frames of 100. Below 6 the
    // frame width would come out as 0.
    if (!image.header || image.width < 6) return nullptr;
    return std::make_unique<FigureMask>(coloursDc_.get(), image, image.width / 6, image.height);
}

void CMapView::LoadUnitFigures(const CPlatoonType* type) {
    FigureSet* set = FiguresOf(type);
    if (!set) return;
    // A token whose files are missing is not tried again on every draw.
    set->tried = true;
    // DrawBase takes the unit's base from its nation's icon set, so that set is loaded along with
    // the figure.
    LoadIconSet(GetRefNation(type));
    const std::string token = type->iconToken.c_str();
    // Makes the half and quarter strips from the full one. A scale that fails stays null, and for
    // M and X FigureKind then falls back at that scale.
    auto scaleStrips = [&](int kind) {
        if (!set->strips[kind][0]) return;
        for (int k = 1; k < 3; ++k) {
            auto copy = std::make_unique<BitmapSurface>();
            if (dd::Succeeded(copy->CreateScaled(GetDirectDraw(), *set->strips[kind][0], 1, 1 << k)))
                set->strips[kind][k] = std::move(copy);
        }
    };
    auto loadMask = [&](int kind) {
        set->masks[kind][0] = LoadFigureMask(std::string(kMaskLetters[kind]) + token + ".bit");
        if (!set->masks[kind][0]) return;
        // BlackOnWhite keeps black pixels when lines are merged, so thin black parts of the mask
        // survive the shrinking.
        for (int k = 1; k < 3; ++k)
            set->masks[kind][k] = std::make_unique<FigureMask>(*set->masks[kind][0], 1, 1 << k,
                                                               platform::gdi::StretchMode::BlackOnWhite);
    };
    set->strips[kU][0] = LoadUnitArt("U" + token + ".bmp", type);
    scaleStrips(kU);
    loadMask(kU);
    // The M and X strips are optional: a type without them keeps null strips and shows its U
    // figure. An X strip may also come without a mask, and is then drawn without coloured
    // overlays.
    for (int kind : {kM, kX}) {
        const std::string base = kFigureLetters[kind] + token;
        if (!platform::GameFileExists(base + ".bmp")) continue;
        set->strips[kind][0] = LoadArtSurface(base + ".bmp");
        scaleStrips(kind);
        if (kind == kM || platform::GameFileExists(base + ".bit")) loadMask(kind);
    }
}

// Loads the figures of units on the map and in the reinforcements ahead of drawing. Types found in
// neither place are loaded by FigureKind when first asked for.
void CMapView::LoadAllUnitFigures() {
    CScenario& s = *GetScenario();
    auto load = [&](const UnitRecord& unit) {
        FigureSet* set = FiguresOf(unit.type);
        if (set && !set->tried) LoadUnitFigures(unit.type);
    };
    for (int c = 0; c < GetMap()->GetColumns(); ++c)
        for (int r = 0; r < GetMap()->GetRows(); ++r)
            if (const CUnitList* stack = s.GetStack(c, r))
                for (const UnitRecord& unit : *stack) load(unit);
    for (const ReinforcementGroup& group : s.GetReinforcements())
        for (const UnitRecord& unit : group.units) load(unit);
}

// Empties the sets in place, so the table keeps its length. The tried flag is cleared too, which
// lets the next use load the files again. Pointers handed out by GetUnitFigure and GetFigureMask
// are dead after this.
void CMapView::FreeUnitFigures() {
    for (FigureSet& set : figures_) set = FigureSet{};
}

// Picks the strip in a fixed order: M for a carrying unit or snow, then X for water or snow, then
// U. A snow type with both strips therefore shows M on snow. Each choice needs its strip at this
// scale. The result is -1 when the type has no table entry.
int CMapView::FigureKind(const UnitRecord& unit, int scale, int column, int row) {
    FigureSet* set = FiguresOf(unit.type);
    if (!set) return -1;
    if (!set->tried) LoadUnitFigures(unit.type);
    const bool snow = (unit.type->classFlags & kClassSnowFigure) && GetConditions().ground == kGroundSnow;
    if (set->strips[kM][scale] && (unit.Has(kUnitCarrying) || snow)) return kM;
    const bool water = GetMap()->GetTerrain(column, row, GetConditions()) == kTerrainWater &&
                       !(unit.type->classFlags & kClassLandFigureOnWater);
    if (set->strips[kX][scale] && (water || snow)) return kX;
    return kU;
}

// The strip belongs to the figure set; the caller must not delete it. The result is null when the
// type has no entry or the picture failed to load.
BitmapSurface* CMapView::GetUnitFigure(const UnitRecord& unit, int scale, int column, int row) {
    scale = std::clamp(scale, 0, 2);
    const int kind = FigureKind(unit, scale, column, row);
    return kind < 0 ? nullptr : FiguresOf(unit.type)->strips[kind][scale].get();
}

// Uses the same kind and scale as the strip DrawFigure draws, so outline and picture match. The
// kind is chosen by the strips alone, so the mask can still be null.
FigureMask* CMapView::GetFigureMask(const UnitRecord& unit, int column, int row) {
    const int scale = ModeScale();
    const int kind = FigureKind(unit, scale, column, row);
    return kind < 0 ? nullptr : FiguresOf(unit.type)->masks[kind][scale].get();
}

// Modes other than the two zoomed-out 3D ones count as full size, the 2D modes included.
int CMapView::ModeScale() const {
    return GetViewMode() == kView3DZoomOut ? 1 : GetViewMode() == kView3DExtremeZoomOut ? 2 : 0;
}

// ---- 3D contents ------------------------------------------------------------------------------

void CMapView::DrawHexContents(int firstColumn, int firstRow, int columns, int rows, const Rect& rect) {
    if (!Is3DMode(GetViewMode())) {
        CScenarioMapView::DrawHexContents(firstColumn, firstRow, columns, rows, rect);
        return;
    }
    // Within a row the odd columns are drawn before the even ones, and rows go downwards. Figures
    // reach beyond their own hex, so this order decides which one ends on top.
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int parity : {1, 0})
            for (int c = firstColumn; c < firstColumn + columns; ++c) {
                if (c % 2 != parity) continue;
                // At night an empty hex is visited as well, because the darkening is done inside
                // DrawHexContents3D.
                if (HexHasContents(c, r) || IsNight()) DrawHexContents3D(c, r);
                DrawShading(c, r);
            }
    // Fires come after all hexes, so no later hex paints over them.
    DrawFireAnimations(rect);
}

void CMapView::DrawHexContents3D(int column, int row) {
    CScenario& s = *GetScenario();
    const HexPos m = RotateHex(column, row);
    const int t = DisplayTerrain(column, row);
    if (IsWaterTerrain(t)) {
        // Three directions cover all six, as a bridge runs both ways along its axis. They are
        // directions as shown and are turned into map directions for the question. The first axis
        // found is drawn, and a bridge of strength 0 gets the other variant of the piece.
        const int dirs[3] = {HexDirection::kUp, HexDirection::kUpRight, HexDirection::kDownRight};
        for (int k = 0; k < 3; ++k) {
            if (!s.IsPontoonBridgeAlong(m.column, m.row, HexDirection(RotateDirectionValue(dirs[k])))) continue;
            DrawBridgePiece3D(column, row, k, s.GetPontoonStrength(m.column, m.row) == 0 ? 1 : 0);
            break;
        }
    }
    const HexMarks* marks = s.GetHexMarks(m.column, m.row);
    const uint32_t f = marks ? marks->flags : 0;
    const bool visible = s.IsHexContentVisible(m.column, m.row);
    if (visible) {
        if (f & kHexBunker) DrawBunker3D(column, row);
    }
    // Caves can show on a hex whose content is not visible, provided side 1 is not hidden; the
    // other ground marks need visibility.
    if ((f & kHexCaves) && (visible || !s.IsSideHidden(1))) DrawCaves3D(column, row);
    if (visible) {
        if (f & kHexPillbox) DrawPillbox3D(column, row);
        if (f & kHexImproved) DrawImprovedPosition3D(column, row);
        if (f & kHexBeachMines) DrawBeachMines3D(column, row);
        if (f & kHexBlocked) DrawBlocked3D(column, row);
        // The first flag set wins, in the order 1, 2, 3, giving cells 7, 6 and 5. With units
        // switched off but bases on, cell 8 replaces all three.
        const int mines = (f & kHexMines1) ? 7 : (f & kHexMines2) ? 6 : (f & kHexMines3) ? 5 : -1;
        if (mines >= 0) {
            if (AreUnitsShown()) DrawIcon(GetIconSheet(), IconSheetName(0), mines, IconRect(column, row));
            else if (unitBases_) DrawIcon(GetIconSheet(), IconSheetName(0), 8, IconRect(column, row));
        }
    }
    // Drawn after the ground marks and before the units, so night darkens the marks and leaves
    // figures, wrecks and smoke bright. The qualified call picks the line-of-sight layer's test,
    // which is not the one DrawLightMarks3D asks.
    if (IsNight() && !s.CLineOfSightLayer::IsHexLit(m.column, m.row)) ShadeHex(column, row, true);
    // DrawUnits3D draws the wrecks, smoke and lights itself, with the wrecks between back and
    // front figures. The other branch covers hexes without units, so each is drawn once.
    if (s.HexHasUnits(m.column, m.row)) {
        DrawUnits3D(column, row);
    } else {
        DrawWreckIcon(column, row);
        DrawGroundWreck(column, row);
        DrawSmoke(column, row);
        DrawLightMarks3D(column, row);
    }
    if (HasTargetMark(column, row) && AreUnitsShown())
        DrawIcon(GetIconSheet(), IconSheetName(0), 20, IconRect(column, row));
    DrawObjective3D(column, row);
    if (marker_ && s.GetAssaultHex() == m) DrawIcon(GetIconSheet(), IconSheetName(0), 10, IconRect(column, row));
}

// Fills the six slots of a display hex; all are free if there is no stack. The slots point at the
// stack's own units, so they hold good until the stack changes.
void CMapView::AssignSlots(int column, int row, Slot* taken) const {
    for (int k = 0; k < kPlaceSlots; ++k) taken[k] = Slot{};
    const HexPos m = RotateHex(column, row);
    const CUnitList* stack = GetScenario()->GetStack(m.column, m.row);
    if (!stack) return;
    int index = 0;
    std::vector<std::pair<const UnitRecord*, int>> placeless;
    for (const UnitRecord& unit : *stack) {
        // Carried and hidden units are counted before being skipped, so stackIndex stays the
        // position in the whole stack. If the first of three is carried, the others keep 1 and 2.
        const int i = index++;
        if (unit.Has(kUnitCarried) || GetScenario()->IsUnitHidden(unit, m.column, m.row)) continue;
        const int slot = DirectionIndex(RotateDirection(unit.place));
        // A unit waiting to be re-spread has no place; it takes the first free slot.
        if (slot >= kPlaceSlots) {
            placeless.push_back({&unit, i});
            continue;
        }
        // The first unit in stack order keeps a slot that two share.
        if (!taken[slot].unit) taken[slot] = {&unit, i};
    }
    // Done after all placed units, so a unit without a place cannot take a slot that a later one
    // owns. Once six are taken, the rest get none.
    for (const auto& [unit, i] : placeless)
        for (int k = 0; k < kPlaceSlots; ++k)
            if (!taken[k].unit) {
                taken[k] = {unit, i};
                break;
            }
}

// Compares the hex with its three front neighbours; those beyond the map edge are skipped. A
// higher neighbour covers the slot on its side. One directly below that is two or more steps
// higher also covers the two lower side slots: from elevation 1, a neighbour at 2 hides the down
// slot, one at 3 all three.
bool CMapView::IsPartHidden(int column, int row, const Slot* taken) const {
    const int e = DisplayElevation(column, row);
    const struct {
        int dir, slot;
    } fronts[3] = {{HexDirection::kDownLeft, kSlotDownLeft}, {HexDirection::kDown, kSlotDown},
                   {HexDirection::kDownRight, kSlotDownRight}};
    for (const auto& front : fronts) {
        HexPos n;
        if (!DisplayNeighbour(column, row, front.dir, n)) continue;
        const int step = DisplayElevation(n.column, n.row) - e;
        if (step <= 0) continue;
        if (taken[front.slot].unit) return true;
        if (front.dir == HexDirection::kDown && step > 1 && (taken[kSlotDownLeft].unit || taken[kSlotDownRight].unit))
            return true;
    }
    return false;
}

void CMapView::DrawUnits3D(int column, int row) {
    Point places[kPlaceSlots];
    GetPlacePoints(places, column, row);
    Slot taken[kPlaceSlots];
    AssignSlots(column, row, taken);
    const bool hidden = IsPartHidden(column, row, taken);
    auto pass = [&](auto&& draw) {
        for (int k : {kSlotUp, kSlotUpRight, kSlotUpLeft})
            if (taken[k].unit) draw(taken[k], places[k]);
    };
    // The front slots are drawn within a clip when higher ground covers them. Push and pop hang on
    // the same flag, so they stay paired.
    auto frontPass = [&](auto&& draw) {
        if (hidden) PushUnitAreaClip(column, row);
        for (int k : {kSlotDownRight, kSlotDownLeft, kSlotDown})
            if (taken[k].unit) draw(taken[k], places[k]);
        if (hidden) PopClip();
    };
    // All bases are drawn before the first figure, so no base in this hex covers a figure.
    if (unitBases_) {
        auto base = [&](const Slot& slot, Point at) { DrawBase(column, row, slot, at); };
        pass(base);
        frontPass(base);
    }
    auto figure = [&](const Slot& slot, Point at) { DrawFigure(column, row, slot, at); };
    pass(figure);
    DrawWreckIcon(column, row);
    DrawGroundWreck(column, row);
    frontPass(figure);
    DrawSmoke(column, row);
    DrawLightMarks3D(column, row);
}

void CMapView::DrawBase(int column, int row, const Slot& slot, Point at) {
    const int nation = GetRefNation(slot.unit->type);
    const bool selected = GetHotSpot() == HexPos{column, row} && IsStackMemberSelected(slot.stackIndex);
    // Nations 0 and 1 have separate cells, while the others begin at cell 0 of their set.
    // Highlighting adds one: an unselected, highlighted unit of nation 1 gets 12 + 1 = 13.
    int cell = nation == 0 ? (selected ? 2 : 14) : nation == 1 ? (selected ? 0 : 12) : (selected ? 2 : 0);
    if (IsUnitHighlighted(*slot.unit)) ++cell;
    const int size = GetIconCellSize();
    DrawIcon(GetIconSet(nation), IconSheetName(nation), cell, Rect::FromSize(at.x - size / 2, at.y - size / 2, size, size));
}

void CMapView::DrawSprite(const BitmapSurface* sprite, const char* name, const Rect& dest, Point source) {
    // The observer is told even when the sprite is null, so its record does not depend on the art
    // being loaded.
    if (GetDrawObserver()) GetDrawObserver()->SpriteDrawn(name, dest, source);
    if (sprite) NoteBlit(sprite->DrawTo(this, dest, source));
}

void CMapView::DrawFigure(int column, int row, const Slot& slot, Point at) {
    const HexPos m = RotateHex(column, row);
    const BitmapSurface* strip = GetUnitFigure(*slot.unit, ModeScale(), m.column, m.row);
    if (!strip) return;
    const int fw = strip->width / 6, h = strip->height;
    // A quarter of the height hangs below the place point. With a frame of 100 by 80 the rectangle
    // starts 50 left of the point and 60 above it. HitFigure repeats this sum.
    const Rect rect = Rect::FromSize(at.x - fw / 2, at.y - 3 * h / 4, fw, h);
    const int facing = GetFacingIndex(slot.unit->facing);
    FigureMask* mask = GetFigureMask(*slot.unit, m.column, m.row);
    // The colour is an x position in the colours sheet, and the facing selects the frame of the
    // mask. The DC is released at once so that later blits to the surface can go through.
    auto overlay = [&](int colour) {
        if (GetDrawObserver()) GetDrawObserver()->SpriteDrawn("mask " + std::to_string(colour), rect, {facing, 0});
        if (!mask) return;
        CSurfaceDC dc(this);
        mask->Draw(&dc, {rect.left, rect.top}, {colour, 0}, {facing * mask->workBitmap.Width(), 0});
        dc.Release();
    };
    if (!AreUnitsShown()) {
        overlay(kColourSilhouette);
        return;
    }
    DrawSprite(strip, "figure", rect, {facing * fw, 0});
    // One overlay at most: the selected member comes before the target, and the target before the
    // highlight.
    int colour = -1;
    if (GetHotSpot() == HexPos{column, row} && IsStackMemberSelected(slot.stackIndex)) colour = kColourSelected;
    else if (GetTargetHex() == HexPos{column, row} && GetTargetStackIndex() == slot.stackIndex)
        colour = GetRefSide(slot.unit->type) == GetScenario()->GetMap().side ? kColourTargetOwn : kColourTargetOther;
    else if (IsUnitHighlighted(*slot.unit)) colour = kColourHighlighted;
    if (colour >= 0) overlay(colour);
}

int32_t CMapView::WreckPoints(int column, int row) const {
    const HexPos m = RotateHex(column, row);
    return GetScenario()->GetWrecks(m.column, m.row);
}

void CMapView::DrawWreckIcon(int column, int row) {
    const int32_t points = WreckPoints(column, row);
    if (points <= 0 || !AreUnitsShown()) return;
    const HexPos m = RotateHex(column, row);
    // Neighbouring hexes alternate between two pictures by the parity of the display position. At
    // display hex 3, 4 the sum is odd, so 7 points give cell 33 and 2 points give 31. Shallow
    // water with wreck flag 0 overrides both.
    const int odd = (column + row) % 2;
    int cell = odd ? 31 : 19;
    if (points >= 6) cell = odd ? 33 : 32;
    if (DisplayTerrain(column, row) == kTerrainShallowWater && GetScenario()->GetWreckFlag(m.column, m.row) == 0)
        cell = odd ? 25 : 24;
    DrawIcon(GetIconSheet(), IconSheetName(0), cell, IconRect(column, row));
}

void CMapView::DrawGroundWreck(int column, int row) {
    const HexPos m = RotateHex(column, row);
    const HexMarks* marks = GetScenario()->GetHexMarks(m.column, m.row);
    const BitmapSurface* sprite = groundWrecks_[ModeScale()].get();
    if (!marks || marks->groundWreck.kind == -1 || !AreUnitsShown() || !sprite) return;
    // The sheet holds five frames side by side. Kinds without a case of their own use frame 0;
    // kind -1 means no wreck.
    const int fw = sprite->width / 5, h = sprite->height;
    int frame = 0;
    switch (marks->groundWreck.kind) {
        case 0: frame = 4; break;
        case 9: frame = marks->groundWreck.flag ? 2 : 3; break;
        case 10: frame = 1; break;
        default: break;
    }
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    DrawSprite(sprite, "ground wreck", Rect::FromSize(cx - fw / 2, cy - h / 2, fw, h), {frame * fw, 0});
}

void CMapView::DrawSmoke(int column, int row) {
    const HexPos m = RotateHex(column, row);
    if (!GetScenario()->HasSmoke(m.column, m.row) || !AreUnitsShown()) return;
    const HexMarks* marks = GetScenario()->GetHexMarks(m.column, m.row);
    const int fw = GetArtScale(200), fh = GetArtScale(85);
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const bool second = marks && (marks->flags & kHexSmokeSecondFrame);
    // The second frame lies directly below the first, so its source starts one frame height down.
    DrawSprite(smoke_[ModeScale()].get(), "smoke", Rect::FromSize(cx - fw / 2, cy - fh / 2, fw, fh), {0, second ? fh : 0});
}

void CMapView::DrawLightMarks3D(int column, int row) {
    const HexPos m = RotateHex(column, row);
    // The qualified call asks the scenario data's own flag, not the line-of-sight result used for
    // night shading. A hex can carry both marks.
    if (GetScenario()->CScenarioData::IsHexLit(m.column, m.row))
        DrawIcon(GetIconSheet(), IconSheetName(0), 4, IconRect(column, row));
    if (GetScenario()->HasIlluminationSource(m.column, m.row))
        DrawIcon(GetIconSheet(), IconSheetName(0), 16, IconRect(column, row));
}

void CMapView::DrawObjective3D(int column, int row) {
    if (!IsObjectiveShown(column, row)) return;
    const HexPos m = RotateHex(column, row);
    const HexMarks* marks = GetScenario()->GetHexMarks(m.column, m.row);
    const int owner = marks->objectiveNation;
    const Rect r = IconRect(column, row);
    // An owner without an icon set shows its value alone.
    if (owner == 0 || owner == 1 || HasOwnIconSet(owner))
        DrawIcon(GetIconSet(owner), IconSheetName(owner), owner == 0 ? 23 : owner == 1 ? 11 : 4, r);
    char text[24];
    // A negative value holds its number as -v - 1, so -1 shows 0 and -11 shows 10. It is printed
    // as a question mark while the owner's side is hidden. Widening to 64 bits first keeps the
    // negation from overflowing at the lowest int32 value.
    const int32_t v = marks->objectiveValue;
    if (v >= 0) std::snprintf(text, sizeof text, "%d", v);
    else if (GetScenario()->IsSideHidden(GetNationSide(owner))) std::snprintf(text, sizeof text, "?");
    else std::snprintf(text, sizeof text, "%lld", static_cast<long long>(-static_cast<int64_t>(v) - 1));
    const Rect box = r.Offset(0, -3);
    if (GetDrawObserver()) GetDrawObserver()->TextDrawn(text, {box.left, box.top});
    CSurfaceDC dc(this);
    dc.SetBkMode(platform::gdi::BkMode::Transparent);
    dc.SetTextColor(platform::gdi::kBlack);
    Rect b = box;
    dc.DrawText(text, b, platform::gdi::kDtSingleLine | platform::gdi::kDtCenter | platform::gdi::kDtVCenter);
    dc.Release();
}

// ---- hit test and mini-map -----------------------------------------------------------------------

int CMapView::HitFigure(int column, int row, int x, int y) {
    Point places[kPlaceSlots];
    GetPlacePoints(places, column, row);
    Slot taken[kPlaceSlots];
    AssignSlots(column, row, taken);
    const HexPos m = RotateHex(column, row);
    const int dx = GetScrollOffsetX(), dy = GetScrollOffsetY();
    // The exact reverse of the drawing order in DrawUnits3D, so where figures overlap the one on
    // top is found first.
    for (int k : {kSlotDown, kSlotDownLeft, kSlotDownRight, kSlotUpLeft, kSlotUpRight, kSlotUp}) {
        if (!taken[k].unit) continue;
        const BitmapSurface* strip = GetUnitFigure(*taken[k].unit, ModeScale(), m.column, m.row);
        if (!strip) continue;
        const int fw = strip->width / 6, h = strip->height;
        // Place points are in map pixels and the mouse in client pixels, so the scroll offset is
        // taken off.
        const int left = places[k].x - fw / 2 - dx, top = places[k].y - 3 * h / 4 - dy;
        if (x < left || x >= left + fw || y < top || y >= top + h) continue;
        const int facing = GetFacingIndex(taken[k].unit->facing);
        // A transparent pixel does not count, and the search goes on to the figure behind. With
        // facing 2 and frames of 100, a point 30 from the left is looked up at 230 in the strip.
        if (strip->IsOpaqueAt(x - left + facing * fw, y - top)) return taken[k].stackIndex;
    }
    return -1;
}

void CMapView::HitTest(int x, int y, HexPos& hex, int& stackIndex) {
    CScenarioMapView::HitTest(x, y, hex, stackIndex);
    if (!Is3DMode(GetViewMode()) || !GetMap()->IsInside(hex.column, hex.row)) return;
    // Figures stand up into the hex above, and the lower one is drawn later, so its figures are
    // tried first. On a hit the result moves to that lower hex.
    HexPos below;
    if (DisplayNeighbour(hex.column, hex.row, HexDirection::kDown, below)) {
        const int hit = HitFigure(below.column, below.row, x, y);
        if (hit >= 0) {
            hex = below;
            stackIndex = hit;
            return;
        }
    }
    // Replaces the base class's stack index: bare ground in a 3D mode gives -1.
    stackIndex = HitFigure(hex.column, hex.row, x, y);
}

void CMapView::RenderMiniMap(DeviceContext* dc, int width, int height) {
    CScenarioMapView::RenderMiniMap(dc, width, height);
    // At least 1, as both are divisors below.
    const int mapWidth = std::max(1, GetMapPixelWidth()), mapHeight = std::max(1, GetMapPixelHeight());
    const platform::gdi::Brush own = platform::gdi::Brush::Solid(platform::gdi::Rgb(102, 153, 255));
    const platform::gdi::Brush other = platform::gdi::Brush::Solid(platform::gdi::Rgb(255, 0, 0));
    CScenario& s = *GetScenario();
    for (int c = 0; c < GetMap()->GetColumns(); ++c) {
        for (int r = 0; r < GetMap()->GetRows(); ++r) {
            const HexPos m = RotateHex(c, r);
            const int side = s.GetTopUnitSide(m.column, m.row);
            if (side == -1 || !(s.HexHasUnits(m.column, m.row) || s.IsStackSpottedByEnemy(m.column, m.row))) continue;
            // Scales the hex centre to the mini-map: 500 on a map 2000 wide lands at 50 when the
            // mini-map is 200 wide. The square reaches 3 pixels to each side.
            const int x = GetHexCentreX(c, r) * width / mapWidth, y = GetHexCentreY(c, r) * height / mapHeight;
            dc->FillRect({x - 3, y - 3, x + 3, y + 3}, side == 0 ? own : other);
        }
    }
}
