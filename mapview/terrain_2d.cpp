// The 2D passes of the terrain layer, the map's labels and compass, and the
// GDI overlays (outlines, contours, coordinates).
#include <charconv>
#include <cstdio>

#include "mapview/terrain_view.h"

using platform::gdi::DeviceContext;
using platform::gdi::Pen;
using platform::gdi::Point;
using platform::gdi::Rect;

namespace {

// The three sides a hex draws for itself; the opposite three are drawn by its neighbours as
// theirs, so a shared side is drawn once. The index into the array also picks the picture on the
// sheet.
constexpr int kOwnSides[3] = {HexDirection::kUp, HexDirection::kUpRight, HexDirection::kDownRight};
// Clockwise from the top. The order is part of the data: the index is the picture column for
// cliffs and the like, and the compass steps its letters along it.
constexpr int kSixSides[6] = {HexDirection::kUp,   HexDirection::kUpRight,  HexDirection::kDownRight,
                              HexDirection::kDown, HexDirection::kDownLeft, HexDirection::kUpLeft};

bool IsWaterTerrain(int t) { return t == kTerrainWater || t == kTerrainShallowWater; }

struct EdgePiece {
    int w, h, sx, sy, dx, dy;
};
// A corner of a hex from its two sides: both facing land, only a, only b.
struct EdgeCorner {
    int a, b;
    EdgePiece both, onlyA, onlyB;
};
// Each side appears in two corners, once with each of the sides next to it, so a single land side
// is drawn by two pieces. The pieces in a row stand in the order both, only a, only b, which ties
// them to the order of the two sides before them.
constexpr EdgeCorner kEdgeCorners[6] = {
    {HexDirection::kUp, HexDirection::kUpRight, {16, 16, 88, 1, 8, -7}, {16, 11, 179, 46, 8, -11}, {20, 12, 14, 48, 10, -10}},
    {HexDirection::kUp, HexDirection::kUpLeft, {25, 13, 38, 1, -4, -9}, {16, 11, 164, 46, -8, -11}, {20, 12, 110, 48, -8, -10}},
    {HexDirection::kDownLeft, HexDirection::kUpLeft, {18, 18, 0, 7, -9, 0}, {16, 10, 88, 43, -9, 3}, {16, 12, 195, 36, -10, -4}},
    {HexDirection::kDown, HexDirection::kDownLeft, {18, 12, 182, 20, -8, 8}, {10, 8, 54, 40, -4, 10}, {12, 12, 114, 38, -9, 11}},
    {HexDirection::kDownRight, HexDirection::kDown, {16, 14, 160, 18, 6, 8}, {12, 12, 18, 36, 9, 8}, {12, 10, 80, 38, 4, 9}},
    {HexDirection::kUpRight, HexDirection::kDownRight, {16, 20, 128, 8, 9, 0}, {16, 14, 149, 37, 9, -4}, {14, 12, 42, 45, 10, 2}},
};

}  // namespace

// Terrains whose flat overlay is drawn with the base, under rivers and roads.
bool HasFlatOverlay(int t) {
    // A terrain listed here is drawn by DrawHexBase2D and skipped by the last pass of
    // DrawTerrain2D; both ask this function, so its overlay appears once.
    switch (t) {
        case kTerrainField: case kTerrainVineyard: case kTerrainCactus: case kTerrainHammada: case kTerrainScrub:
        case kTerrainSoftSand: case kTerrainWadi: case kTerrainRicePaddy: case kTerrainFloodedPaddy:
        case kTerrainKunai:
            return true;
        default:
            return false;
    }
}

// Each pass covers the whole block before the next starts, because pictures reach over the hex:
// ground tiles are 38 by 32 and side pictures 42 by 36, against 36 by 30 for a terrain picture.
// With one pass per hex, the ground of a later hex would cut into the lines and roads of an
// earlier one.
void CTerrainView::DrawTerrain2D(int firstColumn, int firstRow, int columns, int rows) {
    auto pass = [&](auto&& draw) {
        for (int c = firstColumn; c < firstColumn + columns; ++c)
            for (int r = firstRow; r < firstRow + rows; ++r) draw(c, r);
    };
    // With batches on, pieces are gathered in bands until FlushPieces, so the bands have to exist
    // before the first pass runs.
    batch_.open = pieceBatches_;
    if (batch_.open) batch_.bands.resize(static_cast<size_t>(BandCount()));
    pass([this](int c, int r) { DrawHexBase2D(c, r); });
    pass([this](int c, int r) { DrawHexsideLines2D(c, r); });
    pass([this](int c, int r) { DrawCrossings2D(c, r); });
    pass([this](int c, int r) {
        if (!HasFlatOverlay(DisplayTerrain(c, r))) DrawOverlay2D(c, r);
    });
    // Kept in their bands when the repaint draws them itself.
    if (!piecesWait_) FlushPieces();
    batch_.open = false;
}

void CTerrainView::DrawHexBase2D(int column, int row) {
    const int t = DisplayTerrain(column, row);
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    if (IsWaterTerrain(t)) {
        const int v = GetTileVariant(column, row, 6, true);
        // Ice is tested first, so frozen shallow water takes the row at 360 like deep water. The
        // variants stand side by side: variant 4 is at x = 144.
        const int y = GetConditions().water == kWaterFrozen ? 360 : t == kTerrainShallowWater ? 690 : 330;
        BlitArtPiece(ArtGroup::Terrain2D, cx, cy, 36, 30, 36 * v, y);
        DrawEdges2D(ArtGroup::Edges2D, column, row);
    } else if (t == kTerrainBeach) {
        const int v = GetTileVariant(column, row, 6, false);
        BlitArtPiece(ArtGroup::Ground2D, cx, cy, 38, 32, 38 * v, 416);
        if (GetConditions().ground != kGroundSnow) DrawEdges2D(ArtGroup::GrassEdges2D, column, row);
    } else {
        const Point tile = GetGroundTile2D(column, row);
        BlitArtPiece(ArtGroup::Ground2D, cx, cy, 38, 32, tile.x, tile.y);
    }
    if (HasFlatOverlay(t)) DrawOverlay2D(column, row);
}

void CTerrainView::DrawEdges2D(ArtGroup group, int column, int row) {
    // The map's edge counts as no land, so water that runs off the map gets no bank there.
    auto facesLand = [&](int dir) {
        HexPos n;
        if (!DisplayNeighbour(column, row, dir, n)) return false;
        const int t = DisplayTerrain(n.column, n.row);
        return !IsWaterTerrain(t) && t != kTerrainBeach;
    };
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    // With land only above, the first two corners take their onlyA pieces, from (179, 46) and
    // (164, 46), and the other four are skipped. With land at the upper right too, the first
    // corner takes its both piece from (88, 1) and the last one its onlyA piece.
    for (const EdgeCorner& corner : kEdgeCorners) {
        const bool a = facesLand(corner.a), b = facesLand(corner.b);
        if (!a && !b) continue;
        const EdgePiece& p = a && b ? corner.both : a ? corner.onlyA : corner.onlyB;
        BlitArtPiece(group, cx + GetArtScale(p.dx), cy + GetArtScale(p.dy), p.w, p.h, p.sx, p.sy);
    }
}

void CTerrainView::DrawHexsideLines2D(int column, int row) {
    const bool frozen = GetConditions().water == kWaterFrozen;
    // The order is the drawing order: a later entry lies over an earlier one on the same hex.
    // Frozen streams and rivers share row 2 with the gully.
    const struct {
        int layer, sheetRow;
    } lines[] = {{kSideStream, frozen ? 2 : 0}, {kSideRiver, frozen ? 2 : 1}, {kSideHedge, 7}, {kSideBocage, 10},
                 {kSideGully, 2}, {kSideDune, 14}, {kSideHighWall, 12}, {kSideStoneWall, 11}, {kSideReef, 10}};
    const struct {
        int layer, sheetRow;
    } features[] = {{kSideEmbankment, 8}, {kSideCliff, 6}, {kSideEscarpment, 13}};
    // The map hex once for all layers of this hex; its centre and level only
    // when it has a line or feature. Most hexes have none of these layers'
    // sides (and turning a set keeps it empty).
    const HexPos m = RotateHex(column, row);
    const HexCell* cell = GetMap()->GetCell(m.column, m.row);
    if (!cell) return;
    uint32_t any = 0;
    for (const auto& line : lines) any |= cell->sides[line.layer].Mask();
    for (const auto& feature : features) any |= cell->sides[feature.layer].Mask();
    if (!(any & HexDirectionSet::kAll)) return;
    // Sides are stored in map directions and turned here, so that the pictures fit the displayed
    // map.
    auto sides = [&](int layer) { return RotateDirectionSet(cell->sides[layer]); };
    int cx = 0, cy = 0;
    bool centred = false;
    auto centre = [&] {
        if (centred) return;
        cx = GetHexCentreX(column, row);
        cy = GetHexCentreY(column, row);
        centred = true;
    };
    for (const auto& line : lines) {
        // The three low bits select one picture for each combination of sides, 1 to 7 in columns 0
        // to 6: 5 gives x = 168. The other sides are left to the neighbours.
        const uint32_t s = sides(line.layer).Mask() & 7u;
        if (!s) continue;
        centre();
        BlitArtPiece(ArtGroup::Sides2D, cx, cy, 42, 36, 42 * static_cast<int>(s - 1), 36 * line.sheetRow);
    }
    for (const auto& feature : features) {
        const HexDirectionSet set = sides(feature.layer);
        if (set.IsEmpty()) continue;
        centre();
        const int e = DisplayElevation(column, row);
        // Here all six sides are looked at, since the hex on either side may be the one that
        // draws. The column is the side's index, so a cliff at the lower left, k = 4, comes from
        // (168, 216).
        for (int k = 0; k < 6; ++k) {
            if (!set.Contains(static_cast<uint32_t>(kSixSides[k]))) continue;
            // The height test below is strict: at equal height neither hex gives way, and at the
            // map's edge, where there is no neighbour, the hex draws the feature itself.
            HexPos n;
            // The upper hex draws a feature that two hexes share.
            if (DisplayNeighbour(column, row, kSixSides[k], n) && DisplayElevation(n.column, n.row) > e) continue;
            BlitArtPiece(ArtGroup::Sides2D, cx, cy, 42, 36, 42 * k, 36 * feature.sheetRow);
        }
    }
}

void CTerrainView::DrawConnection2D(ArtGroup group, HexDirectionSet set, int column, int row) {
    if (set.IsEmpty()) return;  // the table has no piece for it: most hexes
    const Point cell = GetSideSetCell(set);
    if (cell.x < 0) return;
    BlitArtPiece(group, GetHexCentreX(column, row), GetHexCentreY(column, row), 36, 30, cell.x, cell.y);
}

// Works upwards: crossings on the sides, then the ways through the hex, then the piece for a
// crossing along a water hex, and the damage marks last so that nothing drawn here for this hex
// covers them.
void CTerrainView::DrawCrossings2D(int column, int row) {
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const int t = DisplayTerrain(column, row);
    const struct {
        int layer, y;
    } crossings[] = {{kSideFord, 324}, {kSideLtBridge, 108}, {kSideMedBridge, 144}, {kSideHvBridge, 180}};
    const HexPos m = RotateHex(column, row);
    const HexCell* cell = GetMap()->GetCell(m.column, m.row);
    auto sides = [&](int layer) { return RotateDirectionSet(CHexMap::CellSides(cell, layer)); };
    // Most hexes have neither crossings nor roads: turning a set keeps it empty.
    uint32_t crossingSides = 0, roadSides = 0;
    for (const auto& crossing : crossings) crossingSides |= CHexMap::CellSides(cell, crossing.layer).Mask();
    for (int layer : {kSideRoad, kSideUnpaved, kSidePath, kSideRail}) roadSides |= CHexMap::CellSides(cell, layer).Mask();
    if (crossingSides & HexDirectionSet::kAll) {
        for (const auto& crossing : crossings) {
            if (crossing.layer == kSideFord && GetConditions().water == kWaterFrozen) continue;
            const HexDirectionSet set = sides(crossing.layer);
            if (set.IsEmpty()) continue;
            for (int k = 0; k < 3; ++k)
                if (set.Contains(static_cast<uint32_t>(kOwnSides[k])))
                    BlitArtPiece(ArtGroup::Sides2D, cx, cy, 42, 36, 42 * k, crossing.y);
        }
    }
    if ((roadSides & HexDirectionSet::kAll) && t != kTerrainCity && t != kTerrainSuburb &&
        t != kTerrainIndustrial && !GetMap()->HasBridge(m.column, m.row)) {
        const HexDirectionSet road = sides(kSideRoad);
        const HexDirectionSet unpaved = sides(kSideUnpaved);
        const HexDirectionSet path = sides(kSidePath);
        // Extends a way along the sides of the next better one so that the two meet: a path going
        // up in a hex with an unpaved road going down is drawn as up and down, and the unpaved
        // picture then covers the part going down. An empty set stays empty, or a hex with an
        // unpaved road alone would get a path.
        auto joined = [](HexDirectionSet own, HexDirectionSet lower) {
            return own.IsEmpty() ? own : HexDirectionSet(own.Mask() | lower.Mask());
        };
        // Paths come first and roads last, so the better way lies on top where they share a side.
        DrawConnection2D(ArtGroup::Paths2D, joined(path, unpaved), column, row);
        DrawConnection2D(ArtGroup::Unpaved2D, joined(unpaved, road), column, row);
        DrawConnection2D(ArtGroup::Rail2D, sides(kSideRail), column, row);
        DrawConnection2D(ArtGroup::Roads2D, road, column, row);
    }
    if (IsWaterTerrain(t)) {
        for (int k = 0; k < 3; ++k) {
            if (!GetMap()->HasCrossingAlong(m.column, m.row, RotateDirection(HexDirection(kOwnSides[k])))) continue;
            // Pictures 0 to 2 are whole and 3 to 5 damaged, in the order of kOwnSides: a damaged
            // one along the third side is at x = 180. The hex gets one piece, hence the break
            // after the first match.
            const int a = k + (IsBridgeDamaged(column, row) ? 3 : 0);
            BlitArtPiece(ArtGroup::Terrain2D, cx, cy, 36, 30, 36 * a, 600);
            break;
        }
    }
    const HexMetrics& mt = Metrics();
    const Point middles[3] = {{cx, cy - mt.halfH}, {cx + mt.halfW, cy - mt.halfH / 2}, {cx + mt.halfW, cy + mt.halfH / 2}};
    const BitmapSurface* icons = ArtMember(ArtGroup::Icons, GetViewMode() == kView2DZoomOut ? 1 : 0);
    for (int k = 0; k < 3; ++k) {
        if (!IsHexsideDamaged(column, row, HexDirection(kOwnSides[k]))) continue;
        DrawIcon(icons, GetViewMode() == kView2DZoomOut ? "Icons1d" : "Icons2d", 36,
                 Rect::FromSize(middles[k].x - 16, middles[k].y - 16, 32, 32));
    }
}

// Tries three sources in turn: for woods, villages and the like with connections a picture chosen
// for that case, then rubble, then the plain picture of the terrain. The first that applies
// returns, so one overlay is drawn at most.
void CTerrainView::DrawOverlay2D(int column, int row) {
    const int t = DisplayTerrain(column, row);
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const bool roadAware = t == kTerrainForest || t == kTerrainVillage || t == kTerrainOrchard ||
                           t == kTerrainPalmTrees || t == kTerrainLtJungle || t == kTerrainJungle;
    if (roadAware && !GetConnectionSet(column, row).IsEmpty()) {
        int v = 0, base = 13;
        if (t == kTerrainVillage && IsHexRubble(column, row)) {
            v = GetTileVariant(column, row, 3, true);
            base = 19;
        } else {
            const int width = (t == kTerrainVillage) ? 15 : (t == kTerrainOrchard || t == kTerrainPalmTrees) ? 7 : 19;
            v = PickVariant(width, column, row);
            base = t == kTerrainVillage ? 16 : t == kTerrainOrchard ? 18 : t == kTerrainPalmTrees ? 27
                 : t == kTerrainJungle ? 29 : 13;
        }
        // Pictures run on in rows of six from the base row: a forest with v = 14 takes column 2 of
        // row 15, that is (72, 450).
        BlitArtPiece(ArtGroup::Terrain2D, cx, cy, 36, 30, 36 * (v % 6), 30 * (base + v / 6));
        return;
    }
    if (IsHexRubble(column, row) && GetMap()->IsRubbleTerrain(RotateHex(column, row).column, RotateHex(column, row).row)) {
        const int w = GetTileVariant(column, row, 3, true);
        // The y of 570 is row 19 of the sheet, the one a ruined village with connections uses
        // above. The first three pictures are for villages and suburbs, the next three for the
        // other terrains.
        const int x = (t == kTerrainVillage || t == kTerrainSuburb) ? 36 * w : 36 * (3 + w);
        BlitArtPiece(ArtGroup::Terrain2D, cx, cy, 36, 30, x, 570);
        return;
    }
    int y = -1;
    switch (t) {
        case kTerrainForest: case kTerrainSoftSand: case kTerrainLtJungle: y = 0; break;
        case kTerrainOrchard: y = 30; break;
        case kTerrainRough: y = 60; break;
        case kTerrainMarsh: y = GetMap()->GetTheatre() == kTheatreDesert ? 120 : 90; break;
        case kTerrainScrub: y = 90; break;
        case kTerrainSwamp: y = 120; break;
        case kTerrainField: case kTerrainCactus: y = 150; break;
        case kTerrainBuilding: y = 180; break;
        case kTerrainIndustrial: case kTerrainHammada: y = 210; break;
        case kTerrainCity: y = 240; break;
        case kTerrainSuburb: y = 270; break;
        case kTerrainVillage: y = 300; break;
        case kTerrainImpassible: y = 660; break;
        case kTerrainVineyard: case kTerrainFloodedPaddy: y = 720; break;
        case kTerrainWadi: case kTerrainRicePaddy: y = 750; break;
        case kTerrainPalmTrees: y = 780; break;
        case kTerrainJungle: y = 840; break;
        case kTerrainKunai: y = 960; break;
        default: return;  // Open, Water, Beach, Shallow Water
    }
    const int x = t == kTerrainImpassible ? 0 : 36 * GetTileVariant(column, row, 6, true);
    BlitArtPiece(ArtGroup::Terrain2D, cx, cy, 36, 30, x, y);
}

void CTerrainView::ShadeHex(int column, int row, bool night) {
    if (Is3DMode(GetViewMode())) {
        const int mode = GetViewMode();
        int x = mode == kView3DNormal ? 200 : mode == kView3DZoomOut ? 400 : 600, y = 868;
        // When it is night and the caller asks for shading other than the night's, a second set of
        // pictures is used; for the widest 3D zoom it stands at (0, 1116).
        if (IsNight() && !night) {
            x = mode == kView3DNormal ? 800 : mode == kView3DZoomOut ? 1000 : 0;
            if (mode == kView3DExtremeZoomOut) y = 1116;
        }
        const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
        // The centre goes to an even pixel row, 101 becoming 102; comparing with 0 catches odd
        // negative values too, where % gives -1.
        BlitArtPiece(ArtGroup::Ground3D, cx, cy % 2 != 0 ? cy + 1 : cy, 200, 86, x, y);
        return;
    }
    const bool zoomOut = GetViewMode() == kView2DZoomOut;
    int y = zoomOut ? 72 : 36;
    if (IsNight() && !night) y = zoomOut ? 144 : 108;
    int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    if (!zoomOut && column % 2 == 1) cy -= 1;
    if (zoomOut && row % 2 == 1) cx -= 1;
    BlitArtPiece(ArtGroup::Terrain2D, cx, cy, 36, 30, 660, y);
}

void CTerrainView::DrawBridgePiece2D(int column, int row, int i, int j) {
    BlitArtPiece(ArtGroup::Terrain2D, GetHexCentreX(column, row), GetHexCentreY(column, row), 36, 30, 36 * i, 630 + 30 * j);
}

// ---- labels and compass ------------------------------------------------------------------

void CTerrainView::DrawLocationLabels(DeviceContext* dc) {
    const CHexMap& map = *GetMap();
    static const char* const kCompassPoints[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    // RotateHex serves both directions: here from map to display, in the drawing passes from
    // display to map. The centre functions take the display hex.
    const HexPos compass = RotateHex(map.GetHeaderPairFirst(), map.GetHeaderPairSecond());
    if (GetViewMode() == kView2DNormal && map.IsInside(compass.column, compass.row)) {
        const int saved = dc->SaveDC();
        const int cx = GetHexCentreX(compass.column, compass.row), cy = GetHexCentreY(compass.column, compass.row);
        const Rect cell = Rect::FromSize(cx - 16, cy - 16, 32, 32);
        if (GetDrawObserver()) GetDrawObserver()->IconDrawn("Icons2d", 206, cell);
        if (g_iconSheet2d) g_iconSheet2d->DrawMasked(dc, cell, GetIconCell(206));
        dc->SelectFont(GetFont(1));
        dc->SetBkMode(platform::gdi::BkMode::Transparent);
        dc->SetTextAlign(platform::gdi::kAlignCenter | platform::gdi::kAlignBaseline);
        // The stored index may be any number; the letters repeat every eight.
        int i = ((map.GetHeaderValue() % 8) + 8) % 8;
        const HexPos mapHex{map.GetHeaderPairFirst(), map.GetHeaderPairSecond()};
        // Six sides have to carry eight points, so the step is two after the upper right and the
        // lower left: starting with N the letters are N, NE, SE, S, SW, NW. The step is taken
        // outside the test, so a side without a neighbour still uses up its letter.
        for (int dir : kSixSides) {
            HexPos n;
            // The neighbour is sought on the unturned map and its hex turned afterwards, so the
            // letters go round with the map.
            if (map.GetNeighbour(HexDirection(dir), mapHex.column, mapHex.row, n)) {
                const HexPos d = RotateHex(n);
                const int x = GetHexCentreX(d.column, d.row), y = GetHexCentreY(d.column, d.row);
                const platform::gdi::Size ext = dc->GetTextExtent(kCompassPoints[i]);
                // The box leaves two pixels on each side and a quarter of the text height at the
                // bottom: text of 10 by 12 gives x - 7 to x + 7 and y - 6 to y + 9, with the
                // baseline at y + 6.
                dc->Rectangle(x - ext.cx / 2 - 2, y - ext.cy / 2, x - ext.cx / 2 - 2 + ext.cx + 4,
                              y - ext.cy / 2 + ext.cy + ext.cy / 4);
                DrawTextRun(dc, x, y + ext.cy / 2, kCompassPoints[i]);
            }
            i = (i + (dir == HexDirection::kUpRight || dir == HexDirection::kDownLeft ? 2 : 1)) % 8;
        }
        dc->RestoreDC(saved);
    }
    for (const MapLabel& label : map.GetLabels()) {
        // Saved per label, so a colour set for one does not carry over to the next, which may set
        // none of its own.
        const int saved = dc->SaveDC();
        double fx = label.x, fy = label.y;
        RotateFractional(fx, fy);
        const int x = GetFractionalPointX(fx), y = GetFractionalPointY(fx, fy);
        const bool small = GetViewMode() == kView2DZoomOut || GetViewMode() == kView3DExtremeZoomOut;
        // Sizes beyond the four fonts take the nearest one.
        dc->SelectFont(GetFont(small ? label.a : label.a + 1));
        if (label.c == 0) dc->SetTextColor(platform::gdi::kBlack);
        else if (label.c == 1) dc->SetTextColor(platform::gdi::Rgb(0, 0, 255));
        else if (label.c == 2) dc->SetTextColor(platform::gdi::Rgb(0, 102, 0));
        // Turned with the map: side 0 puts the text to the right of the point and 2 to the left,
        // each with a plus sign at the point; other values centre it without one.
        const int side = RotateLabelSide(label.b);
        std::string text = label.text.c_str();
        int align = platform::gdi::kAlignCenter;
        if (side == 0) text = "+ " + text, align = platform::gdi::kAlignLeft;
        else if (side == 2) text += " +", align = platform::gdi::kAlignRight;
        dc->SetTextAlign(align | platform::gdi::kAlignBaseline);
        const platform::gdi::Size ext = dc->GetTextExtent(text);
        // Five pixels of margin on both sides: with a text width of 40 a centred label's box runs
        // from x - 25 to x + 25, a right-aligned one's from x - 45 to x + 5.
        int left = x - 5;
        if (align == platform::gdi::kAlignCenter) left -= ext.cx / 2;
        else if (align == platform::gdi::kAlignRight) left -= ext.cx;
        dc->SetBkColor(platform::gdi::kWhite);
        dc->SetBkMode(platform::gdi::BkMode::Transparent);
        dc->Rectangle(left, y - ext.cy, left + ext.cx + 10, y + ext.cy / 2);
        DrawTextRun(dc, x, y, text);
        dc->RestoreDC(saved);
    }
}

// ---- outlines and coordinates ------------------------------------------------------------

void CTerrainView::DrawOutlines(const Rect& rect) {
    if (!outlines_ && !contours_) return;
    CSurfaceDC dc(this);
    // Contours win over outlines when both are on.
    const Pen old = dc.SelectPen(contours_ ? contourPen_ : Is3DMode(GetViewMode()) ? outlinePen3D_ : outlinePen2D_);
    int fc = 0, fr = 0, nc = 0, nr = 0;
    GetVisibleHexBlock(rect.left, rect.top, rect.Width(), rect.Height(), fc, fr, nc, nr);
    for (int c = fc; c < fc + nc; ++c)
        for (int r = fr; r < fr + nr; ++r) DrawHexOutline(&dc, c, r);
    dc.SelectPen(old);
    dc.Release();
}

void CTerrainView::DrawHexOutline(DeviceContext* dc, int column, int row) {
    Point p[8];
    bool flags[8];
    const int n = GetOutlinePolygon(p, flags, column, row);
    if (!contours_) {
        dc->Polyline(p, n);
    } else {
        // flags[k] belongs to the edge from point k to k + 1, so n points have n - 1 edges; each
        // is drawn alone, as the flagged ones need not be connected.
        for (int k = 0; k + 1 < n; ++k)
            if (flags[k]) dc->Polyline(&p[k], 2);
    }
    Point bottom[2];
    bool lower = false;
    // The bottom edge comes separately: plain outlines take it whenever there is one, contours
    // only if lower is set.
    if (GetBottomEdge(bottom, lower, column, row) && (!contours_ || lower)) dc->Polyline(bottom, 2);
}

void CTerrainView::DrawHexCoordinates(DeviceContext* dc, const Rect& rect, platform::gdi::BandedLabels* laidOut) {
    if (!coordinates_) return;
    const int saved = dc->SaveDC();
    static constexpr int kFontByMode[kViewModeCount] = {3, 1, 0, 2, 1};
    dc->SelectFont(GetFont(kFontByMode[GetViewMode()]));
    dc->SetBkMode(platform::gdi::BkMode::Transparent);
    dc->SetTextAlign(platform::gdi::kAlignCenter | platform::gdi::kAlignBaseline);
    int fc = 0, fr = 0, nc = 0, nr = 0;
    GetVisibleHexBlock(rect.left, rect.top, rect.Width(), rect.Height(), fc, fr, nc, nr);
    dc->SetTextColor(platform::gdi::kWhite);
    // Drawn in batches: the context's target is taken once per batch, not per label.
    constexpr int kBatch = 64;
    // The entries of batch point into these buffers, so a text has to stay unchanged until flush
    // has passed it on; after that the slot is used again.
    char texts[kBatch][24];
    platform::gdi::DeviceContext::TextAt batch[kBatch];
    int count = 0;
    // A black shadow one pixel down and right, then white: one call draws both runs.
    auto flush = [&] {
        const std::span<const platform::gdi::DeviceContext::TextAt> texts(batch, static_cast<size_t>(count));
        if (laidOut)
            dc->LayOutShadowed(texts, platform::gdi::kBlack, 1, 1, *laidOut);
        else
            dc->TextOutShadowed(texts, platform::gdi::kBlack, 1, 1);
        count = 0;
    };
    for (int c = fc; c < fc + nc; ++c) {
        for (int r = fr; r < fr + nr; ++r) {
            // "column,row", formatted without a printf per hex
            char* const buffer = texts[count];
            // An int takes up to 11 characters with its sign, so two of them and the comma make 23
            // and fit in 24. There is no closing zero; the length goes with the view.
            char* end = std::to_chars(buffer, buffer + 11, c).ptr;
            *end++ = ',';
            end = std::to_chars(end, buffer + 23, r).ptr;
            const std::string_view text(buffer, static_cast<size_t>(end - buffer));
            const int cx = GetHexCentreX(c, r), cy = GetHexCentreY(c, r);
            if (GetDrawObserver()) {
                const std::string copy(text);
                GetDrawObserver()->TextDrawn(copy, {cx + 1, cy + 1});
                GetDrawObserver()->TextDrawn(copy, {cx, cy});
            }
            batch[count++] = {cx, cy, text};
            if (count == kBatch) flush();
        }
    }
    // Draws the partly filled last batch: 130 hexes make two of 64 and one of 2.
    if (count) flush();
    dc->RestoreDC(saved);
}
