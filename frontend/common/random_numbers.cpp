/*
 * Draws pseudo-random numbers from one global state that each draw advances, so a result depends
 * on the seed and on how many draws came before it. Random, RollDice and PercentChance all scale
 * the 15-bit source value through ScaleRandomValue.
 */
#include "frontend/common/random_numbers.h"

#include <cmath>
#include <ctime>

namespace frontend {

namespace {
uint32_t g_randomState = 1;
SeedClock g_seedClock = nullptr;
}

void SeedRandom() { SeedRandomWith(g_seedClock ? g_seedClock() : static_cast<uint32_t>(std::time(nullptr))); }

void SetSeedClock(SeedClock clock) { g_seedClock = clock; }

void SeedRandomWith(uint32_t seed) { g_randomState = seed; }

int NextRandomValue() {
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

int16_t ScaleRandomValue(int r, int n) {
    // 32767 x 32769 = 2^30 - 1, so the product stays below n for every r. The
    // factor is a single-precision constant; the product is taken wider.
    static const float kFactor = 32769.0f / 1073741824.0f;
    long double scaled = static_cast<long double>(r) * static_cast<int16_t>(n) * kFactor;
    // For n = 100 the largest r, 32767, scales to just under 100, truncates to 99 and gives 100; r
    // = 0 gives 1.
    return static_cast<int16_t>(1 + static_cast<long long>(std::trunc(scaled)));
}

int16_t Random(int n) { return ScaleRandomValue(NextRandomValue(), n); }

int RollDice(int count, int sides, int add) {
    int sum = add;
    for (int16_t i = 0; i < static_cast<int16_t>(count); ++i) sum += Random(sides);
    return sum;
}

bool PercentChance(int p) { return Random(100) <= static_cast<int8_t>(p); }

}  // namespace frontend
