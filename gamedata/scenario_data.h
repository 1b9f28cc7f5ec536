#pragma once
// Layer 3 of the game-state object: the scenario proper. Header values,
// organization tree, platoon catalogue, per-hex stacks and marks, and the
// unit lists; the scenario file is read into and written from this layer.
// Implemented in scenario_data.cpp (construction, loading the map and
// organization files, the hex arrays, counts), scenario_file.cpp (reading and
// writing the scenario file), hex_state.cpp (per-hex marks), unit_stacks.cpp
// (stacks and loading) and line_of_sight.cpp (IsHexLit).
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/game_state.h"
#include "gamedata/hex_grid.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "gamedata/records.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

// Option word 2 bits.
constexpr uint32_t kOptionHiddenByDay = 0x02;
constexpr uint32_t kOptionUnitListMarker = 0x40;
constexpr uint32_t kOptionPhasedTurns = 0x80;
constexpr uint32_t kOptionLeaderCommandBonus = 0x100;

// Hex flag bits (HexMarks::flags).
constexpr uint32_t kHexMines1 = 0x1;
constexpr uint32_t kHexMines2 = 0x2;
constexpr uint32_t kHexMines3 = 0x4;
constexpr uint32_t kHexBlocked = 0x8;
constexpr uint32_t kHexImproved = 0x10;
constexpr uint32_t kHexBunker = 0x20;
constexpr uint32_t kHexTrench = 0x80;
constexpr uint32_t kHexRubble = 0x100;
constexpr uint32_t kHexDamagedBridge = 0x200;
constexpr uint32_t kHexPillbox = 0x400;
constexpr uint32_t kHexBeachMines = 0x800;
constexpr uint32_t kHexSmokeSecondFrame = 0x1000;  // the smoke shows its second picture
constexpr uint32_t kHexCaves = 0x2000;
constexpr uint32_t kHexCavesOpen = 0x4000;  // the caves do not hide the contents
constexpr uint32_t kHexPositionMask = 0x4B0;  // improved, bunker, trench, pillbox exclude each other
// Wreck word: strength points in bits 0 to 27, a flag in bit 28.
constexpr int32_t kWreckFlag = 0x10000000;
constexpr int32_t kWreckPointsMask = 0x0FFFFFFF;

constexpr int32_t kCurrentScenarioVersion = 10;

// The header values of a scenario file.
struct ScenarioHeader {
    int32_t version = kCurrentScenarioVersion;
    CHeapString title;
    int32_t mission = 0;
    int32_t air[2] = {0, 0};  // recounted by SetAirplanes
    int32_t smoke[2] = {0, 0};
    int32_t ammo[2] = {80, 80};
    ScenarioConditions conditions;
    int32_t visibility = 20;  // hexes
    int32_t firstSide = 0;
    int32_t victoryLevels[4] = {0, 0, 0, 0};  // Major Defeat, Minor Defeat, Minor Victory, Major Victory
    int32_t ai[2] = {50, 50};                // percent
    uint32_t optionWord1 = 0;                // stored and written back only
    uint32_t optionWord2 = 0;                // kOption... bits
    int32_t eighteen[2][3][3] = {{{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}};
    bool night = false;
    int32_t starshells[2] = {0, 0};
    int32_t trailingValue = 1;  // stored and written back only
};

// Every mark of one hex besides its stack.
struct HexMarks {
    int32_t wrecks = 0;  // wreck word
    int32_t targetMark = 0;
    int32_t targetSide = -1;
    uint32_t flags = 0;  // kHex... bits
    int32_t overlay = 0;
    SpottingState spotting[2];
    int32_t objectiveValue = 0;  // 0: no objective
    int32_t objectiveNation = -1;
    int8_t hexByte = 0;  // stored and written back only
    int32_t smoke = -1;
    int32_t lightSource = -1;
    int32_t lit = -1;
    PontoonBridge pontoon{HexDirection::kNone, 9};
    HexDirectionSet damagedSides;
    GroundWreck groundWreck;
};

using UnitNode = CListNode<UnitRecord>;

// A load selection sorted by SortLoadSelection: units of the hex's stack.
struct LoadSelection {
    std::vector<UnitNode*> unload;
    std::vector<UnitNode*> passengers;
    std::vector<UnitNode*> carriers;
    std::vector<UnitNode*> others;
    int32_t unloadStrength = 0;
    int32_t passengerStrength = 0;
};

class CScenarioData : public CWeaponLayer {
public:
    // Loads the platoon catalogue of the current folder ("platoon%02d.obx",
    // else "platoon.obx"); its error text stays in GetCatalogueError.
    CScenarioData();

    // Re-reads the parameter, map and organization files and re-allocates the
    // per-hex arrays. "Error opening map file: main.map" and the like name
    // the default files whatever the names are.
    std::string Load() override;
    bool HasDataChanged();
    virtual bool HexHasUnits(int c, int r) const;
    // The editor hides no side.
    virtual bool IsSideHidden(int side) const;

    // Back to an empty scenario; keeps the file names, the catalogue, the
    // organization tree (marks cleared) and the Smoke values.
    void Reset();

    // Scenario file (".scn", ".scl"): versions 1 to 10 are read, 10 is
    // written. Reading resets first and loads the named map and organization
    // files. It fails on a bad header, a failed Load, a record that cannot be
    // read or lies off the map, and a body line that is not a number; the
    // end of the file may stand for the closing "-1". A failed read keeps
    // what was read before the failure.
    bool ReadScenarioFile(platform::TextReader& in, bool stampCurrentVersion);
    // The body, losses and trailing value; the editor's trailer follows.
    bool WriteScenarioFile(platform::TextWriter& out) const;

    ScenarioHeader& Header() { return header_; }
    const ScenarioHeader& Header() const { return header_; }
    // The folder of the scenario document ("" for the game folder). The map
    // and organization files it names are looked for there first, then in
    // the game folder; the names themselves stay as the scenario holds them.
    void SetDocumentFolder(std::string_view folder) { documentFolder_ = std::string(folder); }
    const std::string& GetDocumentFolder() const { return documentFolder_; }
    // The file that a data-file name of the scenario is read from.
    std::string FindDataFile(const CHeapString& name) const;
    const CHeapString& GetMapFileName() const { return mapFileName_; }
    const CHeapString& GetOrgFileName() const { return orgFileName_; }
    void SetMapFileName(const char* name) { mapFileName_ = name; }
    void SetOrgFileName(const char* name) { orgFileName_ = name; }
    const CPlatoonTypeTable& GetCatalogue() const { return catalogue_; }
    const std::string& GetCatalogueError() const { return catalogueError_; }
    COrgTree& GetOrgTree() { return orgTree_; }
    const COrgTree& GetOrgTree() const { return orgTree_; }
    // What the last Load changed in records that pointed into the old tree.
    const std::vector<std::string>& GetLoadNotes() const { return loadNotes_; }

    // Per hex; null off the map.
    CUnitList* GetStack(int c, int r) { return stacks_.Find(c, r); }
    const CUnitList* GetStack(int c, int r) const { return stacks_.Find(c, r); }
    HexMarks* GetHexMarks(int c, int r) { return marks_.Find(c, r); }
    const HexMarks* GetHexMarks(int c, int r) const { return marks_.Find(c, r); }

    CLinkedList<OffBoardArtilleryEntry>& GetOffBoardArtillery() { return offBoard_; }
    const CLinkedList<OffBoardArtilleryEntry>& GetOffBoardArtillery() const { return offBoard_; }
    CLinkedList<ReinforcementGroup>& GetReinforcements() { return reinforcements_; }
    const CLinkedList<ReinforcementGroup>& GetReinforcements() const { return reinforcements_; }
    // Ordered by time.
    CLinkedList<ReleaseRecord>& GetReleases() { return releases_; }
    const CLinkedList<ReleaseRecord>& GetReleases() const { return releases_; }
    CUnitList& GetUnitListA() { return unitListA_; }
    CUnitList& GetUnitListB() { return unitListB_; }
    CLinkedList<TargetingRecord>& GetTargetingRecords() { return targeting_; }
    const CLinkedList<const CPlatoonType*>& GetAirplanes() const { return airplanes_; }
    // Units lost, one entry per catalogue entry in catalogue order.
    std::vector<int32_t>& GetLosses() { return losses_; }
    const std::vector<int32_t>& GetLosses() const { return losses_; }

    // Replaces the airplanes and recounts Air per side.
    void SetAirplanes(const CLinkedList<const CPlatoonType*>& types);
    void SetNight(bool night) { header_.night = night; }
    void SetVisibility(int32_t hexes) { header_.visibility = hexes; }
    std::string GetTurnCaption() const;
    bool IsSideHiddenFromView(int side) const;
    // Units of the stacks and the off-board list per catalogue entry.
    void CountUnitsByType(std::vector<int32_t>& counts, std::vector<int32_t>& disrupted) const;
    // Marks the organization nodes of the units on the map and their ancestors.
    void MarkOrgNodesOnMap();

    // ---- Unit stacks. Positions: p >= 1 is the p-th unit from the top, 0 the
    // last unit; all resolve before the stack changes. Every operation keeps
    // carriers and passengers paired: a carrying unit is followed by its
    // carried unit, and a flag whose partner is gone is cleared.
    void AddUnitToHex(const UnitRecord& unit, int c, int r);
    void AssignPlace(UnitRecord& unit, HexDirection base, int c, int r) const;
    void SpreadPlaces(std::span<UnitRecord* const> units, HexDirection base, int c, int r) const;
    bool IsRoadAlong(int c, int r, HexDirection direction) const;
    HexDirectionSet GetUsedPlaces(int c, int r) const;
    void TransferSelection(int fromC, int fromR, int toC, int toR, std::span<int> positions);
    void CaptureObjective(int c, int r);
    void PutSelectionOnTop(int c, int r, std::span<const int> positions);
    void PutSelectionAtBottom(int c, int r, std::span<const int> positions);
    void CycleStack(int c, int r);
    void TurnSelectionClockwise(int c, int r, std::span<const int> positions);
    void TurnSelectionCounterclockwise(int c, int r, std::span<const int> positions);
    void AlignFacings(int c, int r, std::span<const int> positions);
    void AlignFacingsReversed(int c, int r, std::span<const int> positions);
    void ToggleDiggingIn(int c, int r, std::span<const int> positions);
    void RemoveSelection(int c, int r, std::span<const int> positions);
    LoadSelection SortLoadSelection(int c, int r, std::span<const int> positions);
    void PairPassengersWithCarriers(LoadSelection& selection) const;
    void ApplyLoadUnload(int c, int r, LoadSelection& selection);
    bool MarkLastUnitAsCarrier(int c, int r);
    // 1 for the top unit, 0 when the unit is not in the stack.
    int PositionOf(int c, int r, const UnitRecord* unit) const;
    // The units at the positions (duplicates and positions past the end left out).
    std::vector<UnitNode*> ResolvePositions(int c, int r, std::span<const int> positions) const;

    int GetTopUnitSide(int c, int r) const;    // -1 for an empty stack
    int GetTopUnitNation(int c, int r) const;  // -1 for an empty stack
    // Counters: units neither carried nor leaders.
    int CountCounters(int c, int r) const;
    int CountSelectedCounters(int c, int r, std::span<const int> positions) const;
    int32_t GetSelectionStrength(int c, int r, std::span<const int> positions) const;
    // Wreck points plus the strength of the counters.
    int32_t GetHexStrength(int c, int r) const;
    bool IsStackSpottedByEnemy(int c, int r) const;

    // ---- Per-hex marks.
    bool HasSmoke(int c, int r) const;
    bool HasIlluminationSource(int c, int r) const;
    // The lit mark. The line-of-sight layer's IsHexLit (lit for sight at
    // night) hides it in CScenario: ask for the mark as CScenarioData::IsHexLit.
    bool IsHexLit(int c, int r) const;
    int32_t GetSpotting(int c, int r, int side) const;
    int32_t GetEnemySpotting(int c, int r) const;
    bool IsHexContentVisible(int c, int r) const;
    bool IsUnitConcealed(const UnitRecord& unit, int c, int r) const;
    int GetEffectiveTerrain(int c, int r) const;
    void AddWrecks(int c, int r, int32_t points, bool flag);
    bool WrecksForbidden(int c, int r) const;
    int32_t GetWrecks(int c, int r) const;
    int32_t GetWreckFlag(int c, int r) const;
    bool HasPontoonBridge(int c, int r) const;
    bool IsPontoonBridgeAlong(int c, int r, HexDirection direction) const;
    int32_t GetPontoonStrength(int c, int r) const;
    // Stores the set and mirrors it into the neighbours' facing sides.
    void SetDamagedHexSides(int c, int r, HexDirectionSet sides);

protected:
    void AllocateHexArrays();
    void FreeHexArrays();
    void LinkUnitTypes();
    std::string ReadMapFile();
    std::string ReadOrgFile();
    // Points the records at the new tree's nodes of the same numbers; units
    // whose node is gone lose it, releases whose node is gone are dropped.
    void RebindOrgNodes(const std::unordered_map<const COrgNode*, int32_t>& oldNumbers);

private:
    bool ReadHeader(platform::TextReader& in);
    bool ReadRecords(platform::TextReader& in);
    bool ReadRecord(platform::TextReader& in, int tag);
    void ReadUnitTypeCounts(platform::TextReader& in);
    void WriteHeader(platform::TextWriter& out) const;
    bool ReadUnit(platform::TextReader& in, UnitRecord& unit) const;
    void AlignSelection(int c, int r, std::span<const int> positions, bool reversed);

    ScenarioHeader header_;
    COrgTree orgTree_;
    CPlatoonTypeTable catalogue_;
    std::string catalogueError_;
    CHeapString mapFileName_;
    CHeapString orgFileName_;
    HexGrid<CUnitList> stacks_;
    HexGrid<HexMarks> marks_;
    CLinkedList<TargetingRecord> targeting_;
    std::vector<int32_t> losses_;
    CLinkedList<OffBoardArtilleryEntry> offBoard_;
    CLinkedList<ReinforcementGroup> reinforcements_;
    CLinkedList<ReleaseRecord> releases_;
    CUnitList unitListA_;
    CUnitList unitListB_;
    std::string documentFolder_;
    int64_t mapFileTime_ = 0;
    int64_t orgFileTime_ = 0;
    CLinkedList<const CPlatoonType*> airplanes_;
    std::vector<std::string> loadNotes_;
};

// Keeps the carrier/passenger pairs of a stack consistent: clears a carrying
// flag not followed by a carried unit and a carried flag not preceded by a
// carrier.
void NormalizeCarryFlags(CUnitList& stack);
