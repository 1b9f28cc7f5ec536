// Line of sight: the hex and hex-side tests on a straight column, range and
// night, and two oracles of our own for the walks: sampling the segment
// between the centres for lines off the spines, and hand-written cases of
// flank pairs and corners for the six spine directions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gamedata/testing/rule_fixture.h"

namespace {

using namespace gamedata_testing;

// One bit for each of the six sides, clockwise from up, in the form HexDirectionSet takes. D is
// the side toward the next row, as from (5, 4) to (5, 5).
constexpr int U = 1, UR = 2, DR = 4, D = 8, DL = 16, UL = 32;

// Demo parameters: forest 20 m, village 10 m, field 2 m high; smoke 20 m;
// wreck threshold 10. The maps have 25 m per level.
class LineOfSightTest : public RuleScenarioTest {
public:
    // Reads a fresh scenario, so that marks, units, conditions and night of an earlier case do not
    // carry over. The assertion inside returns from Flat alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Flat(int columns, int rows) {
        ScenarioSettings settings;
        settings.columns = columns;
        settings.rows = rows;
        ASSERT_NO_FATAL_FAILURE(ReadScenario({}, settings));
    }
    // Back to open, level ground without sides, keeping the scenario object.
    void ClearMap() {
        // Resets nothing but the cells. That is enough for the spine cases, which change terrain
        // and side records.
        for (int c = 0; c < S().GetMap().GetColumns(); ++c)
            for (int r = 0; r < S().GetMap().GetRows(); ++r) *S().GetMap().GetCell(c, r) = HexCell();
    }
    HexCell& Cell(int c, int r) { return *S().GetMap().GetCell(c, r); }
    HexMarks& Marks(int c, int r) { return *S().GetHexMarks(c, r); }
    // A side feature in both hexes' records, as map files hold them, or in
    // the first hex's record only.
    void Wall(HexPos a, HexPos b, int layer = kSideBocage, bool bothRecords = true) {
        // Each hex records the side as a direction of its own: for (5, 4) and (5, 5) it is down in
        // the first record and up in the second. An invalid direction has to stop here, before its
        // value goes into a set.
        HexDirection d = HexDirectionBetween(a.column, a.row, b.column, b.row);
        ASSERT_TRUE(d.IsValid());
        Cell(a.column, a.row).sides[layer].Add(static_cast<uint32_t>(d.Value()));
        if (bothRecords) Cell(b.column, b.row).sides[layer].Add(static_cast<uint32_t>(d.Opposite().Value()));
    }
    void Put(int c, int r, int strength) {
        UnitRecord u = Unit(kGermanRifle);
        u.strength = strength;
        S().AddUnitToHex(u, c, r);
    }
    static std::string At(const char* text, int c, int r) { return std::string(text) + FormatHexLocation(c, r); }
};

// ---- The hex and hex-side tests, along a column from (5, 2) to (5, 8); the
// hex under test is (5, 4), two hexes from the viewer.

struct HexCase {
    const char* name;
    std::function<void(LineOfSightTest&)> set;
    const char* blockedBy;  // null when the line is clear
};

// Each case changes the hex a third of the way along the line, or the ground at one end. A
// straight line from a viewer one level up is at 25 * 4 / 6 = 16.7 m over (5, 4), below the 20 m
// forest; from two levels up it is at 33.3 m and clears it. With the target one level up it is at
// 25 * 2 / 6 = 8.3 m, below the 10 m village but above its 5 m of rubble.
TEST_F(LineOfSightTest, WhatBlocksInAHex) {
    auto terrain = [](int code) { return [code](LineOfSightTest& t) { t.Cell(5, 4).terrain = code; }; };
    auto viewerUp = [](int levels) { return [levels](LineOfSightTest& t) { t.Cell(5, 2).elevation = levels; }; };
    auto targetUp = [](int levels) { return [levels](LineOfSightTest& t) { t.Cell(5, 8).elevation = levels; }; };
    auto both = [](auto f, auto g) { return [f, g](LineOfSightTest& t) { f(t); g(t); }; };
    // Units block above twice the wreck threshold of 10, so 20 is clear and 21 blocks. Wreck
    // points count toward the sum: 15 and 6 are each too low alone but make 21 together, and the
    // report then names the units.
    auto units = [](int strength) { return [strength](LineOfSightTest& t) { t.Put(5, 4, strength); }; };
    auto wrecks = [](int points) { return [points](LineOfSightTest& t) { t.Marks(5, 4).wrecks = points; }; };
    // Zero counts as smoke present, and a hex without smoke holds some other value, so writing 0
    // does not clear the mark. A target three levels up lifts the line to 75 * 2 / 6 = 25 m here,
    // above the 20 m of smoke.
    auto smoke = [](LineOfSightTest& t) { t.Marks(5, 4).smoke = 0; };
    const char* terrainText = "Line-Of-Sight is blocked by terrain";
    const HexCase cases[] = {
        {"open ground", [](LineOfSightTest&) {}, nullptr},
        {"forest", terrain(kTerrainForest), terrainText},
        {"forest seen from one level up", both(terrain(kTerrainForest), viewerUp(1)), terrainText},
        {"forest seen from two levels up", both(terrain(kTerrainForest), viewerUp(2)), nullptr},
        {"a village below a target one level up", both(terrain(kTerrainVillage), targetUp(1)), terrainText},
        {"rubble halves the village", both(both(terrain(kTerrainVillage), targetUp(1)),
                                           [](LineOfSightTest& t) { t.Marks(5, 4).flags |= kHexRubble; }),
         nullptr},
        {"a field", terrain(kTerrainField), terrainText},
        {"a plowed field", both(terrain(kTerrainField), [](LineOfSightTest& t) { t.S().Header().conditions.fields = kFieldsPlowed; }),
         nullptr},
        {"a field that the conditions remove", both(terrain(kTerrainField), [](LineOfSightTest& t) { t.S().Header().conditions.fields = kFieldsNone; }),
         nullptr},
        {"wrecks at the threshold", wrecks(10), "Line-Of-Sight is blocked by smoke from wrecks"},
        {"wrecks below it", wrecks(9), nullptr},
        {"smoke", smoke, "Line-Of-Sight is blocked by smoke"},
        {"smoke below a line to a target one level up", both(smoke, targetUp(1)), "Line-Of-Sight is blocked by smoke"},
        {"smoke below a line to a target three levels up", both(smoke, targetUp(3)), nullptr},
        {"units above twice the threshold", units(21), "Line-Of-Sight is blocked by units"},
        {"units of twice the threshold", units(20), nullptr},
        {"units and wrecks together", both(units(15), wrecks(6)), "Line-Of-Sight is blocked by units"},
        {"units under a line rising to the target", both(units(21), targetUp(1)), nullptr},
        {"units under a line falling from the viewer", both(units(21), viewerUp(1)), nullptr},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Flat(10, 10));
        c.set(*this);
        // The last argument asks for the report text. Text and blocking hex are compared before
        // the reverse call at the end of the loop, which sets them anew.
        bool seen = S().CheckLineOfSight(5, 2, 5, 8, 1);
        EXPECT_EQ(seen, c.blockedBy == nullptr);
        EXPECT_EQ(S().GetReportText().str(), c.blockedBy ? At(c.blockedBy, 5, 4) : "");
        EXPECT_EQ(S().GetBlockingHex(), c.blockedBy ? (HexPos{5, 4}) : HexPos());
        EXPECT_EQ(S().CheckLineOfSight(5, 8, 5, 2, 1), seen) << "the other way";
    }
}

// The first cases put the side between two hexes that are neither viewer nor target, and the
// blocking hex is then the one nearer to the viewer. The last two move the same bocage to the
// viewer's and the target's own hex, where it does not block.
TEST_F(LineOfSightTest, WhatBlocksOnAHexSide) {
    struct Case {
        const char* name;
        HexPos a, b;
        int layer;
        bool damaged;
        int viewerLevel;
        bool seen;
    };
    const Case cases[] = {
        {"bocage", {5, 4}, {5, 5}, kSideBocage, false, 0, false},
        {"a high wall", {5, 4}, {5, 5}, kSideHighWall, false, 0, false},
        {"a damaged high wall", {5, 4}, {5, 5}, kSideHighWall, true, 0, true},
        {"damaged bocage", {5, 4}, {5, 5}, kSideBocage, true, 0, false},
        {"a dune", {5, 4}, {5, 5}, kSideDune, false, 0, false},
        {"a hedge", {5, 4}, {5, 5}, kSideHedge, false, 0, true},
        {"a stone wall", {5, 4}, {5, 5}, kSideStoneWall, false, 0, true},
        {"bocage seen from above", {5, 4}, {5, 5}, kSideBocage, false, 1, true},
        {"bocage at the viewer's hex", {5, 2}, {5, 3}, kSideBocage, false, 0, true},
        {"bocage at the target's hex", {5, 7}, {5, 8}, kSideBocage, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Flat(10, 10));
        Wall(c.a, c.b, c.layer);
        // Damage opens a high wall but leaves bocage as it was.
        if (c.damaged) S().SetDamagedHexSides(c.a.column, c.a.row, HexDirectionSet(D));
        Cell(5, 2).elevation = c.viewerLevel;
        EXPECT_EQ(S().CheckLineOfSight(5, 2, 5, 8, 1), c.seen);
        if (!c.seen) {
            EXPECT_EQ(S().GetReportText().str(), At("Line-Of-Sight is blocked by terrain", 5, 4));
            EXPECT_EQ(S().GetBlockingHex(), (HexPos{5, 4}));
        }
    }
}

// The lines run down column 2 of a map whose last row is 23. By day the limit is 20 hexes unless a
// case lowers it. At night a target two hexes away is already hidden unless its hex is lit: by six
// wreck points, by a light source in it or next to it, or by its own mark.
TEST_F(LineOfSightTest, RangeNightAndTheMapsEdge) {
    struct Case {
        const char* name;
        std::function<void(LineOfSightTest&)> set;
        HexPos viewer, target;
        bool seen;
    };
    auto night = [](LineOfSightTest& t) { t.S().SetNight(true); };
    auto nightAnd = [night](auto f) { return [night, f](LineOfSightTest& t) { night(t); f(t); }; };
    auto none = [](LineOfSightTest&) {};
    const Case cases[] = {
        {"20 hexes away", none, {2, 0}, {2, 20}, true},
        {"21 hexes away", none, {2, 0}, {2, 21}, false},
        {"visibility 5, six hexes", [](LineOfSightTest& t) { t.S().SetVisibility(5); }, {2, 0}, {2, 6}, false},
        {"neighbours see through anything, even at night",
         nightAnd([](LineOfSightTest& t) { t.S().SetVisibility(0); t.Cell(2, 1).terrain = kTerrainForest; }), {2, 0},
         {2, 1}, true},
        {"at night, two hexes", night, {2, 0}, {2, 2}, false},
        {"at night, six wreck points", nightAnd([](LineOfSightTest& t) { t.Marks(2, 5).wrecks = 6; }), {2, 0}, {2, 5},
         true},
        {"at night, five wreck points", nightAnd([](LineOfSightTest& t) { t.Marks(2, 5).wrecks = 5; }), {2, 0},
         {2, 5}, false},
        {"at night, a light source in the target", nightAnd([](LineOfSightTest& t) { t.Marks(2, 5).lightSource = 0; }),
         {2, 0}, {2, 5}, true},
        {"at night, a light source next to it", nightAnd([](LineOfSightTest& t) { t.Marks(3, 5).lightSource = 0; }),
         {2, 0}, {2, 5}, true},
        {"at night, a light source two hexes off", nightAnd([](LineOfSightTest& t) { t.Marks(4, 5).lightSource = 0; }),
         {2, 0}, {2, 5}, false},
        {"at night, a hex marked lit", nightAnd([](LineOfSightTest& t) { t.Marks(2, 5).lit = 0; }), {2, 0}, {2, 5},
         true},
        {"a target off the map", none, {2, 0}, {2, 24}, false},
        {"a viewer off the map", none, {-1, 3}, {2, 3}, false},
        {"next to the map", none, {2, 23}, {2, 24}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Flat(6, 24));
        c.set(*this);
        EXPECT_EQ(S().CheckLineOfSight(c.viewer.column, c.viewer.row, c.target.column, c.target.row, 1), c.seen);
        // Being off the map is decided before the other rules: (2, 24) is out of range from (2, 0)
        // but leaves no range text, and from (2, 23) it gains nothing by being a neighbour. A line
        // refused for range or darkness has a text but no blocking hex, as no single hex is the
        // cause.
        bool inside = S().GetMap().IsInside(c.target.column, c.target.row) &&
                      S().GetMap().IsInside(c.viewer.column, c.viewer.row);
        EXPECT_EQ(S().GetReportText().str(), c.seen || !inside ? "" : "Range exceeds maximum visibility");
        EXPECT_EQ(S().GetBlockingHex(), HexPos{});
    }
    S().SetNight(false);
    EXPECT_FALSE(S().IsHexLit(2, 5)) << "never by day";
}

// CheckLineOfSight sets the blocking hex with or without the flag, but changes the text only with
// it. HasLineOfSight empties the blocking hex and leaves the text as it was.
TEST_F(LineOfSightTest, TheReportOnlyWhenAsked) {
    ASSERT_NO_FATAL_FAILURE(Flat(10, 10));
    Cell(5, 4).terrain = kTerrainForest;
    EXPECT_FALSE(S().CheckLineOfSight(5, 2, 5, 8, 1));
    const std::string report = At("Line-Of-Sight is blocked by terrain", 5, 4);
    EXPECT_EQ(S().GetReportText().str(), report);

    // Smoke in (5, 3) comes before the forest on the way, so the next call has a new blocking hex
    // while the old text still names (5, 4). Without that difference an unchanged text would prove
    // nothing.
    Marks(5, 3).smoke = 0;
    EXPECT_FALSE(S().CheckLineOfSight(5, 2, 5, 8, 0));
    EXPECT_EQ(S().GetReportText().str(), report) << "left alone without the flag";
    EXPECT_EQ(S().GetBlockingHex(), (HexPos{5, 3}));
    EXPECT_FALSE(S().HasLineOfSight(5, 2, 5, 8));
    EXPECT_EQ(S().GetBlockingHex(), HexPos{});
    EXPECT_EQ(S().GetReportText().str(), report);

    EXPECT_TRUE(S().CheckLineOfSight(5, 2, 6, 2, 1));
    EXPECT_EQ(S().GetReportText().str(), "") << "a clear line leaves no reason";
}

// ---- The general walk against sampling: an obstacle blocks exactly when
// the segment between the centres runs through its hex, and a wall exactly
// when the segment crosses it between two hexes other than the ends.

double CentreX(HexPos h) { return HexCentreX(h.column); }
double CentreY(HexPos h) { return HexCentreY(h.column, h.row); }

// The hex whose centre is nearest to the point; none for a point on the
// border of two hexes (equally near to both).
HexPos HexAt(double x, double y) {
    // c0 is the last column whose centre is not to the right of x, so the nearest centre lies in
    // c0 or c0 + 1. Three rows in each cover the half-hex shift between neighbouring columns.
    int c0 = static_cast<int>(std::floor(x / HexCentreX(1)));
    HexPos best;
    double bestDistance = 1e9, secondDistance = 1e9;
    // A hex reaches 1/sqrt(3) to either side of its centre, less than a column's width.
    for (int c = c0; c <= c0 + 1; ++c) {
        for (int r = static_cast<int>(std::floor(y)) - 1; r <= static_cast<int>(std::floor(y)) + 1; ++r) {
            double dx = HexCentreX(c) - x, dy = HexCentreY(c, r) - y;
            double distance = dx * dx + dy * dy;
            if (distance < bestDistance) {
                secondDistance = bestDistance;
                bestDistance = distance;
                best = HexPos{c, r};
            } else if (distance < secondDistance) {
                secondDistance = distance;
            }
        }
    }
    // These are squared distances. On a border the two smallest are equal up to rounding, and
    // without the tolerance rounding would pick one of the hexes by chance.
    return secondDistance - bestDistance < 1e-9 ? HexPos{} : best;
}

// The hexes met along the segment, in order.
std::vector<HexPos> SampleSegment(HexPos a, HexPos b) {
    double x1 = CentreX(a), y1 = CentreY(a), x2 = CentreX(b), y2 = CentreY(b);
    // Centres in a column are 1 apart, so this is about 4000 samples for each hex height. A hex
    // cut over less than 1/4000 could slip between two samples. The two hexes must differ, since
    // samples is the divisor below.
    int samples = static_cast<int>(std::hypot(x2 - x1, y2 - y1) * 4000);
    std::vector<HexPos> met;
    for (int k = 0; k <= samples; ++k) {
        double t = static_cast<double>(k) / samples;
        HexPos h = HexAt(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        // A straight line meets a hex in one stretch, so comparing with the last entry is enough
        // to list each hex once.
        if (!h.IsNone() && (met.empty() || !(met.back() == h))) met.push_back(h);
    }
    return met;
}

// Along a side: horizontal, or 60 degrees from the horizontal.
bool RunsAlongSides(HexPos a, HexPos b) {
    double dx = CentreX(b) - CentreX(a), dy = CentreY(b) - CentreY(a);
    // Adding 360 makes the angle positive before the remainder is taken. Rounding can leave a
    // multiple of 60 just above 0 or just below 60, hence the two comparisons. A line down a
    // column has 90, remainder 30, and does not count.
    double angle = std::fmod(std::atan2(dy, dx) * 180.0 / M_PI + 360.0, 60.0);
    return std::abs(angle) < 1e-6 || std::abs(angle - 60.0) < 1e-6;
}

using Key = std::pair<int, int>;
Key KeyOf(HexPos h) { return {h.column, h.row}; }

// For each line, one forest at a time is put into each hex around it, then one wall at a time on
// each side of the hexes it meets, and the answer is compared with the sampled hexes. One viewer
// stands in an even and one in an odd column, because the rows of the neighbours depend on that.
TEST_F(LineOfSightTest, OffTheSpinesTheWalkMeetsWhatTheSegmentMeets) {
    ASSERT_NO_FATAL_FAILURE(Flat(24, 24));
    const int rows = 24, columns = 24;
    int lines = 0;
    for (HexPos viewer : {HexPos{12, 11}, HexPos{11, 12}}) {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                HexPos target{c, r};
                int distance = HexDistance(viewer.column, viewer.row, c, r);
                // Neighbours see each other whatever stands there, so the distance starts at 2.
                // Lines along sides are left to the spine tests: between two flanks their samples
                // fall on a border, HexAt drops them, and the flanks would be missing from the
                // list.
                if (c == viewer.column || distance < 2 || distance > 9 || RunsAlongSides(viewer, target)) continue;
                ++lines;
                SCOPED_TRACE(testing::Message() << "from " << viewer.column << "," << viewer.row << " to " << c << "," << r);
                std::vector<HexPos> met = SampleSegment(viewer, target);
                ASSERT_TRUE(met.front() == viewer && met.back() == target);
                std::set<Key> between;
                for (std::size_t i = 1; i + 1 < met.size(); ++i) between.insert(KeyOf(met[i]));

                // The margin brings in hexes beside the line that must not block. It has to stay
                // on the map, because Cell dereferences the pointer it gets: from (11, 12) at
                // distance 9 the highest row is at most 12 + 9 + 2 = 23, the last one. Longer
                // lines need a larger map.
                int lowC = std::min(viewer.column, c) - 1, highC = std::max(viewer.column, c) + 1;
                int lowR = std::min(viewer.row, r) - 2, highR = std::max(viewer.row, r) + 2;
                for (int x = lowC; x <= highC; ++x) {
                    for (int y = lowR; y <= highR; ++y) {
                        if ((x == viewer.column && y == viewer.row) || (x == c && y == r)) continue;
                        Cell(x, y).terrain = kTerrainForest;
                        bool seen = S().CheckLineOfSight(viewer.column, viewer.row, c, r, 0);
                        Cell(x, y).terrain = kTerrainOpen;
                        bool onLine = between.count(Key{x, y}) != 0;
                        ASSERT_EQ(seen, !onLine) << "forest at " << x << "," << y;
                        if (onLine) {
                            ASSERT_EQ(S().GetBlockingHex(), (HexPos{x, y}));
                        }
                    }
                }

                // Walls: each crossing between two hexes of the middle blocks;
                // no other side of those hexes does.
                std::set<std::pair<Key, Key>> crossed;
                // With five hexes met, the crossings are second to third and third to fourth; the
                // first and the last crossing touch an end and do not block. Both orders are
                // stored, because the loop below comes to a side from either hex.
                for (std::size_t i = 1; i + 2 < met.size(); ++i) {
                    crossed.insert({KeyOf(met[i]), KeyOf(met[i + 1])});
                    crossed.insert({KeyOf(met[i + 1]), KeyOf(met[i])});
                }
                for (Key k : between) {
                    HexPos h{k.first, k.second};
                    for (HexDirection d = HexDirection::kUp; d.IsValid(); d.Advance()) {
                        HexPos n;
                        if (!S().GetMap().GetNeighbour(d, h.column, h.row, n)) continue;
                        bool isCrossed = crossed.count({k, KeyOf(n)}) != 0;
                        Wall(h, n);
                        bool seen = S().CheckLineOfSight(viewer.column, viewer.row, c, r, 0);
                        Cell(h.column, h.row).sides[kSideBocage] = HexDirectionSet();
                        Cell(n.column, n.row).sides[kSideBocage] = HexDirectionSet();
                        ASSERT_EQ(seen, !isCrossed) << "wall between " << h.column << "," << h.row << " and "
                                                    << n.column << "," << n.row;
                    }
                }
            }
        }
    }
    // Shows that the filter above does not skip too much. Each viewer has 270 hexes within 9;
    // without 6 neighbours, 16 in its column and 24 along sides, 224 remain, which makes 448
    // lines.
    EXPECT_GT(lines, 400);
}

// ---- The spine walks. A spine line runs from hex centre to hex centre
// (the on-line hexes O0 = viewer to O3 = target, three passes apart); in
// each pass k it runs along the side between two flank hexes Lk and Rk,
// touching the corners of O(k) and O(k + 1) at either end of that side.

struct Slot {
    char kind;  // 'O' on the line, 'L' or 'R' a flank
    // 0 to 3 for a hex on the line, 0 to 2 for a flank, which stands beside the stretch from
    // O(pass) to O(pass + 1).
    int pass;
};

// The order matters when one record is written: {O1, L0, false} puts the side into O1's record,
// {L0, O1, false} puts the same side into L0's.
struct SideSlot {
    Slot hex, toward;
    bool bothRecords = true;  // else in the record of hex only
};

struct SpineCase {
    const char* name;
    std::vector<Slot> obstacles;
    std::vector<SideSlot> walls;
    bool seen;
};

// Turns slots into hexes by geometry alone, through the centres and HexAt, so the expected places
// do not come from the walk under test. SetSpine has to run before At.
class SpineWalkTest : public LineOfSightTest {
protected:
    // The spine from the viewer at the angle (degrees clockwise from up).
    void SetSpine(HexPos viewer, double degrees) {
        viewer_ = viewer;
        // Rows grow downward, so up is negative y: 30 degrees gives (0.5, -0.87), up and to the
        // right, and 90 gives (1, 0).
        double a = degrees * M_PI / 180.0;
        ux_ = std::sin(a);
        uy_ = -std::cos(a);
    }
    HexPos At(Slot s) const {
        const double step = std::sqrt(3.0);
        double x = CentreX(viewer_), y = CentreY(viewer_);
        if (s.kind == 'O') return HexAt(x + s.pass * step * ux_, y + s.pass * step * uy_);
        // The middle of the side that the two flanks share. Each flank's centre is 0.5 from it, at
        // a right angle to the walk. Walking right, with (1, 0), L comes out at my - 0.5, above
        // the line, and R at my + 0.5.
        double mx = x + (s.pass + 0.5) * step * ux_, my = y + (s.pass + 0.5) * step * uy_;
        double side = s.kind == 'L' ? 0.5 : -0.5;  // the normal to the left of the walk
        return HexAt(mx + side * uy_, my - side * ux_);
    }

    HexPos viewer_;
    double ux_ = 0, uy_ = 0;
};

// The line touches its flanks along a border, so a single flank, or one side at a corner, leaves
// it open and a pair closes it. A corner's pair must be found in one set of records, the on-line
// hex's or the flanks': one side in O1's record and the other in R0's stays clear. Corners at the
// viewer and the target do not count, nor does the side the line runs along.
TEST_F(SpineWalkTest, FlanksAndCornersBlockOnlyInPairs) {
    const Slot O0{'O', 0}, O1{'O', 1}, O2{'O', 2}, O3{'O', 3};
    const Slot L0{'L', 0}, R0{'R', 0}, L1{'L', 1}, R1{'R', 1}, L2{'L', 2}, R2{'R', 2};
    const SpineCase cases[] = {
        {"nothing", {}, {}, true},
        {"one flank", {L1}, {}, true},
        {"the other flank", {R1}, {}, true},
        {"both flanks", {L1, R1}, {}, false},
        {"both flanks next to the viewer", {L0, R0}, {}, false},
        {"both flanks next to the target", {L2, R2}, {}, false},
        {"flanks of different passes", {L0, R1}, {}, true},
        {"flanks of different passes, the other way", {R0, L1, R2}, {}, true},
        {"a hex on the line", {O1}, {}, false},
        {"the next hex on the line", {O2}, {}, false},
        {"one side of a corner", {}, {{O1, L0}}, true},
        {"both sides of O1's first corner", {}, {{O1, L0}, {O1, R0}}, false},
        {"both sides of O1's second corner", {}, {{O1, L1}, {O1, R1}}, false},
        {"both sides of O2's first corner", {}, {{O2, L1}, {O2, R1}}, false},
        {"sides of two corners", {}, {{O1, L0}, {O1, R1}}, true},
        {"the viewer's corner", {}, {{O0, L0}, {O0, R0}}, true},
        {"the target's corner", {}, {{O3, L2}, {O3, R2}}, true},
        // A wall recorded by one of its two hexes only: each corner is tested
        // in the on-line hex's records and in the flanks' records.
        {"O1's first corner in its records", {}, {{O1, L0, false}, {O1, R0, false}}, false},
        {"O1's first corner in the flanks' records", {}, {{L0, O1, false}, {R0, O1, false}}, false},
        {"O1's second corner in its records", {}, {{O1, L1, false}, {O1, R1, false}}, false},
        {"O1's second corner in the flanks' records", {}, {{L1, O1, false}, {R1, O1, false}}, false},
        {"O2's first corner in the flanks' records", {}, {{L1, O2, false}, {R1, O2, false}}, false},
        {"O2's second corner in the flanks' records", {}, {{L2, O2, false}, {R2, O2, false}}, false},
        {"a corner's sides in different records", {}, {{O1, L0, false}, {R0, O1, false}}, true},
        {"the viewer's corner in the flanks' records", {}, {{L0, O0, false}, {R0, O0, false}}, true},
        {"the target's corner in the flanks' records", {}, {{L2, O3, false}, {R2, O3, false}}, true},
        {"the side the line runs along", {}, {{L1, R1}}, true},
        {"every side along the line", {}, {{L0, R0}, {L1, R1}, {L2, R2}}, true},
    };
    struct Spine {
        const char* name;
        double degrees;
    };
    const Spine spines[] = {{"up-right", 30}, {"down-right", 150}, {"down-left", 210}, {"up-left", 330},
                            {"right", 90},    {"left", 270}};
    ASSERT_NO_FATAL_FAILURE(Flat(20, 20));
    for (const Spine& spine : spines) {
        for (HexPos viewer : {HexPos{8, 9}, HexPos{9, 9}}) {
            for (const SpineCase& c : cases) {
                SCOPED_TRACE(testing::Message() << spine.name << " from " << viewer.column << "," << viewer.row << ": "
                                                << c.name);
                ClearMap();
                SetSpine(viewer, spine.degrees);
                HexPos target = At(O3);
                HexDirection a, b;
                GetLineDirections(viewer.column, viewer.row, target.column, target.row, a, b);
                // On a spine the line lies between two neighbour directions. Equal ones would mean
                // that the target is not where the slots assume, and the cases would then test
                // another walk.
                ASSERT_NE(a, b) << "not a spine";
                // Either hex of a pair may be reported, so the reported one has to be among those
                // that hold an obstacle. With a single record written, that is the hex holding it.
                std::set<Key> blockers;
                for (Slot s : c.obstacles) {
                    Cell(At(s).column, At(s).row).terrain = kTerrainForest;
                    blockers.insert(KeyOf(At(s)));
                }
                for (const SideSlot& w : c.walls) {
                    ASSERT_NO_FATAL_FAILURE(Wall(At(w.hex), At(w.toward), kSideBocage, w.bothRecords));
                    blockers.insert(KeyOf(At(w.hex)));
                    if (w.bothRecords) blockers.insert(KeyOf(At(w.toward)));
                }
                EXPECT_EQ(S().CheckLineOfSight(viewer.column, viewer.row, target.column, target.row, 1), c.seen);
                if (c.seen) {
                    EXPECT_EQ(S().GetBlockingHex(), HexPos{});
                    EXPECT_EQ(S().GetReportText().str(), "");
                } else {
                    EXPECT_EQ(blockers.count(KeyOf(S().GetBlockingHex())), 1u);
                    // The base class has to be named, because At(Slot) hides its At.
                    EXPECT_EQ(S().GetReportText().str(),
                              LineOfSightTest::At("Line-Of-Sight is blocked by terrain", S().GetBlockingHex().column,
                                                  S().GetBlockingHex().row));
                }
                // Seen from the target, left and right flanks change places and each hex's first
                // corner becomes its second, so this runs the cases mirrored.
                EXPECT_EQ(S().CheckLineOfSight(target.column, target.row, viewer.column, viewer.row, 0), c.seen)
                    << "the other way";
            }
        }
    }
}

// Along the first and the last row a flank lies off the map: the one on the
// map never blocks alone, and the sides off the map hold nothing.
TEST_F(SpineWalkTest, AlongTheMapsEdge) {
    // Even columns lie half a hex lower than odd ones. Walking right from (1, 0), the first flanks
    // are (2, 0) and a hex above the map; from (0, 9) they are (1, 9) and one below it. The
    // missing half of a pair must not count as an obstacle.
    struct Case {
        const char* name;
        HexPos viewer, target, obstacle;
        bool wallsAround;
        bool seen;
    };
    const Case cases[] = {
        {"first row, a flank", {1, 0}, {7, 0}, {2, 0}, false, true},
        {"first row, walls around a flank", {1, 0}, {7, 0}, {4, 0}, true, true},
        {"first row, on the line", {1, 0}, {7, 0}, {3, 0}, false, false},
        {"last row, a flank", {0, 9}, {6, 9}, {1, 9}, false, true},
        {"last row, walls around a flank", {0, 9}, {6, 9}, {3, 9}, true, true},
        {"last row, on the line", {0, 9}, {6, 9}, {4, 9}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Flat(10, 10));
        if (c.wallsAround) {
            for (HexDirection d = HexDirection::kUp; d.IsValid(); d.Advance()) {
                HexPos n;
                if (S().GetMap().GetNeighbour(d, c.obstacle.column, c.obstacle.row, n)) Wall(c.obstacle, n);
            }
        } else {
            Cell(c.obstacle.column, c.obstacle.row).terrain = kTerrainForest;
        }
        EXPECT_EQ(S().CheckLineOfSight(c.viewer.column, c.viewer.row, c.target.column, c.target.row, 1), c.seen);
        EXPECT_EQ(S().CheckLineOfSight(c.target.column, c.target.row, c.viewer.column, c.viewer.row, 1), c.seen);
    }
}

}  // namespace
