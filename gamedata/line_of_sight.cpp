// Line of sight: from the ground of the viewer's hex to the ground of the
// target's, along the hexes between the two centres. Lines that run exactly
// along hex spines pass between pairs of hexes, which block only together.
#include <cstdlib>

#include "gamedata/scenario_layers.h"

namespace {

const char kOutOfRange[] = "Range exceeds maximum visibility";
const char kBlockedByTerrain[] = "Line-Of-Sight is blocked by terrain";
const char kBlockedByWreckSmoke[] = "Line-Of-Sight is blocked by smoke from wrecks";
const char kBlockedBySmoke[] = "Line-Of-Sight is blocked by smoke";
const char kBlockedByUnits[] = "Line-Of-Sight is blocked by units";
const char kWalkFailed[] = "Failure of general LOS algorithm";

constexpr int32_t U = HexDirection::kUp, UR = HexDirection::kUpRight, DR = HexDirection::kDownRight,
                  D = HexDirection::kDown, DL = HexDirection::kDownLeft, UL = HexDirection::kUpLeft;

constexpr int32_t kLitWreckPoints = 6;

// The sides that the diagonal spine walks test, by the pair of directions.
struct DiagonalSpine {
    // Key of the row: the two directions on either side of the spine.
    int32_t a, b;
    bool upward;
    int step;  // +1 for columns rising
    // Sides of the far hex: s1 is tested together with s3 of the near hex one column back, s2 with
    // s4.
    int32_t s1, s2;
    // The line enters and leaves a hex on it through a corner, between the two sides of each pair.
    int32_t entry1, entry2;
    int32_t exit1, exit2;
    int32_t s3, s4;
};

constexpr DiagonalSpine kDiagonalSpines[] = {
    {U, UR, true, +1, DL, U, D, DL, U, UR, D, UR},
    {UL, U, true, -1, DR, U, D, DR, U, UL, D, UL},
    {DR, D, false, +1, UL, D, UL, U, DR, D, U, DR},
    {D, DL, false, -1, UR, D, UR, U, DL, D, U, DL},
};

}  // namespace

CHeapString FormatLosReport(const char* message, int column, int row) {
    return CHeapString(std::string(message) + FormatHexLocation(column, row));
}

// Heights are compared multiplied out: an obstacle of height o on the ground
// of a hex at distance d reaches above the line when (o + h) * D > d * H.
struct CLineOfSightLayer::SightLine {
    int c1, r1, c2, r2;
    int64_t distance;  // D
    int64_t height;    // H

    bool IsEnd(int c, int r) const { return (c == c1 && r == r1) || (c == c2 && r == r2); }
};

// Signed metres from the first hex up to the second: levels 1 and 3 at 25 metres give 50, the
// reverse -50.
int32_t CLineOfSightLayer::GetHeightDifference(int c1, int r1, int c2, int r2) const {
    return (turnRecord_.GetElevation(c2, r2) - turnRecord_.GetElevation(c1, r1)) * turnRecord_.GetMetresPerLevel();
}

// Works out light from wrecks and sources, unlike the stored mark read by the CScenarioData method
// it hides. A source also lights the neighbouring hexes, wrecks light their own hex alone. By day
// the answer is false.
bool CLineOfSightLayer::IsHexLit(int c, int r) const {
    if (!Header().night) return false;
    if (GetWrecks(c, r) >= kLitWreckPoints || HasIlluminationSource(c, r)) return true;
    for (HexDirection d = HexDirection::kUp; d.IsValid(); d.Advance()) {
        HexPos n;
        if (turnRecord_.GetNeighbour(d, c, r, n) && HasIlluminationSource(n.column, n.row)) return true;
    }
    return false;
}

void CLineOfSightLayer::Report(const char* text) {
    if (reportFlag_) reportText_ = text;
}

void CLineOfSightLayer::Report(const char* text, int c, int r) {
    if (reportFlag_) reportText_ = FormatLosReport(text, c, r);
    // The hex is kept even when no text is wanted; a later report replaces it.
    blockingHex_ = HexPos{c, r};
}

bool CLineOfSightLayer::HasLineOfSight(int c1, int r1, int c2, int r2) {
    bool seen = CheckLineOfSight(c1, r1, c2, r2, 0);
    ClearBlockingHex();
    return seen;
}

// Tests the cheap conditions first, then picks one of four walks by the line's direction. Text is
// written when reportFlag is not 0, while the blocking hex is noted in either case.
bool CLineOfSightLayer::CheckLineOfSight(int c1, int r1, int c2, int r2, int32_t reportFlag) {
    reportFlag_ = reportFlag;
    ClearBlockingHex();
    if (reportFlag_) reportText_ = "";
    if (!turnRecord_.IsInside(c1, r1) || !turnRecord_.IsInside(c2, r2)) return false;

    SightLine line{c1, r1, c2, r2, HexDistance(c1, r1, c2, r2), GetHeightDifference(c1, r1, c2, r2)};
    // The same hex and adjacent hexes are seen before range and darkness are considered.
    if (line.distance < 2) return true;
    if (line.distance > Header().visibility) {
        Report(kOutOfRange);
        return false;
    }
    // At night the target needs light, by its stored mark or by what IsHexLit works out; light on
    // the viewer's hex does not matter.
    if (Header().night && !CScenarioData::IsHexLit(c2, r2) && !IsHexLit(c2, r2)) {
        Report(kOutOfRange);
        return false;
    }

    bool clear;
    if (c1 == c2) {
        clear = WalkColumn(line);
    } else {
        HexDirection a, b;
        GetLineDirections(c1, r1, c2, r2, a, b);
        if (a == b) clear = WalkGeneral(line, a);
        else if (a.Value() == UR || a.Value() == DL) clear = WalkHorizontalSpine(line);  // (2, 4), (16, 32)
        else clear = WalkDiagonalSpine(line, a.Value(), b.Value());
    }
    if (clear) {
        // A spine walk may have noted a lone blocking flank on its way.
        ClearBlockingHex();
        if (reportFlag_) reportText_ = "";
    }
    return clear;
}

bool CLineOfSightLayer::IsHexClear(const SightLine& line, int c, int r) {
    int64_t d = HexDistance(line.c1, line.r1, c, r);
    int64_t h = GetHeightDifference(line.c1, line.r1, c, r);
    // With D = 4, H = 50 and d = 2, sight is 100. On ground of height 0 an obstacle of 25 gives 25
    // * 4 = 100 and does not block, while 26 does.
    int64_t sight = d * line.height;
    auto reaches = [&](int64_t obstacle) { return (obstacle + h) * line.distance > sight; };

    int terrain = GetEffectiveTerrain(c, r);
    int64_t obstacle = terrain >= 0 && terrain < kTerrainCount ? parameters_.obstacleHeight[terrain] : 0;
    const HexMarks* marks = GetHexMarks(c, r);
    // Rubble halves the height, rounding down: 5 becomes 2.
    if (marks && (marks->flags & kHexRubble)) obstacle /= 2;
    if (terrain == kTerrainField && Header().conditions.fields == kFieldsPlowed) obstacle = 0;
    if (reaches(obstacle)) {
        Report(kBlockedByTerrain, c, r);
        return false;
    }
    if (GetWrecks(c, r) >= parameters_.wreckThreshold && reaches(parameters_.smokeHeight)) {
        Report(kBlockedByWreckSmoke, c, r);
        return false;
    }
    if (HasSmoke(c, r) && reaches(parameters_.smokeHeight)) {
        Report(kBlockedBySmoke, c, r);
        return false;
    }
    // Units count when their strength exceeds twice the wreck threshold and the ground is level
    // with the line or above it. Terrain must rise above the line, but units block on equality: on
    // flat ground 0 < 0 is false, so such a stack blocks.
    if (!HexHasUnits(c, r) || GetHexStrength(c, r) <= 2 * static_cast<int64_t>(parameters_.wreckThreshold) ||
        h * line.distance < sight)
        return true;
    Report(kBlockedByUnits, c, r);
    return false;
}

bool CLineOfSightLayer::IsHexSideClear(const SightLine& line, int c, int r, int32_t side) {
    // Off the map a side holds nothing.
    const HexMarks* marks = GetHexMarks(c, r);
    if (!marks) return true;
    uint32_t bit = static_cast<uint32_t>(side);
    // Damage opens a high wall but has no effect on bocage or dunes.
    bool wall = (turnRecord_.GetHexSides(c, r, kSideHighWall).Contains(bit) && !marks->damagedSides.Contains(bit)) ||
                turnRecord_.GetHexSides(c, r, kSideBocage).Contains(bit) ||
                turnRecord_.GetHexSides(c, r, kSideDune).Contains(bit);
    if (!wall) return true;
    int64_t d = HexDistance(line.c1, line.r1, c, r);
    int64_t h = GetHeightDifference(line.c1, line.r1, c, r);
    // As with units, equality blocks: on flat ground a wall stops the line.
    if (h * line.distance < d * line.height) return true;
    Report(kBlockedByTerrain, c, r);
    return false;
}

bool CLineOfSightLayer::IsEitherHexSideClear(const SightLine& line, int c, int r, int32_t side1, int32_t side2) {
    // The second side is asked once the first blocks, so a clear result may still leave a report
    // behind.
    return IsHexSideClear(line, c, r, side1) || IsHexSideClear(line, c, r, side2);
}

bool CLineOfSightLayer::IsSpineSideClear(const SightLine& line, int c, int r, int32_t side1, int32_t side2) {
    // The line runs between two hexes of this column. side1 is an upper side and goes to the lower
    // hex, side2 a lower side and goes to the upper one; in even columns the lower hex is row r,
    // in odd columns row r + 1.
    if (c % 2 == 0) return IsHexSideClear(line, c, r, side1) || IsHexSideClear(line, c, r - 1, side2);
    return IsHexSideClear(line, c, r, side2) || IsHexSideClear(line, c, r + 1, side1);
}

bool CLineOfSightLayer::WalkColumn(const SightLine& line) {
    int step = line.r2 > line.r1 ? 1 : -1;
    int32_t forward = step > 0 ? D : U;
    int c = line.c1;
    for (int r = line.r1 + step; r != line.r2; r += step) {
        if (!IsHexClear(line, c, r)) return false;
        // Sides touching the viewer's or target's hex are left out. From row 2 to row 5, hexes 3
        // and 4 are tested, and just the side between them, once from each.
        if (r + step != line.r2 && !IsHexSideClear(line, c, r, forward)) return false;
        if (r - step != line.r1 && !IsHexSideClear(line, c, r, HexDirection(forward).Opposite().Value()))
            return false;
    }
    return true;
}

// Steps from hex to hex through the side the line crosses, trying direction a first, then the ones
// next to it. CheckLineOfSight sends equal columns to WalkColumn, so the slope is finite here.
bool CLineOfSightLayer::WalkGeneral(const SightLine& line, HexDirection a) {
    double slope, intercept;
    LineThroughHexCentres(line.c1, line.r1, line.c2, line.r2, slope, intercept);
    HexPos current{line.c1, line.r1};
    // A line between centres crosses fewer than two hexes per step of distance.
    const int64_t maxSteps = 4 * line.distance + 8;
    // Bounds the walk should it miss the target: distance 5 allows steps 0 to 28.
    for (int64_t steps = 0; steps <= maxSteps; ++steps) {
        if (current.column == line.c2 && current.row == line.r2) return true;
        bool atViewer = current.column == line.c1 && current.row == line.r1;
        if (!atViewer && !IsHexClear(line, current.column, current.row)) return false;
        HexDirection exit = a;
        if (!LineCrossesHexSide(exit, current.column, current.row, slope, intercept)) {
            exit = a.Clockwise();
            if (!LineCrossesHexSide(exit, current.column, current.row, slope, intercept)) {
                exit = a.CounterClockwise();
                if (!LineCrossesHexSide(exit, current.column, current.row, slope, intercept)) break;
            }
        }
        HexPos next;
        if (!turnRecord_.GetNeighbour(exit, current.column, current.row, next)) break;
        bool intoTarget = next.column == line.c2 && next.row == line.r2;
        // The shared side is tested from both hexes, since each stores its own sides; steps out of
        // the viewer's hex or into the target's skip the test.
        if (!atViewer && !intoTarget &&
            (!IsHexSideClear(line, current.column, current.row, exit.Value()) ||
             !IsHexSideClear(line, next.column, next.row, exit.Opposite().Value())))
            return false;
        current = next;
    }
    Report(kWalkFailed);
    return false;
}

bool CLineOfSightLayer::WalkDiagonalSpine(const SightLine& line, int32_t a, int32_t b) {
    const DiagonalSpine* spine = nullptr;
    for (const DiagonalSpine& s : kDiagonalSpines)
        if (s.a == a && s.b == b) spine = &s;
    // A wrong column direction has to fail here, as the loop below ends when x equals c2 and would
    // never get there.
    if (!spine || (line.c2 - line.c1) * spine->step <= 0) {
        Report(kWalkFailed);
        return false;
    }
    const int c1 = line.c1, c2 = line.c2, step = spine->step;
    bool hexNote = false, sideNote1 = false, sideNote2 = false;
    // A column holds a hex on the line, with the near and far hexes above and below it. The spine
    // runs between the near hex of one column and the far hex of the next, so notes carry over by
    // one pass and are used before being overwritten. A flank off the map leaves its spine open.
    for (int x = c1;; x += step) {
        int row = spine->upward ? line.r1 - SpineRowOffsetUp(c1, x) : line.r1 + SpineRowOffsetDown(c1, x);
        HexPos near{x, spine->upward ? row - 1 : row + 1};
        HexPos far{x, spine->upward ? row + 1 : row - 1};
        bool nearOnMap = turnRecord_.IsInside(near.column, near.row);
        bool farOnMap = turnRecord_.IsInside(far.column, far.row);
        int previous = x - step, next = x + step;

        if (x != c1) {
            if (hexNote && farOnMap && !IsHexClear(line, far.column, far.row)) return false;
            if (x != c2 && !IsHexClear(line, x, row)) return false;
        }
        hexNote = x != c2 && nearOnMap && !IsHexClear(line, near.column, near.row);
        if (farOnMap) {
            if (x != c1 && previous != c1 && sideNote1 && !IsHexSideClear(line, far.column, far.row, spine->s1))
                return false;
            if (x != c1 && x != c2 && sideNote2 && !IsHexSideClear(line, far.column, far.row, spine->s2))
                return false;
        }
        // A corner of a hex on the line is closed when both sides meeting there are walled.
        if (x != c1 && x != c2 &&
            (!IsEitherHexSideClear(line, x, row, spine->entry1, spine->entry2) ||
             !IsEitherHexSideClear(line, x, row, spine->exit1, spine->exit2)))
            return false;
        if (x == c2) break;
        sideNote1 = nearOnMap && x != c1 && !IsHexSideClear(line, near.column, near.row, spine->s3);
        sideNote2 = nearOnMap && next != c2 && !IsHexSideClear(line, near.column, near.row, spine->s4);
    }
    return true;
}

// At an even number of columns from the viewer the line crosses a hex through its middle; at an
// odd number it passes between two. From (2, 5) to (4, 5), column 3 is flanked by rows 5 and 6,
// and both must block to stop the line. Both ends share row r.
bool CLineOfSightLayer::WalkHorizontalSpine(const SightLine& line) {
    const int c1 = line.c1, c2 = line.c2, r = line.r1;
    const int step = c2 > c1 ? 1 : -1;
    // The corner sides of a flank pair toward a column on the left or the right.
    auto cornerClear = [&](int c, int toward) {
        return toward < c ? IsSpineSideClear(line, c, r, UL, DL) : IsSpineSideClear(line, c, r, UR, DR);
    };
    for (int c = c1; c != c2; c += step) {
        int k = std::abs(c - c1);
        if (k % 2 == 0) {
            if (c == c1) continue;
            if (!IsHexClear(line, c, r) || !IsEitherHexSideClear(line, c, r, DL, UL) ||
                !IsEitherHexSideClear(line, c, r, UR, DR))
                return false;
            continue;
        }
        HexPos other{c, c % 2 == 0 ? r - 1 : r + 1};
        if (turnRecord_.IsInside(other.column, other.row) && !IsHexClear(line, c, r) &&
            !IsHexClear(line, other.column, other.row))
            return false;
        int previous = c - step, next = c + step;
        // Corner sides next to the viewer's or target's hex are not tested.
        if (previous != c1 && !cornerClear(c, previous)) return false;
        if (next != c2 && !cornerClear(c, next)) return false;
    }
    return true;
}
