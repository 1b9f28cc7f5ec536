#pragma once
// The game's numeric parameter files: "main.pdx" (CParameterSet), "movement.pdx"
// (MovementRecord tables) and "weapon.pdx" (WeaponRecord range tables). All
// three are scrambled line by line with key slot 1.
#include <cstdint>
#include <vector>

#include "gamedata/hex_map.h"
#include "platform/core/text_reader.h"

class CPlatoonType;

// The items of "main.pdx" in file order. Items that only a main file gives
// (version, 12 to 90) start at 0.
struct CParameterSet {
    static constexpr int kPercentageYears = 7;  // 1939 to 1945, keys 39 to 45
    // A longer entry list in a file fails the reading.
    static constexpr int32_t kMaxEntries = 10000;

    CParameterSet();

    // Parses the descrambled text of a main file; a failed stream means the
    // file was cut short or held a non-number where a number was due.
    void Read(platform::TextReader& in);
    // 100 when the year key lies outside 39 to 45 or the nation outside 0 to 22.
    int32_t GetPercentage(int nation, int yearKey) const;

    int32_t version = 0;
    CHeapString title;
    int32_t minutesPerTurn = 10;     // item 2
    int32_t hexMetres = 250;         // item 3
    int32_t maxCountersPerHex = 0;   // item 4
    int32_t maxStrengthPerHex = 0;   // item 5
    int32_t item6 = 0;
    int32_t wreckThreshold = 0;      // item 7
    // Items 8 to 11: the entry list, kept as three arrays.
    std::vector<int32_t> entryFirst;
    std::vector<int32_t> entrySecond;
    std::vector<int32_t> entryFive;  // five values per entry
    int32_t terrainValues[kTerrainCount] = {};     // items 12 to 39
    int32_t sideValues[kHexSideLayerCount] = {};   // items 40 to 59
    int32_t item60 = 0;
    int32_t item61 = 0;
    int32_t obstacleHeight[kTerrainCount] = {};    // items 62 to 89, metres
    int32_t smokeHeight = 0;                       // item 90, metres
    int32_t items91to94[4] = {0, 0, 0, 0};
    int32_t item95 = 6;
    int32_t items96to99[4] = {10, 100, 30, 30};
    int32_t items100to101[2] = {100, 4};
    int32_t item102 = 10;
    int32_t terrainValues2[kTerrainCount] = {};    // items 103 to 130
    int32_t items131to134[4] = {1, 2, 4, 5};
    int32_t percentages[23][kPercentageYears];     // items 135 on, default 100
};

// Movement costs of one movement class: 28 per terrain code, two further
// values, 20 per hex-side layer, one further value.
struct MovementRecord {
    static constexpr int kValueCount = 51;

    int32_t values[kValueCount] = {};

    int32_t TerrainCost(int terrain) const { return values[terrain]; }
    int32_t SideCost(int layer) const { return values[kTerrainCount + 2 + layer]; }

    // Takes the values of the next line that is not blank once descrambled.
    // Values that cannot be read keep what they held.
    void Read(platform::TextReader& in);
};

constexpr int kMovementTables = 4;
constexpr int kMovementClasses = 12;

// The movement class of a type in a table; -1 when its class flags name none.
int GetMovementClass(const CPlatoonType& type, int table);

// Two range tables, for ranges 1 to 100 hexes.
struct WeaponRecord {
    static constexpr int kRanges = 100;

    uint32_t reference = 0;
    int32_t tableA[kRanges] = {};
    int32_t tableB[kRanges] = {};

    // Two scrambled lines; the stream fails when either cannot be read.
    void Read(platform::TextReader& in);
    // The last range 1 to 100 whose value is above 0; 0 when none.
    int GetLastIndexA() const;
    int GetLastIndexB() const;
    // The value of the first non-zero entry; 0 when all are 0.
    int32_t GetFirstValueA() const;
    int32_t GetFirstValueB() const;
};

// Tenths of a hex that the action points pay for. A type that cannot move
// (speed 0) and turns of no length get 0.
int32_t ComputeMoveAllowance(const CPlatoonType& type, int32_t actionPoints, int32_t minutesPerTurn,
                             int32_t hexMetres);
