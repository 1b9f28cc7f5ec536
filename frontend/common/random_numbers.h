#pragma once
// The front end's only source of chance: a linear congruential generator of
// 15-bit values, and the helpers every random choice goes through.
#include <cstdint>

namespace frontend {

// Seeds with the current time in seconds (entering the main menu, and each
// generation entry point).
void SeedRandom();
void SeedRandomWith(uint32_t seed);
// What SeedRandom takes as the time; tests install a fixed clock so that the
// generators, which reseed at every entry point, stay reproducible. None
// restores the real clock.
using SeedClock = uint32_t (*)();
void SetSeedClock(SeedClock clock);
// The next value of the source, 0 to 32767.
int NextRandomValue();

// A whole number from 1 to n (n taken as signed 16-bit; 1 for n = 0).
int16_t Random(int n);
// Random(n) for a given source value r (0 to 32767).
int16_t ScaleRandomValue(int r, int n);
// add plus the sum of count draws of Random(sides); count as signed 16-bit.
int RollDice(int count, int sides, int add);
// True when Random(100) <= p, p taken as signed 8-bit.
bool PercentChance(int p);

}  // namespace frontend
