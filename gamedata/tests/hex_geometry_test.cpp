/*
 * Checks the hex grid arithmetic: stepping to neighbours, distance, turning directions, direction
 * sets, and lines between hex centres. Tables fix single answers, while distances and line
 * directions are compared with results worked out here in another way, by a breadth-first walk and
 * by angles. The walk itself relies on HexNeighbour and HexDirection::Advance, so if their own
 * tests fail as well, start with those.
 */
#include "gamedata/hex_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <set>
#include <vector>

namespace {

// One bit per side, clockwise from up, so that sides can be joined into a set. NONE is the next
// bit after the six and lies outside the valid masks 0 to 63.
constexpr int U = 1, UR = 2, DR = 4, D = 8, DL = 16, UL = 32, NONE = 64;

}  // namespace

TEST(HexGeometry, NeighboursFollowTheColumnParity) {
    struct Case {
        int c, r, dir, nc, nr;
    };
    // Even columns sit half a hex lower than odd ones. Up-right from (4, 5) therefore keeps row 5
    // while up-right from (3, 5) goes to row 4, and down-right gives rows 6 and 5.
    const Case cases[] = {
        {4, 5, U, 4, 4},  {4, 5, UR, 5, 5}, {4, 5, DR, 5, 6}, {4, 5, D, 4, 6}, {4, 5, DL, 3, 6}, {4, 5, UL, 3, 5},
        {3, 5, U, 3, 4},  {3, 5, UR, 4, 4}, {3, 5, DR, 4, 5}, {3, 5, D, 3, 6}, {3, 5, DL, 2, 5}, {3, 5, UL, 2, 4},
    };
    for (const Case& k : cases) {
        HexPos p;
        ASSERT_TRUE(HexNeighbour(k.dir, k.c, k.r, p, 10, 10)) << k.dir;
        EXPECT_EQ(p, (HexPos{k.nc, k.nr})) << k.c << " " << k.dir;
        EXPECT_EQ(HexDirectionBetween(k.c, k.r, k.nc, k.nr).Value(), k.dir);
        EXPECT_EQ(HexDirectionBetween(k.nc, k.nr, k.c, k.r).Value(), HexDirection(k.dir).Opposite().Value());
    }
    EXPECT_EQ(HexDirectionBetween(4, 5, 4, 5).Value(), NONE);
    EXPECT_EQ(HexDirectionBetween(4, 5, 6, 5).Value(), NONE);
}

TEST(HexGeometry, NeighboursOffTheMapAreRefused) {
    struct Case {
        int c, r, dir;
        bool inside;
    };
    // The map has 6 columns and 5 rows. Parity decides at the edge: down-right from (2, 4) would
    // need row 5, but from (1, 4) it stays in row 4. Direction 3 is two bits at once and names no
    // side.
    const Case cases[] = {
        {1, 0, UR, false}, {0, 0, UR, true},  {0, 0, U, false},  {0, 4, D, false},  {2, 4, DR, false},
        {1, 4, DR, true},  {5, 2, UR, false}, {5, 2, DR, false}, {0, 2, UL, false}, {0, 2, DL, false},
        {1, 0, UL, false}, {2, 2, 3, false},  {2, 2, NONE, false},
    };
    for (const Case& k : cases) {
        HexPos p;
        EXPECT_EQ(HexNeighbour(k.dir, k.c, k.r, p, 6, 5), k.inside) << k.c << "," << k.r << " " << k.dir;
    }
    HexPos p;
    ASSERT_TRUE(HexNeighbour(UR, 0, 0, p, 6, 5));
    EXPECT_EQ(p, (HexPos{1, 0}));
}

TEST(HexGeometry, DistanceEqualsTheStepsOfABreadthFirstWalk) {
    const int n = 12;
    for (int c1 = 0; c1 < n; ++c1) {
        for (int r1 = 0; r1 < n; ++r1) {
            // Indexed by column * n + row. -1 marks a hex not reached yet, so the first visit, the
            // shortest in a breadth-first walk, is the one that stays.
            std::vector<int> steps(n * n, -1);
            std::queue<HexPos> queue;
            steps[c1 * n + r1] = 0;
            queue.push({c1, r1});
            while (!queue.empty()) {
                HexPos h = queue.front();
                queue.pop();
                // Advance makes the direction invalid after UL instead of wrapping to U as
                // Clockwise does; without that the loop would not end.
                for (HexDirection d = U; d.IsValid(); d.Advance()) {
                    HexPos next;
                    if (HexNeighbour(d, h.column, h.row, next, n, n) && steps[next.column * n + next.row] < 0) {
                        steps[next.column * n + next.row] = steps[h.column * n + h.row] + 1;
                        queue.push(next);
                    }
                }
            }
            for (int c2 = 0; c2 < n; ++c2)
                for (int r2 = 0; r2 < n; ++r2)
                    ASSERT_EQ(HexDistance(c1, r1, c2, r2), steps[c2 * n + r2]) << c1 << "," << r1 << " " << c2 << "," << r2;
        }
    }
    // Up-right from even column 2 is (3, 5), so (3, 4) takes two steps; from odd column 3 the same
    // offset is a single step.
    EXPECT_EQ(HexDistance(2, 5, 3, 4), 2);
    EXPECT_EQ(HexDistance(3, 5, 4, 4), 1);
}

TEST(HexGeometry, DirectionArithmetic) {
    struct Case {
        int dir, opposite, clockwise, counter;
    };
    const Case cases[] = {{U, D, UR, UL},     {UR, DL, DR, U}, {DR, UL, D, UR}, {D, U, DL, DR},
                          {DL, UR, UL, D},    {UL, DR, U, DL}, {NONE, NONE, NONE, NONE}};
    for (const Case& k : cases) {
        HexDirection d(k.dir);
        EXPECT_EQ(d.Opposite().Value(), k.opposite);
        EXPECT_EQ(d.Clockwise().Value(), k.clockwise);
        EXPECT_EQ(d.CounterClockwise().Value(), k.counter);
        EXPECT_EQ(d.Rotate(1).Value(), k.clockwise);
        EXPECT_EQ(d.Rotate(-1).Value(), k.counter);
        EXPECT_EQ(d.Rotate(6).Value(), k.dir);
        EXPECT_EQ(d.Rotate(3).Value(), k.opposite);
    }
    // Seven turns back are a full circle and one step more, so U ends at UL.
    EXPECT_EQ(HexDirection(U).Rotate(-7).Value(), UL);
    EXPECT_EQ(HexDirection(U).Rotate(-2).Value(), DL);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(DirectionIndex(DirectionFromIndex(i)), i);
    EXPECT_EQ(DirectionIndex(NONE), 6);
    EXPECT_EQ(DirectionIndex(3), 6);
    // An index below the range gives the first direction, one above it gives NONE.
    EXPECT_EQ(DirectionFromIndex(-4).Value(), U);
    EXPECT_EQ(DirectionFromIndex(6).Value(), NONE);
    int visited = 0;
    for (HexDirection d = U; d.IsValid(); d.Advance()) ++visited;
    EXPECT_EQ(visited, 6);
}

TEST(HexGeometry, DirectionSetsAreOneFileCharacter) {
    platform::TextReader in(" _!?~\n");
    // A mask is stored as the character 32 + mask: '_' is 95 and gives 63, '?' is 63 and gives 31.
    const uint32_t expected[] = {0, 63, 1, 31, 0, 0};  // '~' and the line end hold no valid mask
    for (uint32_t mask : expected) {
        // Starting from 7 shows that the read replaces the old set even when the character is not
        // valid.
        HexDirectionSet s(7);
        s.ReadChar(in);
        EXPECT_EQ(s.Mask(), mask);
    }
    for (uint32_t mask = 0; mask <= 63; ++mask) {
        platform::TextWriter out;
        HexDirectionSet(mask).WriteChar(out);
        EXPECT_EQ(HexDirectionSet::FromChar(out.str()[0]).Mask(), mask);
    }
    HexDirectionSet s;
    s.Add(U | DR);
    // One shared side is enough: the set holds DR but not D.
    EXPECT_TRUE(s.Contains(DR | D));
    EXPECT_FALSE(s.Contains(HexDirection(NONE)));
    s.Remove(U);
    EXPECT_EQ(s.Mask(), static_cast<uint32_t>(DR));
}

TEST(HexGeometry, LineDirectionsAreTheSectorOfTheTarget) {
    // The sector by the angle between the centres, clockwise from up; a line
    // exactly on a sector edge (an odd multiple of 30 degrees) is a spine.
    const int sectorDirections[6] = {U, UR, DR, D, DL, UL};
    const int spinePairs[6][2] = {{U, UR}, {UR, DR}, {DR, D}, {D, DL}, {DL, UL}, {UL, U}};
    const int n = 14;
    for (int c1 : {6, 7}) {
        for (int r1 : {6, 7}) {
            for (int c2 = 0; c2 < n; ++c2) {
                for (int r2 = 0; r2 < n; ++r2) {
                    if (c1 == c2 && r1 == r2) continue;
                    double dx = HexCentreX(c2) - HexCentreX(c1);
                    double dy = HexCentreY(c2, r2) - HexCentreY(c1, r1);
                    // y grows downward, so -dy puts 0 degrees at up, and passing dx first makes
                    // the angle run clockwise.
                    double degrees = std::atan2(dx, -dy) * 180.0 / M_PI;
                    if (degrees < 0) degrees += 360.0;
                    // A whole number means a sector edge: 90 degrees gives 1, the pair UR and DR.
                    // The comparison below needs a tolerance because the angle is rounded.
                    double edges = (degrees - 30.0) / 60.0;
                    HexDirection a, b;
                    GetLineDirections(c1, r1, c2, r2, a, b);
                    if (std::fabs(edges - std::round(edges)) < 1e-9) {
                        int edge = (static_cast<int>(std::round(edges)) % 6 + 6) % 6;
                        std::set<int> want{spinePairs[edge][0], spinePairs[edge][1]};
                        EXPECT_EQ((std::set<int>{a.Value(), b.Value()}), want) << c1 << r1 << " " << c2 << "," << r2;
                        EXPECT_NE(a.Value(), b.Value());
                    } else {
                        // Adding 30 degrees centres the first sector on up. 350 degrees gives 380
                        // / 60, floored to 6, which the remainder turns back into sector 0.
                        int sector = static_cast<int>(std::floor((degrees + 30.0) / 60.0)) % 6;
                        EXPECT_EQ(a.Value(), sectorDirections[sector]) << c1 << r1 << " " << c2 << "," << r2;
                        EXPECT_EQ(b.Value(), a.Value());
                    }
                }
            }
        }
    }
    // The order of a spine pair.
    HexDirection a, b;
    GetLineDirections(4, 5, 2, 5, a, b);
    EXPECT_EQ(a.Value(), DL);
    EXPECT_EQ(b.Value(), UL);
    // (5, 4) lies one column over and one and a half rows up, which is exactly 30 degrees from up.
    GetLineDirections(4, 5, 5, 4, a, b);
    EXPECT_EQ(a.Value(), U);
    EXPECT_EQ(b.Value(), UR);
    GetLineDirections(4, 5, 4, 5, a, b);
    EXPECT_EQ(a.Value(), NONE);
}

TEST(HexGeometry, SideCrossings) {
    double y = HexCentreY(3, 2);
    struct Case {
        int dir;
        double slope, intercept;
        bool crosses;
    };
    // Except in the last case the intercept is y minus slope times the centre's x, which puts the
    // line through the centre of hex (3, 2).
    const Case cases[] = {
        // A horizontal line through the centre meets the side corners, never the flat sides.
        {U, 0.0, y, false}, {D, 0.0, y, false}, {UR, 0.0, y, true}, {DR, 0.0, y, true},
        {DL, 0.0, y, true}, {UL, 0.0, y, true},
        // A steep line through the centre leaves by the top and the bottom.
        {U, 1e6, y - 1e6 * HexCentreX(3), true}, {D, 1e6, y - 1e6 * HexCentreX(3), true},
        {UR, 1e6, y - 1e6 * HexCentreX(3), false}, {NONE, 0.0, y, false},
        // Far above the hex.
        {UR, 0.0, y - 5.0, false},
    };
    for (const Case& k : cases) EXPECT_EQ(LineCrossesHexSide(k.dir, 3, 2, k.slope, k.intercept), k.crosses) << k.dir;
    double slope, intercept;
    LineThroughHexCentres(2, 5, 5, 3, slope, intercept);
    EXPECT_NEAR(slope * HexCentreX(2) + intercept, HexCentreY(2, 5), 1e-12);
    EXPECT_NEAR(slope * HexCentreX(5) + intercept, HexCentreY(5, 3), 1e-12);
    EXPECT_TRUE(IsBetweenInclusive(2.0, 1.0000000001, 1.0));  // equal in single precision
    EXPECT_FALSE(IsBetweenInclusive(2.0, 0.999, 1.0));
}
