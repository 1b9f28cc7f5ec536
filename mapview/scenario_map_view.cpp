/*
 * Draws the scenario's contents over the terrain painted by the base view, and answers per-hex
 * questions about rubble, overlays, damage and night. In the 2D modes DrawMap runs the base first,
 * then goes hex by hex: night shade, bridges, the stack or a special, marks, objective, assault
 * marker, and last the line of sight shading. Methods take display positions, and MapHex turns
 * them into map positions before the scenario is asked. The switches change a field and redraw.
 * Unit art is looked up separately, by name, nation, date and theatre.
 */
#include "mapview/scenario_map_view.h"

#include <cstdio>

#include "gamedata/nations.h"
#include "mapview/gdi_helpers.h"
#include "platform/core/game_files.h"

using platform::gdi::DeviceContext;
using platform::gdi::Rect;

namespace {

constexpr uint32_t kUnitFileHighlight = 0x80000;
constexpr uint32_t kHexSpecialMask = 0x2CBF;

// A figure name is a plain file name of the folder: letters, digits, '_'
// and '-', then one extension.
bool IsPlainArtName(const std::string& name) {
    // The last dot is the only one let through, so tank.bmp passes while a.b.bmp fails at its
    // first dot. Separators, drive colons and spaces fail as well, so a name can't point to
    // another folder.
    const size_t dot = name.rfind('.');
    if (name.empty() || dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
    for (size_t k = 0; k < name.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(name[k]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        if (!plain && k != dot) return false;
    }
    return true;
}

bool Before(int year, int month, int y, int m) { return year < y || (year == y && month < m); }

}  // namespace

CScenarioMapView::CScenarioMapView(CScenario* scenario, int surfaceWidth, int surfaceHeight, QWidget* parent)
    : CMapInputView(&scenario->GetMap(), surfaceWidth, surfaceHeight, parent), scenario_(scenario) {
    smallFont_ = MakeFont("Small Font", 10, 0, 0, 0, 0, 0, false, false, false, 1, 0, 0, 0);
}

CScenarioMapView::~CScenarioMapView() = default;

// ---- switches --------------------------------------------------------------------------

void CScenarioMapView::ToggleUnits() {
    unitsShown_ = !unitsShown_;
    Redraw();
}

void CScenarioMapView::ToggleSpecialsOnTop() {
    specialsOnTop_ = !specialsOnTop_;
    Redraw();
}

void CScenarioMapView::ToggleObjectives() {
    objectivesShown_ = !objectivesShown_;
    Redraw();
}

void CScenarioMapView::ToggleGraphicalIcons() {
    graphicalIcons_ = !graphicalIcons_;
    Redraw();
}

void CScenarioMapView::SetHighlightMode(int mode) {
    highlightMode_ = highlightMode_ == mode ? kHighlightNone : mode;
    Redraw();
}

// The node is stored by number, and a null node as -1, which highlights the units that belong to
// no organization. Unlike SetHighlightMode, a second call with the same node leaves the highlight
// on.
void CScenarioMapView::HighlightOrganization(const COrgNode* org) {
    highlightMode_ = kHighlightOrganization;
    highlightedOrg_ = org ? org->number : -1;
    Redraw();
}

const COrgNode* CScenarioMapView::GetHighlightedOrganization() const {
    return highlightedOrg_ < 0 ? nullptr : scenario_->GetOrgTree().FindByNumber(highlightedOrg_);
}

void CScenarioMapView::SetVisibleHexes(bool on) {
    visibleHexes_ = on;
    Redraw();
}

void CScenarioMapView::ResetForScenario(const ScenarioConditions& conditions, bool repaint) {
    // Cleared before ApplyScenario, so that a repaint made there no longer shows the highlight
    // chosen earlier.
    highlightedOrg_ = -1;
    highlightMode_ = kHighlightNone;
    ApplyScenario(conditions, repaint);
}

// ---- per-hex questions -------------------------------------------------------------------

const HexMarks* CScenarioMapView::Marks(int column, int row) const {
    const HexPos m = MapHex(column, row);
    return scenario_->GetHexMarks(m.column, m.row);
}

bool CScenarioMapView::IsHexRubble(int column, int row) {
    const HexMarks* m = Marks(column, row);
    return m && (m->flags & kHexRubble);
}

bool CScenarioMapView::IsBridgeDamaged(int column, int row) {
    const HexMarks* m = Marks(column, row);
    return m && (m->flags & kHexDamagedBridge);
}

bool CScenarioMapView::ShowsTrench(int column, int row) {
    const HexMarks* m = Marks(column, row);
    const HexPos h = MapHex(column, row);
    return m && (m->flags & kHexTrench) && scenario_->IsHexContentVisible(h.column, h.row);
}

int CScenarioMapView::GetHexOverlayIndex(int column, int row) {
    const HexMarks* m = Marks(column, row);
    if (!m || (m->flags & kHexRubble) || m->overlay == 0) return -1;
    const int t = DisplayTerrain(column, row);
    switch (t) {
        case kTerrainWater: case kTerrainShallowWater: case kTerrainSwamp: case kTerrainMarsh: case kTerrainSuburb:
        case kTerrainCity: case kTerrainIndustrial:
            return -1;
        default: break;
    }
    // Overlay values 1 to 23 give 0, 24 to 47 give 1, and 48 or more give 2; forest and village
    // use a second set of three. A value of 30 in forest yields 1 + 3 = 4.
    const int index = m->overlay < 24 ? 0 : m->overlay < 48 ? 1 : 2;
    return index + (t == kTerrainForest || t == kTerrainVillage ? 3 : 0);
}

bool CScenarioMapView::IsHexsideDamaged(int column, int row, HexDirection direction) {
    const HexMarks* m = Marks(column, row);
    return m && m->damagedSides.Contains(RotateDirection(direction));
}

bool CScenarioMapView::IsNight() { return scenario_->Header().night; }

// ---- drawing -------------------------------------------------------------------------------

void CScenarioMapView::DrawMap(const Rect& rect) {
    CMapInputView::DrawMap(rect);
    int fc = 0, fr = 0, nc = 0, nr = 0;
    GetVisibleHexBlock(rect.left, rect.top, rect.Width(), rect.Height(), fc, fr, nc, nr);
    DrawHexContents(fc, fr, nc, nr, rect);
}

void CScenarioMapView::DrawHexContents(int firstColumn, int firstRow, int columns, int rows, const Rect&) {
    if (Is3DMode(GetViewMode())) return;  // the 3D contents are the map view's
    for (int c = firstColumn; c < firstColumn + columns; ++c) {
        for (int r = firstRow; r < firstRow + rows; ++r) {
            // By night an empty hex goes in as well, because the darkening is done in
            // DrawHexContents2D. DrawShading comes last and so falls over the counters too.
            if (HexHasContents(c, r) || IsNight()) DrawHexContents2D(c, r);
            DrawShading(c, r);
        }
    }
}

// Gate for the daytime pass: a hex that answers false here does not reach DrawHexContents2D by
// day, so a new kind of content needs a test here as well as its drawing there.
bool CScenarioMapView::HexHasContents(int column, int row) {
    const HexPos m = MapHex(column, row);
    const HexMarks* marks = scenario_->GetHexMarks(m.column, m.row);
    return scenario_->HexHasUnits(m.column, m.row) || scenario_->IsStackSpottedByEnemy(m.column, m.row) ||
           HasSpecial(column, row) || IsObjectiveShown(column, row) || scenario_->HasPontoonBridge(m.column, m.row) ||
           HasTargetMark(column, row) || (marks && marks->groundWreck.kind != -1);
}

Rect CScenarioMapView::IconRect(int column, int row) const {
    const int size = GetIconCellSize();
    return Rect::FromSize(GetHexCentreX(column, row) - size / 2, GetHexCentreY(column, row) - size / 2, size, size);
}

void CScenarioMapView::DrawDefaultIcon(int cell, const Rect& rect) { DrawIcon(GetIconSheet(), IconSheetName(0), cell, rect); }

void CScenarioMapView::DrawSetIcon(int set, int cell, const Rect& rect) {
    DrawIcon(GetIconSet(set), IconSheetName(set), cell, rect);
}

void CScenarioMapView::DrawHexContents2D(int column, int row) {
    const HexPos m = MapHex(column, row);
    // The sight layer's light (wrecks and light sources), not the lit marks.
    if (IsNight() && !scenario_->CLineOfSightLayer::IsHexLit(m.column, m.row)) ShadeHex(column, row, true);
    // With units switched off, icon 0 is all that marks an occupied hex; bridges, specials and
    // objectives stay away too. The night shade is already done at this point, so it lies beneath
    // the icons in either case.
    if (!unitsShown_) {
        if (scenario_->HexHasUnits(m.column, m.row)) DrawDefaultIcon(0, IconRect(column, row));
        return;
    }
    DrawBridges(column, row);
    DrawUnitsAndSpecials(column, row);
    if (HasTargetMark(column, row)) DrawDefaultIcon(37, IconRect(column, row));
    DrawObjective(column, row);
    DrawMarker(column, row);
}

void CScenarioMapView::DrawUnitsAndSpecials(int column, int row) {
    const HexPos m = MapHex(column, row);
    if (scenario_->HexHasUnits(m.column, m.row)) DrawStack(column, row);
    else if (HasSpecial(column, row)) {
        const int icon = GetSpecialIcon(column, row);
        if (icon >= 0) DrawDefaultIcon(icon, IconRect(column, row));
    }
    DrawLightMarks(column, row);
}

void CScenarioMapView::DrawLightMarks(int column, int row) {
    const HexPos m = MapHex(column, row);
    if (scenario_->CScenarioData::IsHexLit(m.column, m.row)) DrawDefaultIcon(42, IconRect(column, row));
    if (scenario_->HasIlluminationSource(m.column, m.row)) DrawDefaultIcon(41, IconRect(column, row));
}

int CScenarioMapView::CountShownUnits(int column, int row) const {
    int n = 0;
    while (GetShownUnit(column, row, n)) ++n;
    return n;
}

// n counts only the units that can be shown; carried and hidden ones are passed over. In a stack
// of hidden, A, carried, B, n = 0 gives A, n = 1 gives B and n = 2 gives null, which is how the
// loops over a stack end.
const UnitRecord* CScenarioMapView::GetShownUnit(int column, int row, int n) const {
    const HexPos m = MapHex(column, row);
    const CUnitList* stack = scenario_->GetStack(m.column, m.row);
    if (!stack) return nullptr;
    int k = 0;
    for (const UnitRecord& unit : *stack) {
        if (unit.Has(kUnitCarried) || scenario_->IsUnitHidden(unit, m.column, m.row)) continue;
        if (k++ == n) return &unit;
    }
    return nullptr;
}

bool CScenarioMapView::MatchesOrganization(const UnitRecord& unit, const COrgNode* org) const {
    // Two cases arrive here without a node. If -1 was stored, units outside any organization
    // match; if the stored number is no longer found in the tree, nothing does.
    if (!org) return highlightedOrg_ < 0 && !unit.orgNode;
    if (!unit.orgNode) return false;
    if (org->IsAncestorOf(unit.orgNode)) return true;
    // Leaders and headquarters further up the chain of command match as well, when the node they
    // command stands above the chosen one.
    const COrgNode* commanding = unit.GetCommandingNode();
    return commanding && commanding->IsAncestorOf(org) && (IsLeaderRef(unit.type) || IsHeadquartersRef(unit.type));
}

bool CScenarioMapView::MatchesHighlight(const UnitRecord& unit, const COrgNode* org) const {
    const CPlatoonType* type = unit.type;
    switch (highlightMode_) {
        case kHighlightNone: return unit.Has(kUnitFileHighlight);
        case kHighlightDisrupted: return unit.Has(kUnitDisrupted);
        case kHighlightIndirectFire: return type && (type->thirdFlags & 0x8);
        case kHighlightMineClearing: return type && (type->fourthFlags & 0x2);
        case kHighlightLeaders: return IsLeaderRef(type);
        case kHighlightHeadquarters:
            return IsHeadquartersRef(type) || (unit.orgNode && unit.orgNode->IsCompanyHeadquarters() &&
                                               (scenario_->Header().optionWord2 & kOptionLeaderCommandBonus));
        case kHighlightFixed: return unit.Has(kUnitFixed);
        case kHighlightOrganization: return MatchesOrganization(unit, org);
        default: return false;
    }
}

bool CScenarioMapView::IsUnitHighlighted(const UnitRecord& unit) const {
    // The order of the mode constants matters: from kHighlightIndirectFire on, a highlight would
    // reveal what kind of unit a hidden side has, so its units never match.
    if (highlightMode_ >= kHighlightIndirectFire && scenario_->IsSideHidden(GetRefSide(unit.type))) return false;
    return MatchesHighlight(unit, GetHighlightedOrganization());
}

int CScenarioMapView::GetHighlightBits(int column, int row) const {
    const HexPos m = MapHex(column, row);
    if (highlightMode_ >= kHighlightIndirectFire && scenario_->IsSideHidden(scenario_->GetTopUnitSide(m.column, m.row)))
        return 0;
    // Found by its number each time: the tree may have been read anew.
    const COrgNode* org = highlightMode_ == kHighlightOrganization ? GetHighlightedOrganization() : nullptr;
    int bits = 0, counted = 0;
    // The first unit ends up in the highest bit. With three shown units of which the first and
    // third match, bits goes 1, 2, 5. From the fifth unit on there is no shift, so those share bit
    // 0 with the fourth, the lowest edge that gets drawn.
    for (int n = 0; const UnitRecord* unit = GetShownUnit(column, row, n); ++n) {
        if (counted < 4) bits *= 2;
        ++counted;
        if (MatchesHighlight(*unit, org)) bits |= 1;
    }
    return bits;
}

void CScenarioMapView::DrawStack(int column, int row) {
    const int shown = CountShownUnits(column, row);
    if (shown == 0) return;
    const UnitRecord& top = *GetShownUnit(column, row, 0);
    const Rect r = IconRect(column, row);
    // At most four edges are drawn, however tall the stack. Outside 2D Zoom-Out they are 2 pixels
    // apart: with four units d is 3, the edges sit at +3, +1, -1 and -3 from the cell, and the
    // picture, lifted by 3, lands on the last one.
    const int d = std::min(shown - 1, 3);
    const int bits = GetHighlightBits(column, row);
    const bool zoomOut = GetViewMode() == kView2DZoomOut;
    const int nation = GetRefNation(top.type);
    const int symbol = top.type ? top.type->value18 : 0, picture = top.type ? top.type->value19 : 0;
    // The picture of the unit's nation, or its symbol (always in 2D Zoom-Out,
    // and for nations without pictures).
    int topSet = 0, topCell = 84 + symbol;
    // Nations 0 and 1 have their pictures in the default sheet, from cells 336 and 216; a nation
    // with a set of its own counts from 36 there. Other nations keep the symbol.
    if (graphicalIcons_ && !zoomOut) {
        if (nation == 0) topCell = 336 + picture;
        else if (nation == 1) topCell = 216 + picture;
        else if (HasOwnIconSet(nation)) topSet = nation, topCell = 36 + picture;
    }
    const int lift = zoomOut ? d / 2 : d;
    const Rect topRect = r.Offset(-lift, -lift);
    const Rect edgeStart = r.Offset(d, d);
    const int special = GetSpecialIcon(column, row);
    auto drawTop = [&] { DrawSetIcon(topSet, topCell, topRect); };
    if (special >= 0 && !specialsOnTop_) DrawDefaultIcon(special, edgeStart);
    DrawStackEdges(column, row, bits, d, edgeStart);
    drawTop();
    if (special >= 0 && specialsOnTop_) DrawDefaultIcon(special, edgeStart);
}

void CScenarioMapView::DrawStackEdges(int column, int row, int bits, int depth, Rect rect) {
    const int step = GetViewMode() == kView2DZoomOut ? 1 : 2;
    // The lowest edge goes first, so upper counters overlap it. Unit i reads bit depth - i, the
    // order in which GetHighlightBits packs them, and a set bit takes the next cell, for instance
    // 25 in place of 24 for nation 0.
    for (int i = depth; i >= 0; --i) {
        const UnitRecord* unit = GetShownUnit(column, row, i);
        if (!unit) continue;
        const int nation = GetRefNation(unit->type);
        const int cell = (nation == 0 ? 24 : nation == 1 ? 54 : 0) + ((bits >> (depth - i)) & 1);
        DrawSetIcon(nation, cell, rect);
        rect = rect.Offset(-step, -step);
    }
}

int CScenarioMapView::GetSpecialIcon(int column, int row) const {
    const HexPos m = MapHex(column, row);
    // The first match wins. Smoke comes before everything and needs no visibility; then the table
    // counts in its order, so mines show in a hex that also has a bunker. Wrecks come last, 1 to 5
    // as icon 7 and 6 or more as icon 8.
    if (scenario_->HasSmoke(m.column, m.row)) return 23;
    const HexMarks* marks = scenario_->GetHexMarks(m.column, m.row);
    const uint32_t f = marks ? marks->flags : 0;
    if (scenario_->IsHexContentVisible(m.column, m.row)) {
        const struct {
            uint32_t bit;
            int icon;
        } order[] = {{kHexBeachMines, 9}, {kHexMines1, 1}, {kHexMines2, 2}, {kHexMines3, 3}, {kHexBlocked, 4},
                     {kHexImproved, 6}, {kHexTrench, 179}, {kHexBunker, 5}, {kHexPillbox, 178}, {kHexCaves, 40}};
        for (const auto& o : order)
            if (f & o.bit) return o.icon;
    }
    if ((f & kHexCaves) && !scenario_->IsSideHidden(1)) return 40;
    const int32_t wrecks = scenario_->GetWrecks(m.column, m.row);
    if (wrecks >= 6) return 8;
    if (wrecks >= 1) return 7;
    return -1;
}

bool CScenarioMapView::HasSpecial(int column, int row) const {
    const HexPos m = MapHex(column, row);
    const HexMarks* marks = scenario_->GetHexMarks(m.column, m.row);
    const uint32_t f = marks ? marks->flags : 0;
    // Tells whether there is a special without choosing its icon, so DrawUnitsAndSpecials still
    // tests the icon for -1.
    return ((f & kHexSpecialMask) && scenario_->IsHexContentVisible(m.column, m.row)) ||
           ((f & kHexCaves) && !scenario_->IsSideHidden(1)) || scenario_->GetWrecks(m.column, m.row) != 0 ||
           scenario_->HasSmoke(m.column, m.row);
}

bool CScenarioMapView::IsObjectiveShown(int column, int row) const {
    const HexMarks* m = Marks(column, row);
    return objectivesShown_ && m && m->objectiveValue != 0;
}

void CScenarioMapView::DrawObjective(int column, int row) {
    if (!IsObjectiveShown(column, row)) return;
    const HexMarks* m = Marks(column, row);
    const int owner = m->objectiveNation;
    const Rect r = IconRect(column, row);
    DrawSetIcon(owner, owner == 0 ? 12 : owner == 1 ? 11 : 31, r);
    if (GetViewMode() == kView2DZoomOut) return;
    char text[16];
    const int32_t v = m->objectiveValue;
    // A negative v carries the number -v - 1, so -1 prints 0 and -5 prints 4; while the owner's
    // side is hidden a question mark takes its place. The 64-bit step is needed because negating
    // the smallest 32-bit value would overflow.
    if (v >= 0) std::snprintf(text, sizeof text, "%d", v);
    else if (scenario_->IsSideHidden(GetNationSide(owner))) std::snprintf(text, sizeof text, "?");
    else std::snprintf(text, sizeof text, "%lld", static_cast<long long>(-static_cast<int64_t>(v) - 1));
    CSurfaceDC dc(this);
    dc.SelectFont(*smallFont_);
    dc.SetBkMode(platform::gdi::BkMode::Transparent);
    dc.SetTextColor(platform::gdi::kBlack);
    Rect box = r;
    if (GetDrawObserver()) GetDrawObserver()->TextDrawn(text, {r.left, r.top});
    dc.DrawText(text, box, platform::gdi::kDtSingleLine | platform::gdi::kDtCenter | platform::gdi::kDtVCenter);
    dc.Release();
}

bool CScenarioMapView::HasTargetMark(int column, int row) const {
    const HexPos m = MapHex(column, row);
    const HexMarks* marks = scenario_->GetHexMarks(m.column, m.row);
    // Two sources count, the mark kept in the hex and the units' targeting records, and both are
    // dropped for a hidden side. A record whose unit can't be found is passed over.
    if (marks && marks->targetMark != 0 && !scenario_->IsSideHidden(marks->targetSide)) return true;
    for (const TargetingRecord& record : scenario_->GetTargetingRecords()) {
        if (record.targetColumn != m.column || record.targetRow != m.row) continue;
        const UnitRecord* unit = scenario_->FindTargetingUnit(record);
        if (unit && !scenario_->IsSideHidden(GetRefSide(unit->type))) return true;
    }
    return false;
}

void CScenarioMapView::DrawMarker(int column, int row) {
    if (scenario_->GetAssaultHex() == MapHex(column, row)) DrawDefaultIcon(13, IconRect(column, row));
}

void CScenarioMapView::DrawBridges(int column, int row) {
    const int t = DisplayTerrain(column, row);
    if (t != kTerrainWater && t != kTerrainShallowWater) return;
    const HexPos m = MapHex(column, row);
    int piece = -1;
    const int dirs[3] = {HexDirection::kUp, HexDirection::kUpRight, HexDirection::kDownRight};
    // The three axes are tried as display directions and turned for the scenario, so the piece
    // fits the view as drawn. The first hit wins. At strength 0 the other three pieces are used,
    // for example 1 + 3 = 4 for kUpRight.
    for (int k = 0; k < 3 && piece < 0; ++k)
        if (scenario_->IsPontoonBridgeAlong(m.column, m.row, HexDirection(RotateDirectionValue(dirs[k])))) piece = k;
    if (piece < 0) return;
    if (scenario_->GetPontoonStrength(m.column, m.row) == 0) piece += 3;
    DrawBridgePiece2D(column, row, piece, 0);
}

void CScenarioMapView::DrawShading(int column, int row) {
    if (!visibleHexes_) return;
    // While the switch is on, each hex of the painted block costs one sight check from the hot
    // spot on every paint; hexes out of sight are shaded.
    const HexPos hot = MapHex(GetHotSpot().column, GetHotSpot().row), m = MapHex(column, row);
    scenario_->ClearBlockingHex();
    if (!scenario_->HasLineOfSight(hot.column, hot.row, m.column, m.row)) ShadeHex(column, row, false);
}

void CScenarioMapView::DrawLocationLabels(DeviceContext* dc) {
    CMapInputView::DrawLocationLabels(dc);
    static constexpr int kFontByMode[kViewModeCount] = {3, 1, 0, 2, 1};
    const int saved = dc->SaveDC();
    dc->SelectFont(GetFont(kFontByMode[GetViewMode()]));
    dc->SetTextColor(platform::gdi::kBlack);
    dc->SetBkColor(platform::gdi::kWhite);
    dc->SetBkMode(platform::gdi::BkMode::Transparent);
    dc->SetTextAlign(platform::gdi::kAlignCenter | platform::gdi::kAlignBaseline);
    for (int c = 0; c < GetMap()->GetColumns(); ++c) {
        for (int r = 0; r < GetMap()->GetRows(); ++r) {
            const HexPos m = MapHex(c, r);
            if (!scenario_->HasPontoonBridge(m.column, m.row)) continue;
            const std::string text = scenario_->GetHexMarks(m.column, m.row)->pontoon.GetText();
            const platform::gdi::Size ext = dc->GetTextExtent(text);
            const int cx = GetHexCentreX(c, r), cy = GetHexCentreY(c, r);
            // The box leaves 5 pixels on each side and half a text height below the baseline. Text
            // of 40 by 12 at (100, 50) gets a box from (75, 38) to (125, 56), painted first so
            // that the text lies on it.
            const int left = cx - ext.cx / 2 - 5;
            dc->Rectangle(left, cy - ext.cy, left + ext.cx + 10, cy + ext.cy / 2);
            DrawTextRun(dc, cx, cy, text);
        }
    }
    dc->RestoreDC(saved);
}

// ---- unit art ------------------------------------------------------------------------------

std::string CScenarioMapView::ResolveUnitArtPath(const std::string& name, const CPlatoonType* type) const {
    // An empty result means a refused name. Otherwise snow, early, late and theatre art are tried
    // in that order, each taken only if its file exists; the plain name is returned without that
    // test, so LoadUnitArt can still fail on it.
    if (!IsPlainArtName(name)) return "";
    const int month = scenario_->GetOrgTree().month, year = scenario_->GetOrgTree().year;
    const int theatre = GetMap()->GetTheatre();
    const int n = GetRefNation(type);
    const std::string base = GetStartDirectory() + "\\";
    auto exists = [&](const std::string& prefix) { return platform::GameFileExists(base + prefix + name); };
    if (artVariants_ && (n != 0 || !Before(year, month, 41, 10))) {
        if (scenario_->Header().conditions.ground == kGroundSnow && !(n == 1 && Before(year, month, 40, 9)) &&
            exists("Special\\S-"))
            return base + "Special\\S-" + name;
        const bool early = (n == 1 && theatre != 1 && theatre != 2 && Before(year, month, 43, 7)) ||
                           (n == 9 && theatre != 2 && Before(year, month, 40, 7));
        if (early && exists("Special\\E-")) return base + "Special\\E-" + name;
        // Between the early and late dates no period art is used: nation 9 in month 5 of 42 is
        // past (40, 7) but short of (43, 7). Nation 21 counts as late at any date and in any
        // theatre.
        const bool late = ((n == 1 || n == 9) && theatre != 2 && !Before(year, month, 43, 7)) || n == 21;
        if (late && exists("Special\\L-")) return base + "Special\\L-" + name;
    }
    if (theatre != kTheatreNone && exists(GetTheatrePrefix(theatre))) return base + GetTheatrePrefix(theatre) + name;
    return base + name;
}

std::unique_ptr<BitmapSurface> CScenarioMapView::LoadUnitArt(const std::string& name, const CPlatoonType* type) {
    const std::string path = ResolveUnitArtPath(name, type);
    if (path.empty()) return nullptr;
    if (GetDrawObserver()) GetDrawObserver()->ArtFileLoaded(path);
    auto surface = std::make_unique<BitmapSurface>();
    // The caller owns the surface and gets null for a refused name or a failed load. The colour
    // key is taken from the picture's corner, so it has to wait until the pixels are loaded.
    if (!platform::ddraw::Succeeded(surface->LoadFile(GetDirectDraw(), path)) || !surface->surface) return nullptr;
    surface->SetColorKeyFromCorner();
    return surface;
}
