/*
 * Converts between display hexes and map pixels for the current view mode, and answers neighbour
 * and direction queries for a rotated map. The mode's metrics give the hex centres, the polygons
 * are built around those centres, and picking reverses the same arithmetic. Screen positions use
 * display hexes while elevations and neighbours are read from the map, so the two meet in
 * RotateHex and RotateDirectionValue. A mode change alters the pitch, so the scroll ranges are
 * worked out again before positions are set.
 */
#include "mapview/hex_grid_view.h"

#include <algorithm>

using platform::gdi::Point;

CHexGridView::CHexGridView(CHexMap* map, int surfaceWidth, int surfaceHeight, QWidget* parent)
    : CDirectDrawWindow(surfaceWidth, surfaceHeight, parent), map_(map) {
    // The place and move cursors of the editor's modes.
    SetModeCursor(0, QCursor(Qt::CrossCursor));
    SetModeCursor(1, QCursor(Qt::SizeAllCursor));
}

// Column c has its centre at W * (c + 1), so one pitch beyond the last centre leaves room for the
// right corner. Ten columns in 2D Normal give 26 * 11 = 286, with that corner at 260 + 18 = 278.
int CHexGridView::GetMapPixelWidth() const { return GetColumnWidth() * (map_->GetColumns() + 1); }

int CHexGridView::GetMapPixelHeight() const {
    return GetRowHeight() * (map_->GetRows() + 1) + GetTopMargin();
}

// The width runs from corner to corner and four lifts are added to the height: 3D Normal gives 200
// x 134, 48 of it extra.
platform::gdi::Size CHexGridView::GetUnitAreaSize(int* extraHeight) const {
    const HexMetrics& m = Metrics();
    if (extraHeight) *extraHeight = 4 * m.lift;
    return {2 * (m.w - m.inset), m.h + 4 * m.lift};
}

// Whole numbers are column borders here, so fx = 0.5 is the centre of column 0: 75 + 150 * 0.5 =
// 150 in 3D Normal.
int CHexGridView::GetFractionalPointX(double fx) const {
    const HexMetrics& m = Metrics();
    return m.halfW + static_cast<int>(m.w * fx);
}

int CHexGridView::GetFractionalPointY(double fx, double fy) const {
    const HexMetrics& m = Metrics();
    // The truncated hex supplies the half-row shift (by column parity) and the elevation, which is
    // looked up in 2D modes too although the lift is 0 there.
    const int c = static_cast<int>(fx), r = static_cast<int>(fy);
    return m.topMargin + (c % 2 == 0 ? m.halfH : 0) + static_cast<int>(m.h * fy) - DisplayElevation(c, r) * m.lift;
}

HexPos CHexGridView::PixelToHex(int x, int y) const {
    const HexMetrics& m = Metrics();
    // Takes each column as an upright strip around its centre, ignoring the slanted sides, and
    // first picks the row as if the map were flat.
    int column = (x - m.halfW) / m.w;
    int row = column % 2 == 0 ? (y - m.topMargin - m.halfH) / m.h : (y - m.topMargin) / m.h;
    // Clamped before the loop, because GetHexCentreY looks up the elevation of the hex it is
    // given; the map needs at least one column and row. The loop moves down while the point has
    // reached the raised top of the next row. In 3D Normal, column 1, y = 190 starts in row 0, but
    // a row 1 of elevation 3 has its top at 258 - 36 - 43 = 179, so row 1 wins.
    column = std::clamp(column, 0, map_->GetColumns() - 1);
    row = std::clamp(row, 0, map_->GetRows() - 1);
    while (row + 1 < map_->GetRows() && y >= GetHexCentreY(column, row + 1) - m.halfH) ++row;
    return {column, row};
}

void CHexGridView::HitTest(int x, int y, HexPos& hex, int& stackIndex) {
    hex = PixelToHex(x + ScrollOffsetX(), y + ScrollOffsetY());
    stackIndex = -1;
}

void CHexGridView::GetVisibleHexBlock(int x, int y, int width, int height, int& firstColumn, int& firstRow,
                                      int& columns, int& rows) const {
    const HexPos a = PixelToHex(x, y);
    const HexPos b = PixelToHex(x + width, y + height);
    // A margin of one hex is taken on each side, since corners reach past a column's strip, and 3D
    // takes one more row below for hexes lifted into the rectangle. Corners in columns 3 and 7
    // give first column 2 and 7 - 2 + 2 = 7 columns, 2 to 8, before the cut at the map's edge.
    firstColumn = std::max(0, a.column - 1);
    firstRow = std::max(0, a.row - 1);
    columns = b.column - firstColumn + 2;
    rows = b.row - firstRow + 2 + (Is3DMode(viewMode_) ? 1 : 0);
    columns = std::min(columns, map_->GetColumns() - firstColumn);
    rows = std::min(rows, map_->GetRows() - firstRow);
}

void CHexGridView::GetVisibleSize(int& columns, int& rows) const {
    // Counts low on purpose of the margins: 800 pixels in 3D Normal give 800 / 150 - 1 = 4
    // columns. A tiny window gives 0, not a negative count.
    columns = std::clamp(ClientWidth() / GetColumnWidth() - 1, 0, map_->GetColumns());
    rows = std::clamp(ClientHeight() / GetRowHeight() - 2, 0, map_->GetRows());
}

void CHexGridView::UpdateScrollRanges() {
    int vc = 0, vr = 0;
    GetVisibleSize(vc, vr);
    SetHorzStep(GetColumnWidth(), map_->GetColumns() - vc);
    SetVertStep(GetRowHeight(), map_->GetRows() - vr);
}

void CHexGridView::SetViewModeKeepingHex(int mode, int column, int row) {
    // The mode goes first, because the pitch and the visible counts below are read from it. Near
    // the left or top edge the computed position can be negative; it is passed on as it is.
    SetViewMode(mode);
    UpdateScrollRanges();
    int vc = 0, vr = 0;
    GetVisibleSize(vc, vr);
    SetHorzScrollPos(column - vc / 2);
    SetVertScrollPos(row - vr / 2);
}

// ---- polygons ------------------------------------------------------------------------

void CHexGridView::GetHexPolygon(Point* p, int column, int row) const {
    const HexMetrics& m = Metrics();
    // Clockwise from the top left. At equal elevation neighbours share corners: in 3D Normal the
    // right corner is at cx + 100, where the next column's top edge starts (centre cx + 150, inset
    // 50).
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    p[0] = {cx - m.inset, cy - m.halfH};
    p[1] = {cx + m.inset, cy - m.halfH};
    p[2] = {cx + m.w - m.inset, cy};
    p[3] = {cx + m.inset, cy + m.halfH};
    p[4] = {cx - m.inset, cy + m.halfH};
    p[5] = {cx - m.w + m.inset, cy};
    p[6] = p[0];
}

void CHexGridView::GetHexPolygonWithSides(Point* p, int column, int row) const {
    const HexMetrics& m = Metrics();
    // The lower outline is dropped by d, 24 pixels in 3D Normal. Where the lift is 0, points 2 and
    // 3 coincide, and so do 6 and 7.
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row), d = 2 * m.lift;
    p[0] = {cx - m.inset, cy - m.halfH};
    p[1] = {cx + m.inset, cy - m.halfH};
    p[2] = {cx + m.w - m.inset, cy};
    p[3] = {cx + m.w - m.inset, cy + d};
    p[4] = {cx + m.inset, cy + m.halfH + d};
    p[5] = {cx - m.inset, cy + m.halfH + d};
    p[6] = {cx - m.w + m.inset, cy + d};
    p[7] = {cx - m.w + m.inset, cy};
    p[8] = p[0];
}

// The array needs room for 7 points whatever the mode; the returned count tells which shape was
// written.
int CHexGridView::GetHotSpotPolygon(Point* p, int column, int row) const {
    if (Is3DMode(viewMode_)) {
        GetHexPolygon(p, column, row);
        return 7;
    }
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row), h = GetHalfColumnWidth();
    p[0] = {cx - h, cy - h};
    p[1] = {cx + h, cy - h};
    p[2] = {cx + h, cy + h};
    p[3] = {cx - h, cy + h};
    p[4] = p[0];
    return 5;
}

int CHexGridView::GetHotSpotPolygonInner(Point* p, int column, int row) const {
    // The count identifies the shape. Each corner moves one pixel inwards, the hexagon's side
    // corners only sideways, and the closing point is copied again from the moved first one.
    const int n = GetHotSpotPolygon(p, column, row);
    if (n == 5) {
        p[0] = {p[0].x + 1, p[0].y + 1};
        p[1] = {p[1].x - 1, p[1].y + 1};
        p[2] = {p[2].x - 1, p[2].y - 1};
        p[3] = {p[3].x + 1, p[3].y - 1};
        p[4] = p[0];
    } else {
        p[0] = {p[0].x + 1, p[0].y + 1};
        p[1] = {p[1].x - 1, p[1].y + 1};
        p[2] = {p[2].x - 1, p[2].y};
        p[3] = {p[3].x - 1, p[3].y - 1};
        p[4] = {p[4].x + 1, p[4].y - 1};
        p[5] = {p[5].x + 1, p[5].y};
        p[6] = p[0];
    }
    return n;
}

void CHexGridView::GetPlacePoints(Point* p, int column, int row) const {
    // Offsets for 3D Normal, then halved and halved again (rounded down) for the two zoomed-out 3D
    // modes. Six points clockwise from the top, with no closing point.
    int a = 22, b = 38, c = 12;
    if (viewMode_ == kView3DZoomOut) a = 11, b = 19, c = 6;
    else if (viewMode_ == kView3DExtremeZoomOut) a = 5, b = 9, c = 3;
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    p[0] = {cx, cy - a};
    p[1] = {cx + b, cy - c};
    p[2] = {cx + b, cy + c};
    p[3] = {cx, cy + a};
    p[4] = {cx - b, cy + c};
    p[5] = {cx - b, cy - c};
}

int CHexGridView::GetOutlinePolygon(Point* p, bool* flags, int column, int row) const {
    const HexMetrics& m = Metrics();
    const bool is3D = Is3DMode(viewMode_);
    // Pixels a corner slides along a slanted edge for each level that a higher neighbour hides.
    // Two levels in 3D Normal move it 20 across and 16 up.
    int f1 = 10, f2 = 8;
    if (viewMode_ == kView3DZoomOut) f1 = f2 = 2;
    else if (viewMode_ == kView3DExtremeZoomOut) f1 = f2 = 1;
    const HexPos self = RotateHex(column, row);
    const int e = map_->GetElevation(self.column, self.row);
    // Elevation of the neighbour in a screen direction, or none.
    auto neighbour = [&](int screenDir, int& elevation) {
        HexPos n;
        if (!map_->GetNeighbour(HexDirection(RotateDirectionValue(screenDir)), self.column, self.row, n)) return false;
        elevation = map_->GetElevation(n.column, n.row);
        return true;
    };
    // In 3D only a lower neighbour counts, in 2D any difference in level; an absent neighbour
    // never does.
    auto edgeFlag = [&](int screenDir) {
        int ne = 0;
        if (!neighbour(screenDir, ne)) return false;
        return is3D ? ne < e : ne != e;
    };
    auto presentAndLower = [&](int screenDir) {
        int ne = 0;
        return neighbour(screenDir, ne) && ne < e;
    };
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    const Point left{cx - m.w + m.inset, cy}, topLeft{cx - m.inset, cy - m.halfH}, topRight{cx + m.inset, cy - m.halfH},
        right{cx + m.w - m.inset, cy}, bottomRight{cx + m.inset, cy + m.halfH}, bottomLeft{cx - m.inset, cy + m.halfH};
    // A bottom corner moved up where the hex below is higher.
    int downElevation = 0;
    // Stays 0 in 2D and where the hex below is not higher, which leaves the bottom corners in
    // place.
    const bool downHigher = is3D && neighbour(HexDirection::kDown, downElevation) && downElevation > e;
    const int dd = downHigher ? downElevation - e : 0;
    int n = 0;
    auto push = [&](Point q, bool flag) {
        p[n] = q;
        flags[n] = flag;
        ++n;
    };
    // The line runs clockwise from the lower left to the lower right, and a point's flag belongs
    // to the segment that starts there. A higher neighbour hides the left corner, so the line
    // starts further up; a lower or absent one adds the lower left edge; at equal level, and
    // always in 2D when present, that edge is left out.
    int ne = 0;
    if (neighbour(HexDirection::kDownLeft, ne)) {
        if (is3D && ne > e) {
            const int d = ne - e;
            push({left.x + f1 * d, left.y - f2 * d}, presentAndLower(HexDirection::kUpLeft));
        } else if (is3D && ne < e) {
            push({bottomLeft.x - f1 * dd, bottomLeft.y - f2 * dd}, true);
            push(left, presentAndLower(HexDirection::kUpLeft));
        } else {
            push(left, edgeFlag(HexDirection::kUpLeft));
        }
    } else {
        push({bottomLeft.x - f1 * dd, bottomLeft.y - f2 * dd}, false);
        push(left, presentAndLower(HexDirection::kUpLeft));
    }
    push(topLeft, edgeFlag(HexDirection::kUp));
    push(topRight, edgeFlag(HexDirection::kUpRight));
    // Mirrors the start of the line. The last point's flag is false because no segment follows it.
    if (neighbour(HexDirection::kDownRight, ne)) {
        if (is3D && ne > e) {
            const int d = ne - e;
            push({right.x - f1 * d, right.y - f2 * d}, false);
        } else if (is3D && ne < e) {
            push(right, true);
            push({bottomRight.x + f1 * dd, bottomRight.y - f2 * dd}, false);
        } else {
            push(right, false);
        }
    } else {
        push(right, false);
        push({bottomRight.x + f1 * dd, bottomRight.y - f2 * dd}, false);
    }
    return n;
}

bool CHexGridView::GetBottomEdge(Point* p, bool& flag, int column, int row) const {
    const HexMetrics& m = Metrics();
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    p[0] = {cx - m.inset, cy + m.halfH};
    p[1] = {cx + m.inset, cy + m.halfH};
    const HexPos self = RotateHex(column, row);
    HexPos n;
    const bool present =
        map_->GetNeighbour(HexDirection(RotateDirectionValue(HexDirection::kDown)), self.column, self.row, n);
    flag = present && map_->GetElevation(n.column, n.row) < map_->GetElevation(self.column, self.row);
    // At the map's border nothing below can draw the edge, so it is wanted here. Otherwise the hex
    // below has it as its own top edge, except in 3D where that hex is lower and the two edges lie
    // apart.
    if (!present) return true;
    if (!Is3DMode(viewMode_)) return false;
    return flag;
}

// ---- rotation ------------------------------------------------------------------------

void CHexGridView::RotateFractional(double& fx, double& fy) const {
    if (!rotated_) return;
    // No - 1 as in RotateHex, because these are positions and not indices: with 10 columns 2.5
    // becomes 7.5, the centre of column 2 going to that of column 7.
    fx = map_->GetColumns() - fx;
    fy = map_->GetRows() - fy;
}

int CHexGridView::RotateDirectionValue(int bits) const {
    if (!rotated_) return bits;
    // Takes a single direction bit; while rotated, a combination of bits gives kNone, so sets go
    // through RotateDirectionSet.
    switch (bits) {
        case 1: return 8;
        case 8: return 1;
        case 2: return 16;
        case 16: return 2;
        case 4: return 32;
        case 32: return 4;
        default: return HexDirection::kNone;
    }
}

HexDirection CHexGridView::RotateDirection(HexDirection direction) const {
    if (!rotated_ || !direction.IsValid()) return direction;
    // Three steps of six lead to the opposite direction, so index 5 becomes 2.
    return DirectionFromIndex((DirectionIndex(direction) + 3) % 6);
}

int CHexGridView::RotateLabelSide(int side) const {
    if (!rotated_) return side;
    return side == 0 ? 2 : side == 2 ? 0 : side;
}

// Even columns sit half a row lower, so a half turn must swap even and odd columns. Of 10 columns,
// 0 goes to 9; of 5, 0 would go to 4 and keep its parity. A single column has no neighbour to be
// shifted against.
bool CHexGridView::CanRotate() const { return map_->GetColumns() % 2 == 0 || map_->GetColumns() == 1; }

void CHexGridView::ToggleRotation(int hotColumn, int hotRow) {
    if (!CanRotate()) return;
    // Must be read before the flip, since RotateHex depends on rotated_. With 10 columns, display
    // column 2 comes out as column 7 afterwards.
    const HexPos mapHex = RotateHex(hotColumn, hotRow);
    rotated_ = !rotated_;
    const HexPos shown = RotateHex(mapHex);
    int vc = 0, vr = 0;
    GetVisibleSize(vc, vr);
    SetHorzScrollPos(shown.column - vc / 2);
    SetVertScrollPos(shown.row - vr / 2);
}

bool CHexGridView::DisplayNeighbour(int column, int row, int screenDirection, HexPos& out) const {
    // The hex and the direction are turned to map terms for the lookup and the result is turned
    // back; out is left untouched when there is no neighbour.
    const HexPos self = RotateHex(column, row);
    HexPos n;
    if (!map_->GetNeighbour(HexDirection(RotateDirectionValue(screenDirection)), self.column, self.row, n)) return false;
    out = RotateHex(n);
    return true;
}
