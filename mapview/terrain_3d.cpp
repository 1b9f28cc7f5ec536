// The 3D hex of the terrain layer: ground and water tiles, their blending
// edges, overlays, road-like connections, fords and bridges, and the pieces
// that the scenario layers draw for hex improvements.
#include "mapview/terrain_view.h"

using platform::gdi::Point;

namespace {

constexpr int kN = HexDirection::kUp, kNE = HexDirection::kUpRight, kSE = HexDirection::kDownRight,
              kS = HexDirection::kDown, kSW = HexDirection::kDownLeft, kNW = HexDirection::kUpLeft;
// The order of the edge flags.
constexpr int kEdgeSides[6] = {kN, kNW, kNE, kSE, kSW, kS};
// Each value is an index into the bool[6] arrays: the fill loops store side kEdgeSides[k] at
// sides[k], and DrawEdgePieces3D reads sides[corner.a]. The two orders must therefore change
// together.
enum EdgeFlag { eN, eNW, eNE, eSE, eSW, eS };

// Beach does not count as water here, so beach hexes go through DrawGround3D.
bool IsWater(int t) { return t == kTerrainWater || t == kTerrainShallowWater; }
// Villages are left out: they get the open-ground pieces for improved positions and the full ring
// in DrawBlocked3D.
bool IsBuiltUp(int t) {
    return t == kTerrainSuburb || t == kTerrainCity || t == kTerrainIndustrial || t == kTerrainBuilding;
}

// Size and position in the sheet (w, h, sx, sy) go to the blit as they are. The offset from the
// hex centre (dx, dy) goes through GetArtScale first.
struct EdgePiece {
    int w, h, sx, sy, dx, dy;
};
// The zero width marks "draw nothing". The two side corners use it for a lone NW or NE, because
// the top corners already draw that side with their onlyB piece.
constexpr EdgePiece kNone{0, 0, 0, 0, 0, 0};
// A corner from its two sides a and b: both flagged, a only, b only.
struct EdgeCorner3D {
    EdgeFlag a, b;
    EdgePiece both, onlyA, onlyB;
};
// Each side belongs to two neighbouring corners, so one flagged side can draw two pieces: N alone
// gives the onlyA pieces of entries 0 and 1, at dx 57 and -57. DrawEdgePieces3D tests entries 0,
// 1, 2 and 5 by index for clipping, so their places are fixed.
constexpr EdgeCorner3D kCorners3D[6] = {
    {eN, eNE, {100, 78, 230, 28, 50, -6}, {114, 88, 576, 67, 57, -51}, {90, 44, 26, 131, 34, -22}},
    {eN, eNW, {100, 78, 131, 28, -50, -6}, {114, 88, 462, 67, -57, -51}, {90, 44, 345, 131, -32, -22}},
    {eSW, eNW, {100, 88, 41, 0, -58, 0}, {70, 88, 277, 87, -63, -12}, kNone},
    {eSW, eS, {84, 88, 491, 0, -42, 28}, {100, 44, 327, 87, -47, 22}, {116, 88, 115, 81, -58, 22}},
    {eSE, eS, {84, 88, 575, 0, 42, 28}, {100, 44, 34, 87, 46, 22}, {100, 88, 227, 82, 46, 23}},
    {eSE, eNE, {100, 88, 336, 0, 74, 0}, {50, 88, 135, 81, 73, -18}, kNone},
};

}  // namespace

// Paints from the ground up, each step covering the ones before it. A flat overlay goes down
// before the trench, the hexsides and the walls so that these stay visible on it. Any other
// overlay is drawn last and may cover them.
void CTerrainView::DrawHex3D(int column, int row) {
    const int t = Terrain3D(column, row);
    if (IsWater(t)) DrawWater3D(column, row, t == kTerrainShallowWater);
    else DrawGround3D(column, row);
    if (HasFlatOverlay(t)) DrawOverlay3D(column, row);
    if (ShowsTrench(column, row)) DrawTrench3D(column, row);
    DrawHexSides3D(column, row);
    DrawWalls3D(column, row, kSideHedge, 2);
    DrawWalls3D(column, row, kSideStoneWall, 3);
    DrawWalls3D(column, row, kSideHighWall, 4);
    // Varies the wall art between rows 5, 6 and 7 by position: column 3, row 4 gives 5 + 7 % 3 =
    // 6. It depends only on the position, so a hex keeps its look on every redraw.
    const int rubbleRow = 5 + (column + row) % 3;
    DrawWalls3D(column, row, kSideBocage, rubbleRow);
    DrawWalls3D(column, row, kSideReef, rubbleRow);
    if (!HasFlatOverlay(t)) DrawOverlay3D(column, row);
}

// Connections and side faces come first, then the watercourses, and the crossings after those so
// that fords and bridges lie on top of the water.
void CTerrainView::DrawHexSides3D(int column, int row) {
    DrawConnections(column, row);
    for (int layer : {-1, static_cast<int>(kSideEscarpment), static_cast<int>(kSideEmbankment),
                      static_cast<int>(kSideCliff)})
        DrawSideFaces(column, row, layer);
    // Ice turns streams and rivers to the gully art and drops the fords, while the bridges are
    // still drawn.
    const bool frozen = GetConditions().water == kWaterFrozen;
    DrawHexsideFeatures(column, row, kSideGully, kSideStream, ArtGroup::Gullies);
    DrawHexsideFeatures(column, row, kSideStream, kSideRiver, frozen ? ArtGroup::Gullies : ArtGroup::Streams);
    DrawHexsideFeatures(column, row, kSideRiver, kSideStream, frozen ? ArtGroup::Gullies : ArtGroup::Rivers);
    DrawHexsideFeatures(column, row, kSideDune, kSideDune, ArtGroup::SandDunes);
    if (!frozen) DrawCrossingSides3D(column, row, kSideFord, 0);
    // Each bridge layer owns two rows of the sheet, intact and then damaged, which is why the
    // indices step by 2: a medium bridge uses row 3, or row 4 on a damaged side.
    DrawCrossingSides3D(column, row, kSideLtBridge, 1);
    DrawCrossingSides3D(column, row, kSideMedBridge, 3);
    DrawCrossingSides3D(column, row, kSideHvBridge, 5);
    DrawBridge3D(column, row);
}

void CTerrainView::DrawConnections(int column, int row) {
    const int t = Terrain3D(column, row);
    // The map object is asked with the rotated position, while the Terrain3D and Sides3D calls
    // here take the view's own column and row. Mixing the two would read the wrong hex.
    const HexPos m = RotateHex(column, row);
    if (t == kTerrainCity || t == kTerrainSuburb || t == kTerrainIndustrial || GetMap()->HasBridge(m.column, m.row))
        return;
    const HexDirectionSet road = Sides3D(column, row, kSideRoad);
    const HexDirectionSet unpaved = Sides3D(column, row, kSideUnpaved);
    const HexDirectionSet path = Sides3D(column, row, kSidePath);
    // Adds the sides of the next better kind so that the two meet inside the hex: a path to the
    // north and an unpaved road to the south give a path piece with both sides. An empty set stays
    // empty, otherwise a hex with only a road would get an unpaved piece too.
    auto joined = [](HexDirectionSet own, HexDirectionSet lower) {
        return own.IsEmpty() ? own : HexDirectionSet(own.Mask() | lower.Mask());
    };
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    auto draw = [&](ArtGroup group, HexDirectionSet set) {
        const Point cell = GetSideSetCell(set);
        // A negative x means that the set has no cell in the sheet, so nothing is drawn.
        if (cell.x >= 0) BlitArtPiece(group, cx, cy, 164, 86, cell.x, cell.y);
    };
    // The order matters: the path piece also runs along the unpaved sides, and the unpaved piece
    // along the road sides, and the better surface drawn next covers those borrowed stretches.
    draw(ArtGroup::Paths3D, joined(path, unpaved));
    draw(ArtGroup::Unpaved3D, joined(unpaved, road));
    draw(ArtGroup::Roads3D, road);
    draw(ArtGroup::Railroad3D, Sides3D(column, row, kSideRail));
}

// Walks the six corners and picks one piece for each from its two side flags. The sides array must
// hold six flags in EdgeFlag order. clipLeft and clipRight affect only the N-only pieces of the
// top left and top right corners.
void CTerrainView::DrawEdgePieces3D(ArtGroup group, int column, int row, const bool* sides, bool clipLeft,
                                    bool clipRight) {
    if (!(sides[0] || sides[1] || sides[2] || sides[3] || sides[4] || sides[5])) return;
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const bool shallow = group == ArtGroup::ShallowEdges3D;
    for (int k = 0; k < 6; ++k) {
        const EdgeCorner3D& corner = kCorners3D[k];
        const bool a = sides[corner.a], b = sides[corner.b];
        if (!a && !b) continue;
        const EdgePiece& p = a && b ? corner.both : a ? corner.onlyA : corner.onlyB;
        if (p.w == 0) continue;
        // The N-only pieces of the top corners and, with the shallow-water
        // edges, the lone pieces of the side corners stay inside the hex.
        bool clip = false;
        if (a && !b && corner.a == eN) clip = (k == 0 && clipRight) || (k == 1 && clipLeft);
        if (a && !b && shallow && (k == 2 || k == 5)) clip = true;
        // The clip is pushed only after the last continue, so each push meets its pop within the
        // same pass.
        if (clip) PushHexClip(column, row);
        BlitArtPiece(group, cx + GetArtScale(p.dx), cy + GetArtScale(p.dy), p.w, p.h, p.sx, p.sy);
        if (clip) PopClip();
    }
}

// Draws the water tile and then up to two sets of edges over it. Both sets share the sides array,
// which flagSides refills completely before each use.
void CTerrainView::DrawWater3D(int column, int row, bool shallow) {
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const int v = GetTileVariant(column, row, 6, true);
    // The six variants lie side by side, with deep water in the upper row and shallow water 86
    // below: shallow variant 2 is read from (400, 86).
    BlitArtPiece(ArtGroup::Water, cx, cy, 200, 86, 200 * v, shallow ? 86 : 0);
    bool sides[6];
    // Returns false and leaves t alone when there is no neighbour, so t may be used only after a
    // true result. Its column and row hide the outer ones, which lets cornerClip ask about a
    // neighbour's neighbour.
    auto neighbourTerrain = [&](int column, int row, int dir, int& t) {
        HexPos n;
        if (!Neighbour3D(column, row, dir, n)) return false;
        t = Terrain3D(n.column, n.row);
        return true;
    };
    auto flagSides = [&](auto&& kind) {
        for (int k = 0; k < 6; ++k) {
            int t = 0;
            sides[k] = neighbourTerrain(column, row, kEdgeSides[k], t) && kind(t);
        }
    };
    if (GetConditions().water != kWaterFrozen) {
        // Deep water against shallow water, shallow water against beach.
        const int border = shallow ? kTerrainBeach : kTerrainShallowWater;
        const int self = shallow ? kTerrainShallowWater : kTerrainWater;
        flagSides([&](int t) { return t == border; });
        // A corner clips where the back neighbour does not carry the edge on.
        auto cornerClip = [&](EdgeFlag side, int dir, int across) {
            if (!sides[eN] || sides[side]) return false;
            HexPos n;
            if (!Neighbour3D(column, row, dir, n)) return false;
            if (Terrain3D(n.column, n.row) != self) return true;
            int t = 0;
            return !(neighbourTerrain(n.column, n.row, across, t) && t == border);
        };
        const bool left = cornerClip(eNW, kNW, kNE), right = cornerClip(eNE, kNE, kNW);
        DrawEdgePieces3D(shallow ? ArtGroup::ShoreEdges3D : ArtGroup::ShallowEdges3D, column, row, sides, left, right);
    }
    // Land edges are drawn frozen or not, and after the shore edges so that they lie on top. Beach
    // is left out because it has its own edge set above, and a missing neighbour counts as no
    // edge.
    flagSides([](int t) { return !IsWater(t) && t != kTerrainBeach; });
    DrawEdgePieces3D(ArtGroup::Edges3D, column, row, sides, false, false);
}

void CTerrainView::DrawGround3D(int column, int row) {
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const Point tile = GetGroundTile3D(column, row);
    // The ground tile is shifted down by the zoom offset, whereas overlays and bridges subtract
    // the same offset.
    BlitArtPiece(ArtGroup::Ground3D, cx, cy + GetZoomOffset(), 200, 124, tile.x, tile.y);
    const int t = Terrain3D(column, row);
    const int e = Level3D(column, row);
    bool sides[6];
    // The test runs only when a neighbour exists, so it can use n without checking. Sides without
    // one stay unflagged.
    auto flagSides = [&](auto&& test) {
        for (int k = 0; k < 6; ++k) {
            HexPos n;
            sides[k] = Neighbour3D(column, row, kEdgeSides[k], n) && test(n);
        }
    };
    // The grass hex draws this border, not the beach hex, and only towards beach on its own level.
    // Snow ground gets no such edges.
    if (t != kTerrainBeach && GetConditions().ground != kGroundSnow) {
        flagSides([&](HexPos n) {
            return Terrain3D(n.column, n.row) == kTerrainBeach && Level3D(n.column, n.row) == e;
        });
        DrawEdgePieces3D(ArtGroup::GrassEdges3D, column, row, sides, false, false);
        // The grass edges can cover the rivers of the back neighbours.
        HexPos n;
        // With beach to the N, the top corner pieces reach up and sideways, towards the NW and NE
        // hexes that may already be painted. The river call repeats the one in DrawHexSides3D,
        // including the choice of art for ice, so the two must stay alike.
        if (Neighbour3D(column, row, kN, n) && Terrain3D(n.column, n.row) == kTerrainBeach) {
            const ArtGroup rivers = GetConditions().water == kWaterFrozen ? ArtGroup::Gullies : ArtGroup::Rivers;
            for (int dir : {kNW, kNE})
                if (Neighbour3D(column, row, dir, n))
                    DrawHexsideFeatures(n.column, n.row, kSideRiver, kSideStream, rivers);
        }
    }
    if (t == kTerrainWadi) {
        flagSides([&](HexPos n) { return Terrain3D(n.column, n.row) != kTerrainWadi; });
        DrawEdgePieces3D(ArtGroup::WadiEdges, column, row, sides, false, false);
    }
}

// Draws the terrain's overlay cell together with the piece for index k, where -1 means no piece.
// Wooded hexes and villages with connections take a separate set of cells and return early; the
// rest use one sheet row per terrain.
void CTerrainView::DrawOverlay3D(int column, int row) {
    const int t = Terrain3D(column, row);
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row) - GetZoomOffset();
    const int k = GetHexOverlayIndex(column, row);
    const bool roadAware = t == kTerrainForest || t == kTerrainVillage || t == kTerrainOrchard || t == kTerrainSwamp ||
                           t == kTerrainPalmTrees || t == kTerrainLtJungle || t == kTerrainJungle;
    if (roadAware && !GetConnectionSet(column, row).IsEmpty()) {
        if (k != -1) DrawHexOverlayPiece3D(column, row, k);
        ArtGroup group = ArtGroup::Trees;
        int v = 0, base = 2;
        switch (t) {
            case kTerrainVillage:
                group = ArtGroup::Terrain3D;
                // Rubble uses row 7 (y = 875) and the first three columns, the same cells that the
                // rubble branch below picks for a village without connections.
                if (IsHexRubble(column, row)) v = GetTileVariant(column, row, 3, true), base = 7;
                else v = PickVariant(15, column, row), base = 5;
                break;
            case kTerrainOrchard: v = PickVariant(7, column, row), base = 5; break;
            case kTerrainPalmTrees: v = PickVariant(7, column, row), base = 7; break;
            case kTerrainJungle: v = PickVariant(19, column, row), base = 9; break;
            default: v = PickVariant(19, column, row); break;  // Forest, Swamp, Lt. Jungle
        }
        // Variants run on over rows of six cells: jungle with v = 8 gives column 2 and row 9 + 1,
        // so the cell at (400, 1250).
        BlitArtPiece(group, cx, cy, 200, 125, 200 * (v % 6), 125 * (base + v / 6));
        return;
    }
    // On these three terrains the indexed piece goes on top of the terrain cell; elsewhere it goes
    // underneath.
    const bool overlayAfter = t == kTerrainField || t == kTerrainRicePaddy || t == kTerrainKunai;
    if (k != -1 && !overlayAfter) DrawHexOverlayPiece3D(column, row, k);
    const bool snow = GetConditions().ground == kGroundSnow;
    ArtGroup group = ArtGroup::Terrain3D;
    // Stays -1 for terrain without a cell of its own, and then only the indexed piece, if any, is
    // drawn.
    int sheetRow = -1;
    switch (t) {
        case kTerrainField: case kTerrainCactus: sheetRow = 0; break;
        case kTerrainBuilding: sheetRow = 1; break;
        case kTerrainIndustrial: sheetRow = 2; break;
        case kTerrainCity: sheetRow = 3; break;
        case kTerrainSuburb: sheetRow = 4; break;
        case kTerrainVillage: sheetRow = 5; break;
        case kTerrainVineyard: case kTerrainKunai: sheetRow = 11; break;
        // Row 0 of this sheet belongs to flooded paddies, so the ground condition starts at row 1.
        // The clamp keeps it within rows 1 to 4 whatever the value.
        case kTerrainRicePaddy: group = ArtGroup::Paddies, sheetRow = 1 + std::clamp(GetConditions().ground, 0, 3); break;
        case kTerrainFloodedPaddy: group = ArtGroup::Paddies, sheetRow = snow ? 4 : 0; break;
        case kTerrainForest: case kTerrainSwamp: case kTerrainLtJungle: group = ArtGroup::Trees, sheetRow = 0; break;
        case kTerrainOrchard: group = ArtGroup::Trees, sheetRow = 1; break;
        case kTerrainPalmTrees: group = ArtGroup::Trees, sheetRow = 6; break;
        case kTerrainJungle: group = ArtGroup::Trees, sheetRow = 8; break;
        default: break;
    }
    const bool rubble = (t == kTerrainIndustrial || t == kTerrainCity || t == kTerrainSuburb || t == kTerrainVillage) &&
                        IsHexRubble(column, row);
    if (rubble) {
        const int r = GetTileVariant(column, row, 3, true);
        // The rubble row is split in two: columns 0 to 2 for suburbs and villages, 3 to 5 for
        // industry and cities. A city with r = 1 reads x = 800.
        const int x = (t == kTerrainSuburb || t == kTerrainVillage) ? 200 * r : 200 * (3 + r);
        BlitArtPiece(ArtGroup::Terrain3D, cx, cy, 200, 125, x, 875);
    } else if (sheetRow >= 0) {
        BlitArtPiece(group, cx, cy, 200, 125, 200 * GetTileVariant(column, row, 6, true), 125 * sheetRow);
    }
    if (k != -1 && overlayAfter) DrawHexOverlayPiece3D(column, row, k);
}

// Handles only the three upper sides; S, SE and SW in the set are ignored. rowIndex is the row of
// the intact art, and a damaged side takes the row below it.
void CTerrainView::DrawCrossingSides3D(int column, int row, int layer, int rowIndex) {
    const HexDirectionSet set = Sides3D(column, row, layer);
    if (set.IsEmpty()) return;
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const int e = Level3D(column, row);
    const struct {
        int dir, sx, dx, dy;
    } sides[3] = {{kN, 0, 0, -24}, {kNE, 64, 62, -12}, {kNW, 128, -62, -12}};
    for (const auto& side : sides) {
        if (!set.Contains(static_cast<uint32_t>(side.dir))) continue;
        HexPos n;
        // A lower neighbour's face hides the crossing.
        if (Neighbour3D(column, row, side.dir, n) && Level3D(n.column, n.row) < e) continue;
        const int r = rowIndex + (IsHexsideDamaged(column, row, HexDirection(side.dir)) ? 1 : 0);
        BlitArtPiece(ArtGroup::Fords, cx + GetArtScale(side.dx), cy + GetArtScale(side.dy), 64, 48, side.sx, 48 * r);
    }
}

// Draws at most one bridge, the first of the three axes that has a crossing. Each axis stands for
// two opposite sides, so three directions cover all six.
void CTerrainView::DrawBridge3D(int column, int row) {
    if (!IsWater(Terrain3D(column, row))) return;
    const HexPos m = RotateHex(column, row);
    const int axes[3] = {kN, kNE, kSE};
    for (int a = 0; a < 3; ++a) {
        // Both the position and the direction have to be rotated for the map, while the damage
        // test takes the view position.
        if (!GetMap()->HasCrossingAlong(m.column, m.row, RotateDirection(HexDirection(axes[a])))) continue;
        const int d = IsBridgeDamaged(column, row) ? 1 : 0;
        BlitArtPiece(ArtGroup::Bridges, GetHexCentreX(column, row), GetHexCentreY(column, row) - GetZoomOffset(), 200,
                     124, 200 * a, 124 * d);
        return;
    }
}

// ---- pieces of the scenario layers ---------------------------------------------------------

namespace {
// Gives 0 or 1 in turn along a row or a column, so that adjacent cells there do not repeat the
// same art.
int Parity(int column, int row) { return (column + row) % 2; }
}  // namespace

namespace {
// A 200 x 125 cell of the terrain sheet over the hex.
void TerrainPiece(CTerrainView& view, int column, int row, int x, int y) {
    view.BlitArtPiece(ArtGroup::Terrain3D, view.GetHexCentreX(column, row),
                      view.GetHexCentreY(column, row) - view.GetZoomOffset(), 200, 125, x, y);
}
}  // namespace

// Trenches, bunkers and pillboxes share the row at y = 1000, two cells each: x starts at 0, 400
// and 800, and parity picks the first or second cell.
void CTerrainView::DrawTrench3D(int column, int row) { TerrainPiece(*this, column, row, 200 * Parity(column, row), 1000); }
void CTerrainView::DrawBunker3D(int column, int row) {
    TerrainPiece(*this, column, row, 200 * (2 + Parity(column, row)), 1000);
}
void CTerrainView::DrawPillbox3D(int column, int row) {
    TerrainPiece(*this, column, row, 200 * (4 + Parity(column, row)), 1000);
}
void CTerrainView::DrawCaves3D(int column, int row) { TerrainPiece(*this, column, row, 200 * ((column + row) % 6), 1500); }

void CTerrainView::DrawImprovedPosition3D(int column, int row) {
    // Built-up terrain uses cells 2 and 3 of the row at y = 1250, other terrain cells 0 and 1. The
    // beach mines take cells 4 and 5 of the same row.
    const int b = IsBuiltUp(Terrain3D(column, row)) ? 2 : 0;
    TerrainPiece(*this, column, row, 200 * (Parity(column, row) + b), 1250);
}

void CTerrainView::DrawBeachMines3D(int column, int row) {
    const bool shallow = StoredTerrain3D(column, row) == kTerrainShallowWater;
    TerrainPiece(*this, column, row, shallow ? 1000 : 800, 1250);
}

// Does not check k: DrawOverlay3D tests for -1 before each call, and other callers must do so too,
// as -1 would read from x = -200.
void CTerrainView::DrawHexOverlayPiece3D(int column, int row, int k) { TerrainPiece(*this, column, row, 200 * k, 1125); }

void CTerrainView::DrawBlocked3D(int column, int row) {
    // p and q pick the two art rows so that they alternate around the ring of six pieces. Opposite
    // places share a sheet column but take different rows, and the next hex in a row or column
    // starts with the other one.
    const int p = Parity(column, row), q = 1 - p;
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const int w2 = GetHalfColumnWidth(), h2 = GetHalfRowHeight(), s8 = GetArtScale(8), s32 = GetArtScale(32);
    auto piece = [&](int sx, int sy, int x, int y) { BlitArtPiece(ArtGroup::Blocked, x, y, 108, 64, sx, sy); };
    // Built-up hexes get only the lower three pieces. The upper three are drawn first, so the
    // lower ones overlap them.
    if (!IsBuiltUp(Terrain3D(column, row))) {
        piece(0, 64 * p, cx - w2 + s8, cy - s32);
        piece(108, 64 * q, cx, cy - h2);
        piece(216, 64 * p, cx + w2 - s8, cy - s32);
    }
    piece(0, 64 * q, cx + w2 - s8, cy + s32 - 2 * s8);
    piece(216, 64 * q, cx - w2 + s8, cy + s32 - 2 * s8);
    piece(108, 64 * p, cx, cy + h2 - 2 * s8);
}

// Uses the rows below those of DrawBridge3D: d = 0 reads y = 248 and d = 1 reads y = 372. The
// piece is clipped to its hex, unlike the whole bridge.
void CTerrainView::DrawBridgePiece3D(int column, int row, int i, int d) {
    PushHexClip(column, row);
    BlitArtPiece(ArtGroup::Bridges, GetHexCentreX(column, row), GetHexCentreY(column, row) - GetZoomOffset(), 200, 124,
                 200 * i, 124 * (d + 2));
    PopClip();
}
