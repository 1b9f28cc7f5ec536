#pragma once
// The first map-view layer: the map, the view mode and the rotation. It turns
// hexes into pixels and back (per-mode metrics, centres raised by elevation in
// 3D, picking, visible blocks, the polygons the drawing layers stroke) and
// draws nothing itself. Display hexes differ from map hexes only while the map
// is shown rotated; every map access converts with RotateHex.
#include "gamedata/hex_map.h"
#include "mapview/direct_draw_window.h"

enum MapViewMode : int {
    kView3DNormal = 0,
    kView2DNormal = 1,
    kView2DZoomOut = 2,
    kView3DZoomOut = 3,
    kView3DExtremeZoomOut = 4,
};
constexpr int kViewModeCount = 5;

inline bool Is3DMode(int mode) { return mode == kView3DNormal || mode == kView3DZoomOut || mode == kView3DExtremeZoomOut; }

// Column pitch W, row pitch H, their stored halves, slant inset i of the top
// and bottom edges, lift L per elevation level, top margin, icon cell.
struct HexMetrics {
    int w, h, halfW, halfH, inset, lift, topMargin, iconCell;
    const char* artSuffix;
};
inline constexpr HexMetrics kHexMetrics[kViewModeCount] = {
    {150, 86, 75, 43, 50, 12, 129, 128, "3d"},
    {26, 30, 13, 15, 8, 0, 15, 32, "2d"},
    {13, 15, 7, 8, 4, 0, 8, 32, "1d"},
    {74, 43, 37, 21, 25, 6, 64, 64, "4d"},
    {37, 21, 18, 10, 12, 3, 31, 32, "5d"},
};
// Modes outside the table take 2D Normal's.
inline const HexMetrics& GetHexMetrics(int mode) { return kHexMetrics[mode >= 0 && mode < kViewModeCount ? mode : 1]; }

class CHexGridView : public CDirectDrawWindow {
public:
    // surfaceWidth/Height 0: a back surface of the screen's size.
    explicit CHexGridView(CHexMap* map, int surfaceWidth = 0, int surfaceHeight = 0, QWidget* parent = nullptr);

    CHexMap* GetMap() const { return map_; }
    int GetViewMode() const { return viewMode_; }
    bool IsRotated() const { return rotated_; }
    const HexMetrics& Metrics() const { return GetHexMetrics(viewMode_); }

    int GetColumnWidth() const { return Metrics().w; }
    int GetHalfColumnWidth() const { return Metrics().halfW; }
    int GetRowHeight() const { return Metrics().h; }
    int GetHalfRowHeight() const { return Metrics().halfH; }
    int GetSlantInset() const { return Metrics().inset; }
    int GetElevationLift() const { return Metrics().lift; }
    int GetTopMargin() const { return Metrics().topMargin; }
    int GetMapPixelWidth() const;
    int GetMapPixelHeight() const;
    // The box in which a hex's 3D figures are redrawn.
    platform::gdi::Size GetUnitAreaSize(int* extraHeight = nullptr) const;

    int GetHexCentreX(int column, int /*row*/) const { return GetColumnWidth() * (column + 1); }
    // 2D modes lift nothing: no level is looked up there.
    int GetHexCentreY(int column, int row) const {
        const HexMetrics& m = Metrics();
        const int y = m.topMargin + (column % 2 == 0 ? m.h : m.halfH) + m.h * row;
        return m.lift ? y - DisplayElevation(column, row) * m.lift : y;
    }
    int GetFractionalPointX(double fx) const;
    int GetFractionalPointY(double fx, double fy) const;

    // Map pixels to a display hex, clamped to the map; raised hexes further
    // down win.
    HexPos PixelToHex(int x, int y) const;
    // A client point; the stack index is -1 here (no figure).
    virtual void HitTest(int x, int y, HexPos& hex, int& stackIndex);
    // The block of display hexes that covers a map-pixel rectangle.
    void GetVisibleHexBlock(int x, int y, int width, int height, int& firstColumn, int& firstRow, int& columns,
                            int& rows) const;
    void GetVisibleSize(int& columns, int& rows) const;
    // One scroll step is one hex column or row.
    void UpdateScrollRanges();
    int GetScrollOffsetX() const { return GetColumnWidth() * HorzPos(); }
    int GetScrollOffsetY() const { return GetRowHeight() * VertPos(); }

    // Stores the mode, keeps the given display hex in the middle (positions set
    // without scrolling); the caller repaints.
    void SetViewModeKeepingHex(int mode, int column, int row);

    // Hexagon, 7 points (the first again at the end).
    void GetHexPolygon(platform::gdi::Point* points, int column, int row) const;
    // With the side faces two lifts deep, 9 points.
    void GetHexPolygonWithSides(platform::gdi::Point* points, int column, int row) const;
    // A W x W square (5 points) in 2D, the hexagon (7) in 3D; the count.
    int GetHotSpotPolygon(platform::gdi::Point* points, int column, int row) const;
    int GetHotSpotPolygonInner(platform::gdi::Point* points, int column, int row) const;
    // The polyline over the hex's top face; edgeFlags[k] (segment k to k + 1)
    // tells that the neighbour across is lower. At most 8 points; the count.
    int GetOutlinePolygon(platform::gdi::Point* points, bool* edgeFlags, int column, int row) const;
    // The lower edge; flag: the neighbour below is lower. Whether to draw it.
    bool GetBottomEdge(platform::gdi::Point* points, bool& flag, int column, int row) const;
    // Where the units of the six place slots of a 3D hex stand.
    void GetPlacePoints(platform::gdi::Point* points, int column, int row) const;

    // Display hex <-> map hex (its own inverse); (-1, x) and (x, -1) stay.
    HexPos RotateHex(int column, int row) const {
        if (!rotated_ || column == -1 || row == -1) return {column, row};
        return {map_->GetColumns() - 1 - column, map_->GetRows() - 1 - row};
    }
    HexPos RotateHex(HexPos hex) const { return RotateHex(hex.column, hex.row); }
    void RotateFractional(double& fx, double& fy) const;
    int RotateDirectionValue(int bits) const;
    HexDirection RotateDirection(HexDirection direction) const;
    HexDirectionSet RotateDirectionSet(HexDirectionSet set) const {
        if (!rotated_) return set;
        // Each bit to the opposite: the low three and the high three swap places.
        const uint32_t m = set.Mask() & HexDirectionSet::kAll;
        return HexDirectionSet(((m & 7u) << 3) | (m >> 3));
    }
    int RotateLabelSide(int side) const;
    // Only for an even column count or exactly 1 column: flips the rotation
    // and centres the hex that was the hot spot. The caller repaints.
    void ToggleRotation(int hotColumn, int hotRow);
    // Whether the map can be shown rotated.
    bool CanRotate() const;

    // Elevation of a display hex.
    int DisplayElevation(int column, int row) const {
        const HexPos h = RotateHex(column, row);
        return map_->GetElevation(h.column, h.row);
    }
    // The map neighbour of a display hex in a screen direction, as a display
    // hex; false when there is none.
    bool DisplayNeighbour(int column, int row, int screenDirection, HexPos& out) const;

protected:
    // Stores the mode only; the layers above rearrange and repaint.
    void SetViewMode(int mode) { viewMode_ = mode; }

private:
    CHexMap* map_;
    int viewMode_ = kView2DNormal;
    bool rotated_ = false;
};
