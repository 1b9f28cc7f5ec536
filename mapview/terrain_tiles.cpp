// The tile choices of the terrain layer (variants, side-set cells, ground
// tiles and elevation bands), centring, rotation and icon cells.
#include <algorithm>
#include <array>
#include <cstdint>

#include "mapview/terrain_view.h"

using platform::gdi::Point;

namespace {

// The order in which the sheets lay out the pictures of the 63 side sets.
constexpr int kSideSetTable[63] = {3,  5,  9,  17, 33, 1,  6,  10, 18, 34, 12, 2,  20, 36, 24, 40,
                                   48, 4,  25, 13, 11, 41, 50, 8,  19, 22, 26, 38, 37, 16, 52, 44,
                                   21, 42, 49, 32, 35, 7,  14, 28, 56, 54, 27, 45, 43, 23, 46, 29,
                                   58, 53, 15, 30, 60, 57, 51, 39, 61, 59, 55, 47, 31, 62, 63};

// Per side set (in table order), the picture variants whose art leaves those
// sides free, ended by -1.
constexpr int8_t kVariants19[63][19] = {
    {1, 3, 7, 9, 10, 13, 15, 16, 17, -1},  // 3
    {10, 16, 17, -1},  // 5
    {0, 3, 6, 7, 9, 10, 12, 13, 14, 15, 16, 17, -1},  // 9
    {8, 14, 15, -1},  // 17
    {0, 2, 6, 8, 9, 12, 14, 15, 16, -1},  // 33
    {0, 1, 2, 3, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, -1},  // 1
    {2, 4, 8, 10, 11, 12, 14, 16, 17, -1},  // 6
    {11, 12, 17, -1},  // 10
    {1, 4, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, -1},  // 18
    {9, 15, 16, -1},  // 34
    {3, 5, 6, 9, 11, 12, 13, 15, 17, -1},  // 12
    {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1},  // 2
    {6, 12, 13, -1},  // 20
    {2, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17, -1},  // 36
    {0, 4, 6, 7, 10, 12, 13, 14, 16, -1},  // 24
    {7, 13, 14, -1},  // 40
    {1, 5, 7, 8, 11, 13, 14, 15, 17, -1},  // 48
    {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1},  // 4
    {0, 6, 7, 10, 12, 13, 14, 16, -1},  // 25
    {3, 6, 9, 12, 13, 15, 17, -1},  // 13
    {3, 7, 9, 10, 13, 15, 16, 17, -1},  // 11
    {0, 6, 9, 12, 14, 15, 16, -1},  // 41
    {1, 7, 8, 11, 13, 14, 15, 17, -1},  // 50
    {0, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1},  // 8
    {1, 7, 10, 13, 15, 16, 17, -1},  // 19
    {4, 8, 10, 11, 12, 14, 16, 17, -1},  // 22
    {7, 10, 12, 13, 14, 16, -1},  // 26
    {2, 8, 11, 12, 14, 16, 17, -1},  // 38
    {2, 6, 8, 9, 12, 14, 15, 16, -1},  // 37
    {0, 1, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1},  // 16
    {5, 8, 11, 13, 14, 15, 17, -1},  // 52
    {5, 6, 9, 11, 12, 13, 15, 17, -1},  // 44
    {8, 14, 15, -1},  // 21
    {9, 15, 16, -1},  // 42
    {8, 14, 15, -1},  // 49
    {0, 1, 2, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, -1},  // 32
    {9, 15, 16, -1},  // 35
    {10, 16, 17, -1},  // 7
    {11, 12, 17, -1},  // 14
    {6, 12, 13, -1},  // 28
    {7, 13, 14, -1},  // 56
    {8, 11, 12, 13, 14, 15, 16, 17, -1},  // 54
    {7, 10, 12, 13, 14, 15, 16, 17, -1},  // 27
    {6, 9, 12, 13, 14, 15, 16, 17, -1},  // 45
    {9, 15, 16, -1},  // 43
    {10, 16, 17, -1},  // 23
    {11, 12, 17, -1},  // 46
    {6, 12, 13, -1},  // 29
    {7, 13, 14, -1},  // 58
    {8, 14, 15, -1},  // 53
    {9, 13, 15, 17, -1},  // 15
    {10, 12, 14, 16, -1},  // 30
    {11, 13, 15, 17, -1},  // 60
    {6, 12, 14, 16, -1},  // 57
    {7, 13, 15, 17, -1},  // 51
    {8, 12, 14, 16, -1},  // 39
    {12, 13, 16, -1},  // 61
    {13, 14, 15, 17, -1},  // 59
    {14, 15, 16, -1},  // 55
    {13, 15, 16, 17, -1},  // 47
    {12, 14, 16, 17, -1},  // 31
    {11, 12, 13, 15, 17, -1},  // 62
    {12, 13, 14, 15, 16, 17, -1},  // 63
};

// Rows follow kSideSetTable's order, as in kVariants19, for a width of 15. The places after a
// row's -1 are filled with zeros, and 0 is also a real variant, so a reader has to stop at the
// first -1.
constexpr int8_t kVariants15[63][15] = {
    {1, 3, 7, 9, 10, 11, -1},  // 3
    {10, 11, -1},  // 5
    {0, 3, 6, 7, 8, 9, 10, 11, -1},  // 9
    {8, 9, -1},  // 17
    {0, 2, 6, 8, 9, 10, -1},  // 33
    {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, -1},  // 1
    {2, 4, 6, 8, 10, 11, -1},  // 6
    {6, 11, -1},  // 10
    {1, 4, 6, 7, 8, 9, 10, 11, -1},  // 18
    {9, 10, -1},  // 34
    {3, 5, 6, 7, 9, 11, -1},  // 12
    {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, -1},  // 2
    {6, 7, -1},  // 20
    {2, 5, 6, 7, 8, 9, 10, 11, -1},  // 36
    {0, 4, 6, 7, 8, 9, -1},  // 24
    {7, 8, -1},  // 40
    {1, 5, 7, 8, 9, 11, -1},  // 48
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1},  // 4
    {0, 6, 7, 8, 9, -1},  // 25
    {3, 6, 7, 9, 11, -1},  // 13
    {3, 7, 9, 10, 11, -1},  // 11
    {0, 6, 8, 9, 10, -1},  // 41
    {1, 7, 8, 9, 11, -1},  // 50
    {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1},  // 8
    {1, 7, 9, 10, 11, -1},  // 19
    {4, 6, 8, 10, 11, -1},  // 22
    {6, 7, 8, 10, -1},  // 26
    {2, 6, 8, 10, 11, -1},  // 38
    {2, 6, 8, 9, 10, -1},  // 37
    {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, -1},  // 16
    {5, 7, 8, 9, 11, -1},  // 52
    {5, 6, 7, 9, 11, -1},  // 44
    {8, 9, -1},  // 21
    {9, 10, -1},  // 42
    {8, 9, -1},  // 49
    {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, -1},  // 32
    {9, 10, -1},  // 35
    {10, 11, -1},  // 7
    {6, 11, -1},  // 14
    {6, 7, -1},  // 28
    {7, 8, -1},  // 56
    {6, 7, 8, 9, 10, 11, -1},  // 54
    {6, 7, 8, 9, 10, 11, -1},  // 27
    {6, 7, 8, 9, 10, 11, -1},  // 45
    {9, 10, -1},  // 43
    {10, 11, -1},  // 23
    {6, 11, -1},  // 46
    {6, 7, -1},  // 29
    {7, 8, -1},  // 58
    {8, 9, -1},  // 53
    {7, 9, 11, -1},  // 15
    {6, 8, 10, -1},  // 30
    {7, 9, 11, -1},  // 60
    {6, 8, 10, -1},  // 57
    {7, 9, 11, -1},  // 51
    {6, 8, 10, -1},  // 39
    {6, 7, 10, -1},  // 61
    {7, 8, 9, 11, -1},  // 59
    {8, 9, 10, -1},  // 55
    {7, 9, 10, 11, -1},  // 47
    {6, 8, 10, 11, -1},  // 31
    {6, 7, 9, 11, -1},  // 62
    {6, 7, 8, 9, 10, 11, -1},  // 63
};

// The same rows for a width of 7. A row that lists 0 to 5 has its -1 in the last place, so it has
// no room for another variant.
constexpr int8_t kVariants7[63][7] = {
    {1, 3, 4, 5, -1},  // 3
    {4, 5, -1},  // 5
    {0, 1, 2, 3, 4, 5, -1},  // 9
    {2, 3, -1},  // 17
    {0, 2, 3, 4, -1},  // 33
    {0, 1, 2, 3, 4, 5, -1},  // 1
    {0, 2, 4, 5, -1},  // 6
    {0, 5, -1},  // 10
    {0, 1, 2, 3, 4, 5, -1},  // 18
    {3, 4, -1},  // 34
    {0, 1, 2, 5, -1},  // 12
    {0, 1, 2, 3, 4, 5, -1},  // 2
    {0, 1, -1},  // 20
    {0, 1, 2, 3, 4, 5, -1},  // 36
    {0, 1, 2, 3, -1},  // 24
    {1, 2, -1},  // 40
    {1, 2, 3, 5, -1},  // 48
    {0, 1, 2, 3, 4, 5, -1},  // 4
    {0, 1, 2, 3, -1},  // 25
    {0, 1, 2, 5, -1},  // 13
    {1, 3, 4, 5, -1},  // 11
    {0, 2, 3, 4, -1},  // 41
    {1, 2, 3, 5, -1},  // 50
    {0, 1, 2, 3, 4, 5, -1},  // 8
    {1, 2, 4, 5, -1},  // 19
    {0, 2, 4, 5, -1},  // 22
    {0, 1, 2, 4, -1},  // 26
    {0, 2, 4, 5, -1},  // 38
    {0, 2, 3, 4, -1},  // 37
    {0, 1, 2, 3, 4, 5, -1},  // 16
    {1, 2, 3, 5, -1},  // 52
    {0, 1, 3, 5, -1},  // 44
    {2, 3, -1},  // 21
    {3, 4, -1},  // 42
    {2, 3, -1},  // 49
    {0, 1, 2, 3, 4, 5, -1},  // 32
    {3, 4, -1},  // 35
    {4, 5, -1},  // 7
    {0, 5, -1},  // 14
    {0, 1, -1},  // 28
    {1, 2, -1},  // 56
    {0, 1, 2, 3, 4, 5, -1},  // 54
    {0, 1, 2, 3, 4, 5, -1},  // 27
    {0, 1, 2, 3, 4, 5, -1},  // 45
    {3, 4, -1},  // 43
    {4, 5, -1},  // 23
    {0, 5, -1},  // 46
    {0, 1, -1},  // 29
    {1, 2, -1},  // 58
    {2, 3, -1},  // 53
    {1, 3, 5, -1},  // 15
    {0, 2, 4, -1},  // 30
    {1, 3, 5, -1},  // 60
    {0, 2, 4, -1},  // 57
    {1, 3, 5, -1},  // 51
    {0, 2, 4, -1},  // 39
    {0, 1, 4, -1},  // 61
    {1, 2, 3, 5, -1},  // 59
    {2, 3, 4, -1},  // 55
    {1, 3, 4, 5, -1},  // 47
    {0, 2, 4, 5, -1},  // 31
    {0, 1, 3, 5, -1},  // 62
    {0, 1, 2, 3, 4, 5, -1},  // 63
};

// The table's inverse, by the six direction bits: found without a search
// for every road piece drawn. 63: no piece.
constexpr std::array<uint8_t, 64> kSideSetIndex = [] {
    std::array<uint8_t, 64> index{};
    // Mask 0 is not in kSideSetTable, so its entry keeps this 63, which callers catch with i >=
    // 63.
    index.fill(63);
    // The table holds each mask from 1 to 63 once, so every entry but the first is overwritten:
    // index[3] becomes 0, index[5] becomes 1 and index[63] becomes 62.
    for (int i = 62; i >= 0; --i) index[static_cast<size_t>(kSideSetTable[i])] = static_cast<uint8_t>(i);
    return index;
}();

// Gives the set's row in the side-set tables, 0 to 62. A mask with bits above the six directions
// would run past the 64 entries, so it gives 63, as the empty set does.
int SideSetIndex(HexDirectionSet set) {
    const uint32_t m = set.Mask();
    return m < 64 ? kSideSetIndex[m] : 63;
}

}  // namespace

// Gives 0 outside the table. No entry is 0, so a caller can tell the end from a mask.
int SideSetTableEntry(int i) { return i >= 0 && i < 63 ? kSideSetTable[i] : 0; }

// An unknown width, a row outside 0 to 62 or a k outside the width gives -1, the value that also
// ends a list, so a counting loop stops in either case.
int VariantListEntry(int width, int row, int k) {
    if (row < 0 || row >= 63 || k < 0 || k >= width) return -1;
    switch (width) {
        case 19: return kVariants19[row][k];
        case 15: return kVariants15[row][k];
        case 7: return kVariants7[row][k];
        default: return -1;
    }
}

// Picks a picture number from 0 to n - 1 for a display hex. The choice is made from the map hex
// behind it, so a hex keeps its picture when the map is turned.
int CTerrainView::GetTileVariant(int column, int row, int n, bool allowStored) const {
    if (n <= 0) return 0;
    const HexPos m = RotateHex(column, row);
    const int stored = GetMap()->GetArtVariant(m.column, m.row);
    // Stored variants count from 1, and 0 means none is stored. The remainder keeps a number too
    // large for this sheet in range: a stored 7 with n = 6 gives 0.
    if (stored != 0 && allowStored) return (stored - 1) % n;
    const int32_t c = m.column + 1, r = m.row + 1;
    // A fixed mix of the coordinates, so that repaints of a hex agree. Hex (0, 0) has c = r = 1, h
    // = 18 + 10 = 28, and with n = 6 gets variant 4.
    const int32_t h = (5 * r + 11 * c + 2) * r + (7 * c + 3) * c;
    return h % n;
}

// Offset of a set's picture in a sheet laid out six to a row. Mask 33 is index 4, so its 3D cell
// is {656, 0}; mask 6 is index 6 and starts the second row at {0, 86}, or {0, 30} in 2D. The empty
// set has no picture and gives {-1, -1}.
Point CTerrainView::GetSideSetCell(HexDirectionSet set) const {
    const int i = SideSetIndex(set);
    if (i >= 63) return {-1, -1};
    if (Is3DMode(GetViewMode())) return {(i % 6) * 164, (i / 6) * 86};
    return {(i % 6) * 36, (i / 6) * 30};
}

// Joins the sides of the road, rail, path, ford and bridge layers at a display hex into one mask;
// a side used by several layers counts once.
HexDirectionSet CTerrainView::GetConnectionSet(int column, int row) const {
    uint32_t m = 0;
    for (int layer : {kSideRoad, kSideUnpaved, kSideRail, kSidePath, kSideFord, kSideLtBridge, kSideMedBridge,
                      kSideHvBridge})
        m |= DisplaySides(column, row, layer).Mask();
    return HexDirectionSet(m);
}

// Chooses a terrain picture that leaves the hex's connected sides free, or 0 when nothing crosses
// the hex. With width 7 and mask 5 the list is {4, 5, -1}: count is 2, and GetTileVariant's 0 or 1
// selects picture 4 or 5.
int CTerrainView::PickVariant(int width, int column, int row) const {
    const int i = SideSetIndex(GetConnectionSet(column, row));
    if (i >= 63) return 0;
    int count = 0;
    while (count < width && VariantListEntry(width, i, count) != -1) ++count;
    // GetTileVariant picks a place in the list, not a picture number, so a stored variant still
    // ends on a picture that suits the sides.
    return VariantListEntry(width, i, GetTileVariant(column, row, count, true));
}

// Columns of the sheet are variants and rows are elevations. Variants stored in the map are
// ignored here, as they are for the 3D ground.
Point CTerrainView::GetGroundTile2D(int column, int row) const {
    return {38 * GetTileVariant(column, row, 6, false), 32 * DisplayElevation(column, row)};
}

// Maps an elevation to one of five ground rows, 0 to 4, with the step and offset that
// UpdateHexMetrics derived from the map's range. They must be current, or the band can leave the
// five rows.
int CTerrainView::GetElevationBand(int column, int row) const {
    const int e = DisplayElevation(column, row);
    // With elevations 0 to 5 the step is 2 and the offset 1: elevation 0 gives 10 / 13 = 0,
    // elevation 3 gives 40 / 13 = 3 and elevation 5 gives 60 / 13 = 4.
    int band = ((bandOffset_ + e) * bandStep_ * 5) / 13;
    // Spreads the hexes evenly over 0 to 5, so the test d < k below moves one, two or three hexes
    // in six to a neighbouring band, by elevation. This breaks up the hard edges between bands.
    const int d = (21 * row + 10 * column + 31) % 6;
    int k = 1;
    switch (e) {
        case 1: case 4: case 7: case 9: k = 2; break;
        case 2: case 5: case 10: case 11: k = 3; break;
        default: k = 1; break;
    }
    if (d < k) {
        // Bands 0, 2 and 3 go up and bands 1 and 4 go down, so the result stays within 0 to 4.
        if (band == 0 || band == 2 || band == 3) ++band;
        else if (band == 1 || band == 4) --band;
    }
    return band;
}

// Rows 0 to 4 of the sheet are the elevation bands and the later rows belong to single terrains.
// Rough ground with variant 2 gives {400, 744}.
Point CTerrainView::GetGroundTile3D(int column, int row) const {
    int fixed = -1;
    switch (DisplayTerrain(column, row)) {
        case kTerrainMarsh: case kTerrainSwamp: fixed = 5; break;
        case kTerrainRough: fixed = 6; break;
        // Impassible ground takes the first cell of its row, without variants.
        case kTerrainImpassible: return {0, 124 * 7};
        case kTerrainBeach: fixed = 8; break;
        case kTerrainScrub: fixed = 9; break;
        case kTerrainHammada: fixed = 10; break;
        case kTerrainSoftSand: fixed = 11; break;
        case kTerrainWadi: fixed = 12; break;
        default: break;
    }
    const int x = 200 * GetTileVariant(column, row, 6, false);
    return {x, 124 * (fixed >= 0 ? fixed : GetElevationBand(column, row))};
}

// Rows here are 125 high, against 124 in the ground sheet, and a variant stored in the map is
// honoured.
Point CTerrainView::GetTerrainTile3D(int rowIndex, int column, int row) const {
    return {200 * GetTileVariant(column, row, 6, true), 125 * rowIndex};
}

int CTerrainView::GetArtScale(int value) const {
    switch (GetViewMode()) {
        case kView2DZoomOut: case kView3DZoomOut: return value / 2;
        case kView3DExtremeZoomOut: return value / 4;
        default: return value;
    }
}

int CTerrainView::GetZoomOffset() const {
    return GetViewMode() == kView3DZoomOut ? 10 : GetViewMode() == kView3DExtremeZoomOut ? 5 : 19;
}

// The search starts at 0, so the result is not negative even for an empty map.
int CTerrainView::GetHighestElevation() const {
    int hi = 0;
    for (int c = 0; c < GetMap()->GetColumns(); ++c)
        for (int r = 0; r < GetMap()->GetRows(); ++r) hi = std::max(hi, GetMap()->GetElevation(c, r));
    return hi;
}

// Starts at 13, which is also the answer for a map without hexes; UpdateHexMetrics then sees a
// negative range and uses 1.
int CTerrainView::GetLowestElevation() const {
    int lo = 13;
    for (int c = 0; c < GetMap()->GetColumns(); ++c)
        for (int r = 0; r < GetMap()->GetRows(); ++r) lo = std::min(lo, GetMap()->GetElevation(c, r));
    return lo;
}

// Has to run again whenever the map or its elevations change, because GetElevationBand reads both
// results. For elevations 2 to 7, d is 5, the step 2 and the offset 1 - 2 = -1.
void CTerrainView::UpdateHexMetrics() {
    const int lo = GetLowestElevation();
    int d = GetHighestElevation() - lo;
    // A flat map has a range of 0, which would divide by zero below.
    if (d <= 0) d = 1;
    bandStep_ = 12 / d;
    bandOffset_ = (13 % d) / 2 - lo;
}

// ---- centring, rotation, icon cells -----------------------------------------------------

void CTerrainView::CenterOnHex(int column, int row, int& horizontal, int& vertical) const {
    int vc = 0, vr = 0;
    GetVisibleSize(vc, vr);
    // With 10 columns visible, column 20 scrolls to 15 and column 3 to 0. The inner max keeps the
    // upper limit from falling below the lower one, which std::clamp does not allow, when the
    // range is negative.
    horizontal = std::clamp(column - vc / 2, 0, std::max(0, HorzRange()));
    vertical = std::clamp(row - vr / 2, 0, std::max(0, VertRange()));
}

// The pixel is turned into a hex before the scroll, since scrolling changes which hex lies under
// it. The hex returned is in display coordinates.
HexPos CTerrainView::CenterOnPoint(Point point) {
    const HexPos hex = PixelToHex(point.x, point.y);
    int h = 0, v = 0;
    CenterOnHex(hex.column, hex.row, h, v);
    ScrollTo(h, v);
    return hex;
}

// As CenterOnPoint, but gives the map hex behind the display hex.
HexPos CTerrainView::JumpToMapPoint(Point point) { return RotateHex(CenterOnPoint(point)); }

void CTerrainView::RotateMapKeepingHotSpot() {
    // The hot spot is held in display coordinates, so its map hex has to be taken before the
    // rotation flips. RotateHex serves in both directions: the same call afterwards finds where
    // that map hex is now shown.
    const HexPos mapHot = RotateHex(GetHotSpot());
    ToggleRotation(GetHotSpot().column, GetHotSpot().row);
    FullRepaint();
    const HexPos shown = RotateHex(mapHot);
    SetHotSpot(shown.column, shown.row);
    ReleaseMiniMap();
}

// The sizes are true pixels of the sheet for the mode, so DrawIcon uses the cell offsets without
// reducing them.
int CTerrainView::GetIconCellSize() const {
    switch (GetViewMode()) {
        case kView3DNormal: return 128;
        case kView3DZoomOut: return 64;
        default: return 32;
    }
}

// Icons lie twelve to a row: n = 14 at size 64 gives {128, 64}.
Point CTerrainView::GetIconCell(int n) const {
    const int size = GetIconCellSize();
    return {(n % 12) * size, (n / 12) * size};
}
