/*
 * Draws a small picture of the whole map in two layers. Terrain, networks and rivers go into a
 * cached bitmap, while the frame of the visible part and the hot spot mark are drawn straight onto
 * the caller's context each time, so scrolling needs no rebuild. The cache is rebuilt when the
 * requested size differs or after ReleaseMiniMap, so a change to the map's contents shows only
 * after a release. The line drawing walks the hexes in displayed positions and turns each one into
 * map coordinates to read its sides.
 */
#include "mapview/mini_map_view.h"

#include "mapview/pooled_mem_dc.h"

using platform::gdi::Brush;
using platform::gdi::Color;
using platform::gdi::DeviceContext;
using platform::gdi::Pen;
using platform::gdi::Point;
using platform::gdi::Rgb;

CMiniMapView::CMiniMapView(CHexMap* map, int surfaceWidth, int surfaceHeight, QWidget* parent)
    : CTerrainView(map, surfaceWidth, surfaceHeight, parent) {}

CMiniMapView::~CMiniMapView() {
    // The terrain layer's destructor must not reach this layer's release.
    cacheDc_.reset();
    cache_.reset();
}

void CMiniMapView::DrawMiniMap(DeviceContext* dc, int width, int height) {
    RenderMiniMap(dc, width, height);
    DrawVisibleArea(dc, width, height);
    DrawHotSpotMark(dc, width, height);
}

void CMiniMapView::RenderMiniMap(DeviceContext* dc, int width, int height) {
    // A failed build leaves no cache, so the next draw tries again; the test below then skips the
    // copy.
    if (!cache_ || cache_->Width() != width || cache_->Height() != height) BuildMiniMap(dc, width, height);
    if (cacheDc_) dc->BitBlt(0, 0, width, height, cacheDc_.get(), 0, 0, platform::gdi::Rop::SrcCopy);
}

void CMiniMapView::ReleaseMiniMap() {
    // The bitmap is deselected and the context dropped before the bitmap itself is destroyed.
    if (cacheDc_) cacheDc_->SelectBitmap(nullptr);
    cacheDc_.reset();
    cache_.reset();
}

Point CMiniMapView::MiniMapPoint(int column, int row, int width, int height) const {
    // Gives the top left corner of the hex's share of the picture, not its centre: column 10 of 40
    // at width 200 is x = 50.
    return {column * width / GetMap()->GetColumns(), row * height / GetMap()->GetRows()};
}

void CMiniMapView::BuildMiniMap(DeviceContext* dc, int w, int h) {
    ReleaseMiniMap();
    ++builds_;
    cache_ = std::make_unique<platform::gdi::Bitmap>();
    if (w <= 0 || h <= 0 || !cache_->Create(w, h, CompatibleFormat(dc))) {
        cache_.reset();
        return;
    }
    cacheDc_ = DeviceContext::CreateMemory();
    cacheDc_->SelectBitmap(cache_.get());
    // The lowered cell columns start at y = 2, so the strip above them keeps this black.
    cacheDc_->FillRect({0, 0, w, h}, Brush::Solid(platform::gdi::kBlack));
    const int columns = GetMap()->GetColumns(), rows = GetMap()->GetRows();
    for (int x = 0; x < w; x += 4) {
        // Every other cell column sits lower, like the even hex columns.
        const int offset = (x / 4) % 2 == 0 ? 2 : 0;
        for (int y = 0; y < h; y += 4) {
            // Cells sample the map: with 100 columns and a width of 200, x = 4 reads column 2 and
            // column 1 gets no cell. On a small map several cells repeat one hex. The product is
            // 64-bit so that it cannot overflow.
            const int c = static_cast<int>(int64_t(columns) * x / w), r = static_cast<int>(int64_t(rows) * y / h);
            DrawMiniMapHex(cacheDc_.get(), c, r, x, y + offset, 4, 4);
            DrawMiniMapFeature(cacheDc_.get(), c, r, x, y + offset, 3, 2, 2);
        }
    }
    // Later layers cover earlier ones, so roads lie over rails and paths, and rivers over
    // everything.
    DrawNetwork(w, h, kSidePath, Rgb(128, 128, 128));
    DrawNetwork(w, h, kSideUnpaved, Rgb(206, 148, 90));
    DrawNetwork(w, h, kSideRail, Rgb(192, 192, 192));
    DrawNetwork(w, h, kSideRoad, Rgb(0, 0, 0));
    DrawRivers(w, h);
}

void CMiniMapView::DrawMiniMapHex(DeviceContext* dc, int column, int row, int x, int y, int w, int h) {
    // DrawMiniMapFeature asks for the variant with the same arguments, so ground and feature come
    // from the same variant of the hex.
    const int v = GetTileVariant(column, row, 6, false);
    const CMaskedBitmap* sheet = TerrainMiniMapBitmap();
    Point source;
    switch (DisplayTerrain(column, row)) {
        // Variants lie 18 pixels apart in this sheet: v = 0, 1, 2 give x = 9, 27, 45.
        case kTerrainWater: source = {(36 * v + 18) / 2, 172}; break;
        case kTerrainShallowWater: source = {(36 * v + 18) / 2, 352}; break;
        case kTerrainImpassible: source = {9, 337}; break;
        default:
            sheet = GroundMiniMapBitmap();
            // In the ground sheet variants are 19 apart (9, 28, 47), and each elevation step moves
            // 16 down, from y = 8 to 24 and so on.
            source = {(38 * v + 19) / 2, (32 * DisplayElevation(column, row) + 16) / 2};
            break;
    }
    if (sheet) dc->BitBlt(x, y, w, h, &sheet->ImageDC(), source.x, source.y, platform::gdi::Rop::SrcCopy);
}

void CMiniMapView::DrawMiniMapFeature(DeviceContext* dc, int column, int row, int x, int y, int w, int h, int h2) {
    int k = -1, height = h2;
    switch (DisplayTerrain(column, row)) {
        case kTerrainForest: k = 0, height = h; break;
        case kTerrainVillage: k = 10; break;
        case kTerrainCity: k = 8; break;
        case kTerrainIndustrial: k = 7; break;
        case kTerrainSuburb: k = 9; break;
        // Other terrain has no feature and keeps the plain cell drawn before.
        default: return;
    }
    const CMaskedBitmap* sheet = TerrainMiniMapBitmap();
    if (!sheet) return;
    const int v = GetTileVariant(column, row, 6, false);
    // Row k of the sheet starts 15 pixels below the one before, rounded down: k = 0 gives y = 7, k
    // = 7 gives 112 and k = 8 gives 127. The copy ignores the mask, so the small block replaces
    // the ground under it.
    dc->BitBlt(x, y, w, height, &sheet->ImageDC(), (36 * v + 18) / 2, (30 * k + 15) / 2, platform::gdi::Rop::SrcCopy);
}

// Draws into the cache context, so it may run only once BuildMiniMap has created that context.
void CMiniMapView::DrawNetwork(int w, int h, int layer, Color colour) {
    const Pen old = cacheDc_->SelectPen(Pen::Solid(1, colour));
    for (int c = 0; c < GetMap()->GetColumns(); ++c) {
        for (int r = 0; r < GetMap()->GetRows(); ++r) {
            const HexPos m = RotateHex(c, r);
            const HexDirectionSet sides = GetMap()->GetHexSides(m.column, m.row, layer);
            // No two of these three directions are opposite, so a link is not drawn a second time
            // from its other end.
            for (int dir : {HexDirection::kUp, HexDirection::kUpRight, HexDirection::kDownRight}) {
                const HexDirection md(RotateDirectionValue(dir));
                HexPos n;
                // A side that leads off the map has no neighbour to draw to and is skipped.
                if (!sides.Contains(md) || !GetMap()->GetNeighbour(md, m.column, m.row, n)) continue;
                const HexPos d = RotateHex(n);
                const Point a = MiniMapPoint(c, r, w, h), b = MiniMapPoint(d.column, d.row, w, h);
                cacheDc_->MoveTo(a.x, a.y);
                cacheDc_->LineTo(b.x, b.y);
            }
        }
    }
    cacheDc_->SelectPen(old);
}

void CMiniMapView::DrawRivers(int w, int h) {
    const Pen old = cacheDc_->SelectPen(Pen::Solid(1, Rgb(0, 0, 255)));
    // Half a row's height in the picture: 400 pixels for 40 rows give 5.
    const int dy = h / (2 * GetMap()->GetRows());
    for (int c = 0; c < GetMap()->GetColumns(); ++c) {
        for (int r = 0; r < GetMap()->GetRows(); ++r) {
            const HexPos m = RotateHex(c, r);
            const HexDirectionSet sides = GetMap()->GetHexSides(m.column, m.row, kSideRiver);
            for (int dir : {HexDirection::kUpRight, HexDirection::kDownRight}) {
                const HexDirection md(RotateDirectionValue(dir));
                HexPos n;
                if (!sides.Contains(md) || !GetMap()->GetNeighbour(md, m.column, m.row, n)) continue;
                const HexPos d = RotateHex(n);
                const Point p0 = MiniMapPoint(c, r, w, h), p1 = MiniMapPoint(d.column, d.row, w, h);
                const bool up = dir == HexDirection::kUpRight;
                Point from, to;
                // Rivers follow the edge between two hexes instead of joining their corner points.
                // For an even column with p0 = (50, 100), p1.x = 55 and dy = 5, the upper edge
                // runs from (50, 95) to (55, 100) and the lower from (50, 105) to (55, 100). Odd
                // columns take their heights from the neighbour's point instead.
                if (c % 2 == 0) {
                    from = {p0.x, up ? p0.y - dy : p0.y + dy};
                    to = {p1.x, p0.y};
                } else {
                    from = {p0.x, p1.y};
                    to = {p1.x, up ? p1.y + dy : p1.y - dy};
                }
                cacheDc_->MoveTo(from.x, from.y);
                cacheDc_->LineTo(to.x, to.y);
            }
        }
    }
    cacheDc_->SelectPen(old);
}

void CMiniMapView::DrawVisibleArea(DeviceContext* dc, int w, int h) {
    const platform::gdi::Rect r = GetClientMapRect();
    const int64_t mw = GetMapPixelWidth(), mh = GetMapPixelHeight();
    const Pen oldPen = dc->SelectPen(Pen::Solid(3, Rgb(255, 51, 0)));
    // Without a null brush, Rectangle would fill the frame and hide the map inside it.
    const Brush oldBrush = dc->SelectBrush(Brush::Null());
    // Scales map pixels to the picture: a left edge at 1500 on a map 6000 wide becomes 50 at width
    // 200. The map's pixel size is the divisor and must not be zero.
    dc->Rectangle(static_cast<int>(r.left * int64_t(w) / mw), static_cast<int>(r.top * int64_t(h) / mh),
                  static_cast<int>(r.right * int64_t(w) / mw), static_cast<int>(r.bottom * int64_t(h) / mh));
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}

void CMiniMapView::DrawHotSpotMark(DeviceContext* dc, int w, int h) {
    const HexPos hot = GetHotSpot();
    const int x = static_cast<int>(GetHexCentreX(hot.column, hot.row) * int64_t(w) / GetMapPixelWidth());
    const int y = static_cast<int>(GetHexCentreY(hot.column, hot.row) * int64_t(h) / GetMapPixelHeight());
    const Pen oldPen = dc->SelectPen(Pen::Solid(2, Rgb(255, 0, 0)));
    const Brush oldBrush = dc->SelectBrush(Brush::Null());
    // The mark has a fixed size whatever the scale, reaching 3 pixels from the hex centre, and
    // lies over the frame drawn before it.
    dc->Rectangle(x - 3, y - 3, x + 3, y + 3);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}
