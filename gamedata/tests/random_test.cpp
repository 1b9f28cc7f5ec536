/*
 * Pins down the random generator: its seed sequence, the range of its values and its seeding from
 * the clock.
 */
#include "gamedata/random.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(Random, FollowsTheCongruentialFormula) {
    CRandom r(0);
    EXPECT_DOUBLE_EQ(r.Next(), 12345 / 2147483648.0);
    EXPECT_EQ(r.GetSeed(), 12345u);
    // Seeds worked out by hand from seed * 1103515245 + 12345 mod 2^32.
    r.SetSeed(42);
    for (uint32_t seed : {3397979675u, 3263785912u, 3148160401u}) {
        double v = r.Next();
        EXPECT_EQ(r.GetSeed(), seed);
        // The top bit of the seed is dropped: 3397979675 becomes 1250496027 before the division.
        EXPECT_DOUBLE_EQ(v, (seed & 0x7fffffffu) / 2147483648.0);
    }
}

TEST(Random, StaysBelowOne) {
    // Both seeds lead to low 31 bits all set, the largest value.
    for (uint32_t seed : {230538014u, 2378021662u}) {
        CRandom r(seed);
        double v = r.Next();
        EXPECT_LT(v, 1.0);
        EXPECT_DOUBLE_EQ(v, 2147483647 / 2147483648.0);
    }
}

TEST(Random, IsSeededFromTheClock) {
    uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    CRandom a, b;
    uint32_t after = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_GE(a.GetSeed(), before);
    EXPECT_LE(a.GetSeed(), after);
    // The clock may tick between the two constructions, so equal values are demanded for equal
    // seeds alone.
    if (a.GetSeed() == b.GetSeed()) {
        EXPECT_EQ(a.Next(), b.Next());
    }
}
