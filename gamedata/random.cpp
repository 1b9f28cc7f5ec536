/*
 * Draws fractions by stepping a 32-bit seed that wraps modulo 2^32.
 */
#include "gamedata/random.h"

#include <ctime>

CRandom::CRandom() : seed_(static_cast<uint32_t>(std::time(nullptr))) {}

double CRandom::Next() {
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<double>(seed_ & 0x7fffffffu) * 4.656612873077393e-10;
}
