#pragma once
// The editors' random source: a linear congruential generator giving [0, 1).
#include <cstdint>

class CRandom {
public:
    CRandom();  // seeded from the calendar time in seconds
    explicit CRandom(uint32_t seed) : seed_(seed) {}
    virtual ~CRandom() = default;

    // Advances the seed; the largest value is (2^31 - 1) / 2^31.
    virtual double Next();

    uint32_t GetSeed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }

private:
    uint32_t seed_;
};
