// What runs along the sides of a 3D hex and depends on the neighbours'
// levels: the faces of ground steps, walls and hedges, and the gullies,
// streams, rivers and dunes whose pieces join from hex to hex. Each rule
// decides which of two neighbours draws a side, since the map is painted back
// to front and the later hex covers the earlier one.
#include "mapview/terrain_view.h"

using platform::gdi::Point;

namespace {

constexpr int kN = HexDirection::kUp, kNE = HexDirection::kUpRight, kSE = HexDirection::kDownRight,
              kS = HexDirection::kDown, kSW = HexDirection::kDownLeft, kNW = HexDirection::kUpLeft;

// Where each feature piece meets its hex, in the full-size sheet.
constexpr Point kFeatureAnchors[26] = {
    {100, 0},   {252, 0},   {252, 9},   {99, 46},   {266, 49},  {337, 45},  {100, 92},  {253, 160}, {337, 92},
    {132, 138}, {218, 137}, {240, 158}, {132, 249}, {160, 184}, {264, 186}, {162, 251}, {143, 231}, {263, 230},
    {36, 276},  {143, 273}, {281, 338}, {53, 322},  {142, 322}, {263, 322}, {162, 390}, {162, 430},
};

}  // namespace

// ---- side faces ------------------------------------------------------------------------

void CTerrainView::DrawSideFaces(int column, int row, int layer) {
    // A layer's faces stand only on its back sides.
    if (layer != -1 && !Sides3D(column, row, layer).Contains(static_cast<uint32_t>(kN | kNW | kNE))) return;
    // DrawSideFace acts where the hex behind is higher, DrawLowerSideFace where it is lower, so at
    // most one of them draws on a side, and equal levels draw nothing. Layer -1 is the pass that
    // needs no hex side set.
    for (int d : {kN, kNW, kNE}) DrawSideFace(column, row, layer, HexDirection(d));
    for (int d : {kNW, kNE}) DrawLowerSideFace(column, row, layer, HexDirection(d));
}

// The lower hex draws the step up to the higher one behind it, at its own back edge. The source
// point adds up from what runs along the side, the height of the step and the direction. With
// layer -1, a road but no rail, a step of 2, direction kNE and a higher hex to the north, x is 0 +
// 378 and y is 600 + 100.
void CTerrainView::DrawSideFace(int column, int row, int layer, HexDirection direction) {
    const int d = direction.Value();
    auto holds = [&](int l) { return Sides3D(column, row, l).Contains(static_cast<uint32_t>(d)); };
    if (layer != -1 && !holds(layer)) return;
    HexPos n;
    if (!Neighbour3D(column, row, d, n)) return;
    const int e = Level3D(column, row), step = Level3D(n.column, n.row) - e;
    if (step <= 0) return;
    int x = 0, y = 0;
    if (holds(kSideRail)) y = 1800;
    else if (holds(kSideRoad)) y = 600;
    else if (holds(kSideUnpaved)) y = 900;
    else if (holds(kSidePath)) x = 630, y = 900;
    if (StoredTerrain3D(column, row) == kTerrainBeach && StoredTerrain3D(n.column, n.row) == kTerrainBeach)
        x = 0, y = 1500;
    // The later choice wins: these three layers replace both coordinates, whatever the road tests
    // or the beach pair picked before.
    if (layer == kSideCliff) x = 630, y = 300;
    else if (layer == kSideEmbankment) x = 0, y = 300;
    else if (layer == kSideEscarpment) x = 630, y = 600;
    int lift = 0;
    if (step == 2) y += 100;
    else if (step == 3) y += 200, lift = GetArtScale(4);
    int px = GetHexCentreX(column, row), py = GetHexCentreY(column, row) - GetHalfRowHeight() + GetArtScale(12) - lift;
    if (d != kN) {
        HexPos up;
        // A higher hex to the north changes the shape of the slanting pieces beside it: kNE adds
        // 126 or 378 to x, kNW 252 or 504. No hex there counts as not higher.
        const bool upHigher = Neighbour3D(column, row, kN, up) && Level3D(up.column, up.row) > e;
        if (d == kNE) px += GetArtScale(75), x += upHigher ? 378 : 126;
        else px -= GetArtScale(75), x += upHigher ? 504 : 252;
    } else {
        py -= GetArtScale(24);
    }
    BlitArtPiece(ArtGroup::SideFaces, px, py, 126, 100, x, y);
}

// Here the higher hex draws, above a drop behind it, and the depth of the drop makes no
// difference. An embankment on kNW without a lower hex to the north gives x = 252 + 126 = 378 and
// y = 1200; a missing northern hex counts as not lower.
void CTerrainView::DrawLowerSideFace(int column, int row, int layer, HexDirection direction) {
    const int d = direction.Value();
    if (layer != -1 && !Sides3D(column, row, layer).Contains(static_cast<uint32_t>(d))) return;
    if (StoredTerrain3D(column, row) == kTerrainBeach) return;
    HexPos n;
    const int e = Level3D(column, row);
    if (!Neighbour3D(column, row, d, n) || Level3D(n.column, n.row) >= e) return;
    HexPos up;
    const bool upLower = Neighbour3D(column, row, kN, up) && Level3D(up.column, up.row) < e;
    int x = upLower ? 630 : 882, y = 0;
    if (layer == kSideCliff) y = 1200;
    else if (layer == kSideEmbankment) y = 1200, x = upLower ? 0 : 252;
    else if (layer == kSideEscarpment) y = 1500;
    int px = GetHexCentreX(column, row);
    const int py = GetHexCentreY(column, row) - GetHalfRowHeight() + GetArtScale(20);
    if (d == kNE) {
        px += GetArtScale(87);
    } else {
        px -= GetArtScale(87);
        x += 126;
    }
    BlitArtPiece(ArtGroup::SideFaces, px, py, 126, 100, x, y);
}

// ---- walls and hedges -------------------------------------------------------------------

void CTerrainView::DrawWalls3D(int column, int row, int layer, int rowIndex) {
    const HexDirectionSet set = Sides3D(column, row, layer);
    if (set.IsEmpty()) return;
    const int w2 = GetHalfColumnWidth(), h2 = GetHalfRowHeight(), s32 = GetArtScale(32);
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row), e = Level3D(column, row);
    // Parallel sides share a picture: kNW and kSE at sheet x 0, kN and kS at 108, kNE and kSW at
    // 216. A front side with a neighbour is skipped, so inside the map a wall on it appears only
    // if the hex in front holds it too.
    const struct {
        int dir, sx;
        bool back;
        int dx, dy;  // offsets from the hex centre, in units of (W/2, s(32), H/2)
    } sides[6] = {{kNW, 0, true, -1, 0}, {kN, 108, true, 0, 0}, {kNE, 216, true, 1, 0},
                  {kSE, 0, false, 1, 0}, {kSW, 216, false, -1, 0}, {kS, 108, false, 0, 0}};
    for (const auto& side : sides) {
        if (!set.Contains(static_cast<uint32_t>(side.dir))) continue;
        const int r = layer == kSideHighWall && IsHexsideDamaged(column, row, HexDirection(side.dir)) ? 8 : rowIndex;
        HexPos n;
        const bool hasNeighbour = Neighbour3D(column, row, side.dir, n);
        int x = 0, y = 0;
        if (side.back) {
            if (hasNeighbour && Level3D(n.column, n.row) > e) {
                // On the higher neighbour's front side, at its height.
                const int nx = GetHexCentreX(n.column, n.row), ny = GetHexCentreY(n.column, n.row);
                if (side.dir == kN) x = nx, y = ny + h2;
                else x = nx - side.dx * w2, y = ny - s32 + h2;
            } else {
                if (side.dir == kN) x = cx, y = cy - h2;
                else x = cx + side.dx * w2, y = cy - s32;
            }
        } else {
            // Inside the map a front side is the back side of the hex in front.
            if (hasNeighbour) continue;
            if (side.dir == kS) x = cx, y = cy + h2;
            else x = cx + side.dx * w2, y = cy - s32 + h2;
        }
        BlitArtPiece(ArtGroup::Blocked, x, y, 108, 64, side.sx, 64 * r);
    }
}

// ---- linear features --------------------------------------------------------------------

bool CTerrainView::HasHexsideFeature(int column, int row, HexDirection direction, int layerA, int layerB) const {
    const CHexMap& map = *GetMap();
    return map.GetHexSides(column, row, layerA).Contains(direction) ||
           map.GetHexSides(column, row, layerB).Contains(direction);
}

// Settles which of the two hexes sharing a side draws on it: the lower one, or at equal levels the
// one that has it as a back side. With this hex at level 1 and its kSE neighbour at 2, this hex
// draws; the neighbour, asked about its kNW, finds 1 < 2 and declines.
bool CTerrainView::DrawsHexside(int column, int row, HexDirection direction) const {
    const int d = direction.Value(), e = Level3D(column, row);
    HexPos n;
    const bool has = Neighbour3D(column, row, d, n);
    if (d == kNW || d == kN || d == kNE) return !has || Level3D(n.column, n.row) >= e;
    if (has && Level3D(n.column, n.row) <= e) return false;
    // A higher hex to the south stands in front, so the piece is left out. For kS itself only the
    // map's edge remains: a neighbour that is not higher fails the test above, a higher one fails
    // here.
    HexPos s;
    return !Neighbour3D(column, row, kS, s) || Level3D(s.column, s.row) <= e;
}

// Numbers outside 0 to 25 are ignored, which lets GetTopCornerPiece answer -1 for no piece. Taking
// the middle of the piece's 120 by 46 cell from its anchor leaves the offset from the hex centre.
// Piece 16 is in column 1, row 5: (143 - 120 - 60, 231 - 230 - 23) = (-37, -22) before scaling,
// with its pixels at (80, 200).
void CTerrainView::DrawFeaturePiece(ArtGroup group, int column, int row, int piece) {
    if (piece < 0 || piece >= 26) return;
    const Point anchor = kFeatureAnchors[piece];
    const int i = piece % 3, j = piece / 3;
    BlitArtPiece(group, GetHexCentreX(column, row) + GetArtScale(anchor.x - 120 * i - 60),
                 GetHexCentreY(column, row) + GetArtScale(anchor.y - 46 * j - 23), 80, 40, 80 * i, 40 * j);
}

// Picks the piece for the top left corner, or the top right one when mirrored. Only features of
// layerA get a piece from here; layerB counts just as something to join. The own slanting side is
// tried first, then kN, and -1 means that neither is drawn by this hex.
int CTerrainView::GetTopCornerPiece(int column, int row, int layerA, int layerB, bool mirrored) const {
    // Display directions of the left corner, exchanged for the right one.
    const int side = mirrored ? kNE : kNW, across = mirrored ? kNW : kNE;
    const int back = mirrored ? kSW : kSE, frontAcross = mirrored ? kSE : kSW;
    // Pieces: joined 16, 19, 23; side 17, 14, 22; N 18, 13, 21 and their mirrors.
    const int joined[3] = {mirrored ? 3 : 16, mirrored ? 6 : 19, mirrored ? 10 : 23};
    const int sidePiece[3] = {mirrored ? 4 : 17, mirrored ? 1 : 14, mirrored ? 9 : 22};
    const int upPiece[3] = {mirrored ? 5 : 18, mirrored ? 0 : 13, mirrored ? 8 : 21};
    auto feature = [&](HexPos display, int dir) { return HasFeature3D(display, dir, layerA, layerB); };
    auto holdsA = [&](int dir) { return Sides3D(column, row, layerA).Contains(static_cast<uint32_t>(dir)); };
    auto isWater = [&](HexPos h) { return Terrain3D(h.column, h.row) == kTerrainWater; };
    const HexPos self{column, row};
    const int e = Level3D(column, row);
    HexPos sn, up;
    const bool hasSide = Neighbour3D(column, row, side, sn), hasUp = Neighbour3D(column, row, kN, up);
    const int se = hasSide ? Level3D(sn.column, sn.row) : 0, ue = hasUp ? Level3D(up.column, up.row) : 0;
    // f is the third side that meets the corner, between the neighbour beside and the hex to the
    // north. The level 0 given to a missing neighbour is never compared, since hasSide or hasUp is
    // tested first.
    const bool f = hasSide && feature(sn, across);
    const bool upDrawn = DrawsHexside(column, row, HexDirection(kN));
    if (holdsA(side) && DrawsHexside(column, row, HexDirection(side))) {
        if (feature(self, kN) && upDrawn) {
            if (hasSide && feature(sn, across)) return se > e ? joined[2] : joined[1];
            return joined[0];
        }
        // Example for the left corner with the feature on kNW alone, level 1 here and 2 at the kNW
        // neighbour: a dry northern hex gives piece 14, a northern hex of water gives 22.
        if (hasSide && se > e) {
            if (!hasUp) return sidePiece[2];
            if (f && ue >= se) return sidePiece[0];
            return !isWater(up) && !feature(up, frontAcross) && !feature(up, kS) ? sidePiece[1] : sidePiece[2];
        }
        if (hasSide) {
            if (!hasUp) return sidePiece[2];
            if (feature(self, kN) || (f && ue < se) || isWater(up)) return sidePiece[2];
            if (f || isWater(sn)) return sidePiece[0];
            return sidePiece[1];
        }
        if (feature(self, kN)) return sidePiece[2];
        return hasUp && !isWater(up) ? sidePiece[0] : sidePiece[2];
    }
    if (!holdsA(kN) || !upDrawn) return -1;
    if (hasSide && se > e) {
        if (!hasUp) return upPiece[2];
        if (f && se <= ue) return upPiece[0];
        return !isWater(up) && !feature(up, frontAcross) ? upPiece[1] : upPiece[2];
    }
    if (hasSide) return !isWater(sn) && !feature(sn, across) && !feature(sn, back) ? upPiece[1] : upPiece[0];
    return upPiece[0];
}

void CTerrainView::DrawHexsideFeatures(int column, int row, int layerA, int layerB, ArtGroup group) {
    const HexDirectionSet own = Sides3D(column, row, layerA);
    if (own.IsEmpty()) return;
    // A neighbour lets a feature end there when it exists, is not water and
    // has the feature on neither side that meets the corner.
    auto free = [&](int dir, int a, int b) {
        HexPos n;
        if (!Neighbour3D(column, row, dir, n) || Terrain3D(n.column, n.row) == kTerrainWater) return false;
        return !HasFeature3D(n, a, layerA, layerB) && !HasFeature3D(n, b, layerA, layerB);
    };
    auto drawn = [&](int dir) {
        return own.Contains(static_cast<uint32_t>(dir)) && DrawsHexside(column, row, HexDirection(dir));
    };
    // The hex beyond a side's lower end decides between two pieces. For kNW that is the kSW
    // neighbour: dry and without the feature on its kN and kNE it gives piece 2, otherwise 11. The
    // upper ends come from the two corner calls.
    if (drawn(kSW)) DrawFeaturePiece(group, column, row, free(kS, kN, kNW) ? 20 : 25);
    if (drawn(kNW)) DrawFeaturePiece(group, column, row, free(kSW, kN, kNE) ? 2 : 11);
    DrawFeaturePiece(group, column, row, GetTopCornerPiece(column, row, layerA, layerB, false));
    DrawFeaturePiece(group, column, row, GetTopCornerPiece(column, row, layerA, layerB, true));
    if (drawn(kNE)) DrawFeaturePiece(group, column, row, free(kSE, kN, kNW) ? 15 : 24);
    if (drawn(kSE)) DrawFeaturePiece(group, column, row, free(kS, kN, kNE) ? 7 : 12);
}
