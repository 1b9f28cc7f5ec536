#pragma once
// Ground, water, trees and fields of a scenario; they change how terrain counts.
#include <cstdint>

#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

constexpr int32_t kGroundSoft = 1;
constexpr int32_t kGroundMud = 2;
constexpr int32_t kGroundSnow = 3;
constexpr int32_t kWaterFrozen = 1;
constexpr int32_t kTreesBrown = 1;
constexpr int32_t kTreesBarren = 2;
constexpr int32_t kTreesSnow = 3;
constexpr int32_t kFieldsPlowed = 1;
constexpr int32_t kFieldsNone = 2;

struct ScenarioConditions {
    int32_t ground = 0;
    int32_t water = 0;
    int32_t trees = 0;
    int32_t fields = 0;

    ScenarioConditions() = default;
    ScenarioConditions(int32_t ground, int32_t water, int32_t trees, int32_t fields)
        : ground(ground), water(water), trees(trees), fields(fields) {}
    bool operator==(const ScenarioConditions&) const = default;

    // Trees, ground, water, fields; stored, clamped, only when all four were read.
    bool Read(platform::TextReader& in);
    // Trees, ground, water, fields; no line end.
    void Write(platform::TextWriter& out) const;
};
