#pragma once
// The hex map of a scenario and its ".map" file (versions 1 to 5), and the
// turn record built on it.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/heap_string.h"
#include "gamedata/hex_geometry.h"
#include "gamedata/linked_list.h"
#include "gamedata/scenario_conditions.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

constexpr int kTerrainCount = 28;
constexpr int kHexSideLayerCount = 20;
constexpr int kMaxElevationLevel = 12;
// Larger sizes in a file fail the reading instead of allocating without end.
constexpr int kMaxMapColumns = 500;
constexpr int kMaxMapRows = 500;

enum TerrainCode : int32_t {
    kTerrainOpen = 0, kTerrainWater = 1, kTerrainForest = 2, kTerrainMarsh = 3, kTerrainBuilding = 4,
    kTerrainVillage = 5, kTerrainCity = 6, kTerrainBeach = 7, kTerrainOrchard = 8, kTerrainRough = 9,
    kTerrainShallowWater = 10, kTerrainImpassible = 11, kTerrainIndustrial = 12, kTerrainField = 13,
    kTerrainSuburb = 14, kTerrainSwamp = 15, kTerrainVineyard = 16, kTerrainCactus = 17, kTerrainHammada = 18,
    kTerrainScrub = 19, kTerrainSoftSand = 20, kTerrainWadi = 21, kTerrainRicePaddy = 22,
    kTerrainFloodedPaddy = 23, kTerrainPalmTrees = 24, kTerrainLtJungle = 25, kTerrainJungle = 26,
    kTerrainKunai = 27,
};

enum HexSideLayer : int {
    kSideRoad = 0, kSideRail = 1, kSideStream = 2, kSideRiver = 3, kSideHvBridge = 4, kSideMedBridge = 5,
    kSideLtBridge = 6, kSideHedge = 7, kSideDune = 8, kSideCliff = 9, kSideEmbankment = 10, kSideUnpaved = 11,
    kSideGully = 12, kSideFord = 13, kSidePath = 14, kSideHighWall = 15, kSideStoneWall = 16, kSideBocage = 17,
    kSideEscarpment = 18, kSideReef = 19,
};

constexpr int kTheatreNone = -1;
constexpr int kTheatreNorthWestEurope = 0;
constexpr int kTheatreMediterranean = 1;
constexpr int kTheatreDesert = 2;
constexpr int kTheatreTropics = 3;
constexpr int kTheatreTemperate = 4;

// Terrain letter of the map file: a blank is Open, unknown letters Impassible.
int TerrainFromLetter(char letter);
char GetTerrainLetter(int code);  // the letter of a code 0 to 27
// Terrain codes 0 to 27, then the hex-side layers as 28 + layer; "" beyond.
const char* GetTerrainName(int code);
// '0' to '9' are 0 to 9, any other character its code - 87 ('a' is 10).
int ElevationFromChar(char c);
std::string FormatElevation(int level, int metresPerLevel, int baseElevation);
// "NWE-", "MED-", "DES-", "TRO-", "TEM-" for 0 to 4; "" otherwise.
const char* GetTheatrePrefix(int theatre);
// " at C, R", the end of rule messages.
std::string FormatHexLocation(int column, int row);

bool IsGroundConditionAllowed(int theatre, int ground);
bool IsWaterConditionAllowed(int theatre, int water);
bool IsTreeConditionAllowed(int theatre, int trees);
bool IsFieldConditionAllowed(int theatre, int fields);

struct HexCell {
    int32_t terrain = 0;
    int32_t elevation = 0;
    HexDirectionSet sides[kHexSideLayerCount];
};

struct MapLabel {
    double x = -1.0;
    double y = -1.0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    CHeapString text;
};

class CHexMap {
public:
    // Columns below 2 give 1, odd counts round up to even; rows below 1 give 1.
    explicit CHexMap(int columns = 1, int rows = 1);

    // Reads a whole map file. On failure the map keeps what was read, at a
    // consistent size of at least 1 x 1.
    bool Read(platform::TextReader& in);

    int GetVersion() const { return version_; }
    bool IsScrambledWithKey2() const { return key2_; }
    bool IsScrambledWithKey3() const { return key3_; }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetBaseElevation() const { return baseElevation_; }
    int GetMetresPerLevel() const { return metresPerLevel_; }
    int GetHeaderPairFirst() const { return headerPair_[0]; }
    int GetHeaderPairSecond() const { return headerPair_[1]; }
    int GetHeaderValue() const { return headerValue_; }
    int GetTheatre() const { return theatre_; }
    const CLinkedList<MapLabel>& GetLabels() const { return labels_; }

    bool IsInside(int c, int r) const { return c >= 0 && c < columns_ && r >= 0 && r < rows_; }
    // Null off the map.
    HexCell* GetCell(int c, int r) { return IsInside(c, r) ? &cells_[Index(c, r)] : nullptr; }
    const HexCell* GetCell(int c, int r) const { return IsInside(c, r) ? &cells_[Index(c, r)] : nullptr; }
    // Off the map: terrain Open, level 0, no sides, variant 0.
    int GetStoredTerrain(int c, int r) const { return IsInside(c, r) ? cells_[Index(c, r)].terrain : 0; }
    int GetElevation(int c, int r) const { return IsInside(c, r) ? cells_[Index(c, r)].elevation : 0; }
    HexDirectionSet GetHexSides(int c, int r, int layer) const { return CellSides(GetCell(c, r), layer); }
    // A cell's sides of a layer; none off the map or for a layer out of range.
    static HexDirectionSet CellSides(const HexCell* cell, int layer) {
        if (!cell || layer < 0 || layer >= kHexSideLayerCount) return {};
        return cell->sides[layer];
    }
    // 0: the display chooses; n > 0: picture variant n - 1.
    int GetArtVariant(int c, int r) const { return IsInside(c, r) ? variants_[Index(c, r)] : 0; }
    bool GetNeighbour(HexDirection direction, int c, int r, HexPos& out) const {
        return HexNeighbour(direction, c, r, out, columns_, rows_);
    }

    // The terrain as the scenario's conditions change it.
    int GetTerrain(int c, int r, const ScenarioConditions& conditions) const {
        const int terrain = GetStoredTerrain(c, r);
        if (terrain == kTerrainMarsh && (conditions.water == kWaterFrozen || conditions.ground == kGroundSnow))
            return kTerrainOpen;
        if (terrain == kTerrainField && conditions.fields == kFieldsNone) return kTerrainOpen;
        if (terrain == kTerrainSwamp && conditions.water == kWaterFrozen) return kTerrainForest;
        return terrain;
    }
    const char* GetTerrainName(int c, int r) const { return ::GetTerrainName(GetStoredTerrain(c, r)); }
    std::string GetElevationText(int c, int r) const {
        return FormatElevation(GetElevation(c, r), metresPerLevel_, baseElevation_);
    }
    // Water or Shallow Water crossed by road, unpaved road or rail.
    bool HasBridge(int c, int r) const;
    bool HasCrossingAlong(int c, int r, HexDirection direction) const;
    bool IsRubbleTerrain(int c, int r) const;

private:
    std::size_t Index(int c, int r) const { return static_cast<std::size_t>(c) * rows_ + r; }
    void Allocate(int columns, int rows);
    bool ReadLine(platform::TextReader& in, std::string& line) const;
    bool IsLayerPresent(int layer) const;
    bool ReadHexSideLayer(platform::TextReader& in, int layer);
    bool ReadVariantGrid(platform::TextReader& in);
    void ReadMapLabels(platform::TextReader& in);

    int32_t version_ = 5;
    bool key2_ = false;
    bool key3_ = false;
    int32_t columns_ = 1;
    int32_t rows_ = 1;
    std::vector<HexCell> cells_;  // [column][row]
    int32_t baseElevation_ = 0;
    int32_t metresPerLevel_ = 25;
    CLinkedList<MapLabel> labels_;
    int32_t headerPair_[2] = {-1, -1};
    int32_t headerValue_ = 0;
    std::vector<int32_t> variants_;  // [column][row]
    int32_t theatre_ = kTheatreNone;
};

constexpr int32_t kPhaseDefensiveFire = 1;
constexpr int32_t kPhaseFinal = 2;

// 1 "Defensive Fire Phase", 2 "Final Phase", otherwise "Initial Phase".
const char* GetPhaseName(int phase);

// The map with the turn, the side to move, the phase and the scenario length.
class CTurnRecord : public CHexMap {
public:
    CTurnRecord() : CHexMap(1, 1) {}

    void Reset();
    // Turn, side, phase, length. Fails, storing nothing, for a side other
    // than 0 or 1 or a failed stream; a negative turn is stored as 0.
    bool ReadHeader(platform::TextReader& in);
    bool WriteHeader(platform::TextWriter& out) const;
    // Side name, then the phase name or "Turn".
    std::string GetCaption(bool withPhase) const;

    int32_t turn = 0;
    int32_t side = 0;
    int32_t phase = 0;
    int32_t length = 60;  // game minutes
};
