/*
 * Pairs two 32-bit numbers that compare member by member and are read back in the order written,
 * first then second, separated by a blank.
 */
#pragma once
#include <cstdint>

#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

struct IntPair {
    int32_t first = 0;
    int32_t second = 0;

    bool operator==(const IntPair&) const = default;
};

inline platform::TextWriter& operator<<(platform::TextWriter& out, const IntPair& p) {
    return out << p.first << ' ' << p.second;
}

inline platform::TextReader& operator>>(platform::TextReader& in, IntPair& p) {
    return in >> p.first >> p.second;
}
