/*
 * Works out neighbours, distances, sectors and line crossings on a hex grid whose odd columns sit
 * half a hex above the even ones. The integer functions account for that shift through the parity
 * of the starting column, while the plane functions place the centres one unit apart.
 * LineThroughHexCentres gives the slope and intercept that LineCrossesHexSide tests against one
 * side of a hex. Nothing here keeps state between calls, and only HexNeighbour checks the map's
 * edges.
 */
#include "gamedata/hex_geometry.h"

namespace {

// These follow from centres one unit apart and flat-topped hexes: columns lie sqrt(3)/2 apart, a
// side is 1/sqrt(3) long, and the left and right corners are one side length from the centre.
constexpr double kColumnWidth = 0.8660254037844386;
constexpr double kHalfSide = 0.28867513459481287;
constexpr double kCornerReach = 0.5773502691896257;

// The remainder of a negative column is 0 or -1 in C++; adding 2 brings it back to 0 or 1, so
// column -1 counts as odd.
int Parity(int c) { return ((c % 2) + 2) % 2; }

// The neighbour offsets, ignoring the map's edges.
bool NeighbourOf(HexDirection d, int c, int r, int& nc, int& nr) {
    // A sideways step changes the row only for one parity: up-right of (2,3) is (3,3), but
    // up-right of (3,3) is (4,2).
    bool odd = Parity(c) == 1;
    switch (d.Value()) {
        case HexDirection::kUp: nc = c; nr = r - 1; return true;
        case HexDirection::kUpRight: nc = c + 1; nr = odd ? r - 1 : r; return true;
        case HexDirection::kDownRight: nc = c + 1; nr = odd ? r : r + 1; return true;
        case HexDirection::kDown: nc = c; nr = r + 1; return true;
        case HexDirection::kDownLeft: nc = c - 1; nr = odd ? r : r + 1; return true;
        case HexDirection::kUpLeft: nc = c - 1; nr = odd ? r - 1 : r; return true;
        default: return false;
    }
}

}  // namespace

HexDirection HexDirection::Opposite() const {
    switch (value_) {
        case kUp: return kDown;
        case kDown: return kUp;
        case kUpRight: return kDownLeft;
        case kDownLeft: return kUpRight;
        case kDownRight: return kUpLeft;
        case kUpLeft: return kDownRight;
        default: return kNone;
    }
}

HexDirection HexDirection::Clockwise() const {
    if (!IsDirectionValue(value_)) return kNone;
    // Doubling moves to the next bit, so down (8) becomes down-left (16). Up-left (32) would
    // become 64, which is none, and therefore wraps to up.
    return value_ == kUpLeft ? kUp : value_ * 2;
}

HexDirection HexDirection::CounterClockwise() const {
    if (!IsDirectionValue(value_)) return kNone;
    return value_ == kUp ? kUpLeft : value_ / 2;
}

HexDirection HexDirection::Rotate(int n) const {
    if (!IsDirectionValue(value_)) return kNone;
    // n % 6 lies between -5 and 5, so adding 6 keeps the sum from going negative. Up-right (index
    // 1) turned by -8 gives 1 - 2 + 6 = 5, up-left.
    int index = (DirectionIndex(*this) + n % 6 + 6) % 6;
    return DirectionFromIndex(index);
}

void HexDirection::Read(platform::TextReader& in) { in >> value_; }

int DirectionIndex(HexDirection d) {
    for (int i = 0; i < 6; ++i)
        if (d.Value() == (1 << i)) return i;
    return 6;
}

HexDirection DirectionFromIndex(int index) {
    if (index <= 0) return HexDirection::kUp;
    if (index >= 6) return HexDirection::kNone;
    return 1 << index;
}

HexDirectionSet HexDirectionSet::FromChar(char c) {
    // The signed cast makes codes above 127 negative, so the range check rejects them. '#' (35)
    // gives mask 3, up and up-right.
    int mask = static_cast<signed char>(c) - 32;
    return mask >= 0 && mask <= static_cast<int>(kAll) ? HexDirectionSet(static_cast<uint32_t>(mask)) : HexDirectionSet();
}

void HexDirectionSet::ReadChar(platform::TextReader& in) {
    char c;
    // When no character can be read, the set keeps its old value.
    if (in.get(c)) *this = FromChar(c);
}

HexDirection HexDirectionBetween(int c1, int r1, int c2, int r2) {
    for (HexDirection d = HexDirection::kUp; d.IsValid(); d.Advance()) {
        int nc, nr;
        NeighbourOf(d, c1, r1, nc, nr);
        if (nc == c2 && nr == r2) return d;
    }
    return HexDirection::kNone;
}

int HexDistance(int c1, int r1, int c2, int r2) {
    int p = Parity(c1);
    if (c2 >= c1) {
        int dc = c2 - c1;
        // Each column step also shifts half a row at no cost, so target rows between top and
        // bottom cost just the column difference, and each row beyond costs one more. From (2,5)
        // to (5,1), dc is 3 and top is 4, which gives 4 - 1 + 3 = 6. The part below mirrors this
        // for targets to the left.
        int top = r1 - (dc + p) / 2;
        if (r2 <= top) return top - r2 + dc;
        int bottom = (dc - p + 1) / 2;
        if (r2 >= r1 + bottom) return r2 - r1 - bottom + dc;
        if (c2 > c1) return dc;
    }
    int e = c1 - c2;
    int bottom = (e - p + 1) / 2;
    if (r2 >= r1 + bottom) return r2 - r1 - bottom + e;
    int top = r1 - (e + p) / 2;
    if (r2 <= top) return top - r2 + e;
    return e;
}

bool HexNeighbour(HexDirection direction, int c, int r, HexPos& out, int columns, int rows) {
    int nc, nr;
    if (!NeighbourOf(direction, c, r, nc, nr)) return false;
    // The output is written only after this check, so a false result leaves it unchanged.
    if (nc < 0 || nc >= columns || nr < 0 || nr >= rows) return false;
    out = HexPos{nc, nr};
    return true;
}

double HexCentreX(int column) { return column * kColumnWidth; }

double HexCentreY(int column, int row) { return Parity(column) != 1 ? row + 0.5 : static_cast<double>(row); }

void LineThroughHexCentres(int c1, int r1, int c2, int r2, double& slope, double& intercept) {
    double x1 = HexCentreX(c1), y1 = HexCentreY(c1, r1);
    double x2 = HexCentreX(c2), y2 = HexCentreY(c2, r2);
    slope = (y2 - y1) / (x2 - x1);
    intercept = y1 - slope * x1;
}

int SpineRowOffsetUp(int c1, int c2) {
    int d = c1 > c2 ? c1 - c2 : c2 - c1;
    // A spine is the ray through a hex corner, between two sectors. This one rises one and a half
    // rows per column, and the parity term settles the half row: one column away it is 2 rows up
    // from an odd column but 1 from an even one.
    return d + (d + (Parity(c1) == 1 ? 1 : 0)) / 2;
}

int SpineRowOffsetDown(int c1, int c2) {
    int d = c1 > c2 ? c1 - c2 : c2 - c1;
    return d + (d + (Parity(c1) == 0 ? 1 : 0)) / 2;
}

void GetLineDirections(int c1, int r1, int c2, int r2, HexDirection& a, HexDirection& b) {
    // On a spine b is one clockwise step from a, on either side; elsewhere both are equal. From
    // (2,5), hex (4,2) lies on the upper spine and gives up and up-right.
    auto both = [&](HexDirection d) { a = d; b = d; };
    if (c1 == c2) {
        both(r2 > r1 ? HexDirection::kDown : r2 < r1 ? HexDirection::kUp : HexDirection::kNone);
        return;
    }
    int up = SpineRowOffsetUp(c1, c2);
    int down = SpineRowOffsetDown(c1, c2);
    bool left = c2 < c1;
    // The mirrored directions of the right half.
    HexDirection lower = left ? HexDirection::kDownLeft : HexDirection::kDownRight;
    HexDirection upper = left ? HexDirection::kUpLeft : HexDirection::kUpRight;
    if (r2 == r1) {
        // Columns of equal parity put both centres at the same height, exactly on the sideways
        // spine. Otherwise the half-row shift puts the target lower when seen from an odd column
        // and higher from an even one.
        if (Parity(c1) == Parity(c2)) {
            a = left ? lower : upper;
            b = left ? upper : lower;
        } else {
            both(Parity(c1) == 1 ? lower : upper);
        }
        return;
    }
    if (r2 < r1 - up) return both(HexDirection::kUp);
    if (r2 == r1 - up) {
        a = left ? upper : HexDirection(HexDirection::kUp);
        b = left ? HexDirection(HexDirection::kUp) : upper;
        return;
    }
    // The spine tests above have already returned, so the remaining rows above r1 lie strictly
    // inside the upper sector.
    if (r2 < r1) return both(upper);
    if (r2 > r1 + down) return both(HexDirection::kDown);
    if (r2 == r1 + down) {
        a = left ? HexDirection(HexDirection::kDown) : lower;
        b = left ? lower : HexDirection(HexDirection::kDown);
        return;
    }
    both(lower);
}

bool LineCrossesHexSide(HexDirection direction, int c, int r, double slope, double intercept) {
    double x = HexCentreX(c), y = HexCentreY(c, r);
    const double a = kHalfSide, b = kCornerReach;
    switch (direction.Value()) {
        // Each case passes the two corners that end its side. No side is vertical, which the
        // division in LineCrossesSegment relies on.
        case HexDirection::kUp: return LineCrossesSegment(x - a, y - 0.5, x + a, y - 0.5, slope, intercept);
        case HexDirection::kUpRight: return LineCrossesSegment(x + a, y - 0.5, x + b, y, slope, intercept);
        case HexDirection::kDownRight: return LineCrossesSegment(x + b, y, x + a, y + 0.5, slope, intercept);
        case HexDirection::kDown: return LineCrossesSegment(x + a, y + 0.5, x - a, y + 0.5, slope, intercept);
        case HexDirection::kDownLeft: return LineCrossesSegment(x - a, y + 0.5, x - b, y, slope, intercept);
        case HexDirection::kUpLeft: return LineCrossesSegment(x - b, y, x - a, y - 0.5, slope, intercept);
        default: return false;
    }
}

bool LineCrossesSegment(double x1, double y1, double x2, double y2, double slope, double intercept) {
    double s = (y2 - y1) / (x2 - x1);
    // Parallel lines count as not crossing, even when they coincide; this also keeps the divisor
    // below from being zero.
    if (s == slope) return false;
    double x = (intercept - (y1 - s * x1)) / (s - slope);
    // The meeting point already lies on the segment's own line, so comparing x alone is enough.
    return IsBetweenInclusive(x1, x, x2);
}

bool IsBetweenInclusive(double a, double v, double b) {
    // Rounding to float absorbs tiny errors of the double arithmetic, so a crossing right at a
    // corner can still count as inside.
    float fa = static_cast<float>(a), fv = static_cast<float>(v), fb = static_cast<float>(b);
    return (fa <= fv && fv <= fb) || (fb <= fv && fv <= fa);
}
