#pragma once
// The value records of a scenario and their text forms in the scenario file:
// decimal integers separated by single blanks.
#include <cstdint>
#include <string>

#include "gamedata/hex_geometry.h"
#include "gamedata/linked_list.h"
#include "gamedata/scenario_conditions.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

class CPlatoonType;
class CPlatoonTypeTable;
class COrgNode;
class COrgTree;

// Unit flag bits.
constexpr uint32_t kUnitFired = 0x1;
constexpr uint32_t kUnitAssaulting = 0x4;
constexpr uint32_t kUnitDisrupted = 0x8;
constexpr uint32_t kUnitCarried = 0x10;  // passenger of the unit just before it
constexpr uint32_t kUnitUnloaded = 0x20;
constexpr uint32_t kUnitCarrying = 0x40;  // carrier of the unit just after it
constexpr uint32_t kUnitConcealed = 0x80;
constexpr uint32_t kUnitUnavailable = 0x100;
constexpr uint32_t kUnitDiggingIn = 0x200;
constexpr uint32_t kUnitMoved = 0x400;
constexpr uint32_t kUnitFatigued = 0x800;
constexpr uint32_t kUnitFixed = 0x4000;
constexpr uint32_t kUnitIndirectFireBlocked = 0x8000;
// Never stored: assaulting, and carrying, which reading rebuilds from the carried flags.
constexpr uint32_t kUnitUnstoredFlags = kUnitAssaulting | kUnitCarrying;

// One platoon or leader on the map, off it, or waiting in a reinforcement group.
struct UnitRecord {
    const CPlatoonType* type = nullptr;
    COrgNode* orgNode = nullptr;
    HexDirection facing = HexDirection::kUp;
    HexDirection place = HexDirection::kUp;  // none while being re-spread
    int32_t strength = 0;
    int32_t actionPoints = 100;
    int32_t morale = 0;
    int32_t extra1 = 3;
    int32_t extra2 = 3;
    int32_t extra3 = 3;
    int32_t extra4 = 0;
    uint32_t flags = 0;

    UnitRecord() = default;
    // Full strength; morale from the node's rating, 6 without a node.
    UnitRecord(const CPlatoonType* type, COrgNode* node);

    // Type id, org number, facing, place, strength, action points, morale,
    // extra 4, flags, and with extras extra 1 to 3. Fails when the stream
    // fails or the type id names no catalogue entry. Facings and places that
    // are no direction become up.
    bool Read(platform::TextReader& in, const CPlatoonTypeTable& catalogue, const COrgTree& tree, bool withExtras);
    // All twelve values, without the unstored flags; no line end.
    void Write(platform::TextWriter& out) const;

    bool Has(uint32_t bits) const { return (flags & bits) != 0; }
    const char* GetName() const;
    const char* GetShortName() const;
    // The formation that commands the unit, or null.
    COrgNode* GetCommandingNode() const;
    void SetFacing(HexDirection d) { facing = d; }
    void SetPlace(HexDirection d) { place = d; }

    // Type, strength, action points, morale, extra 4 and flags.
    bool operator==(const UnitRecord& o) const;
    bool operator!=(const UnitRecord& o) const { return !(*this == o); }
};

using CUnitList = CLinkedList<UnitRecord>;

constexpr uint32_t kGroupParatroopDrop = 0x1;
constexpr uint32_t kGroupGliderLanding = 0x2;

// Units that enter at a hex at a time with a probability.
struct ReinforcementGroup {
    // More units in one group fail the reading.
    static constexpr int32_t kMaxUnits = 1000;

    CUnitList units;
    int32_t entryColumn = 0;
    int32_t entryRow = 0;
    int32_t time = 0;  // game minutes from the start
    int32_t probability = 100;
    uint32_t flags = 0;
    int32_t scatter = 0;

    ReinforcementGroup(int32_t column = 0, int32_t row = 0) : entryColumn(column), entryRow(row) {}
    ReinforcementGroup(const CUnitList& units, int32_t column, int32_t row, int32_t time, int32_t probability,
                       uint32_t flags, int32_t scatter);

    // Time, probability, count, (flags, scatter), then the unit lines; the
    // entry hex was read by the caller.
    bool Read(platform::TextReader& in, const CPlatoonTypeTable& catalogue, const COrgTree& tree, bool withFlags,
              bool withExtras);
    // The entry hex and the rest of the first line, then one line per unit.
    void Write(platform::TextWriter& out) const;
    // Gives the last unit the carrying flag when it may carry the unit after it.
    bool MarkLastAsCarrier();
    int GetSide() const;    // of the first unit; -1 for an empty group
    int GetNation() const;
};

// The release of a formation at a time.
struct ReleaseRecord {
    int32_t time = 0;  // game minutes
    int32_t probability = 100;
    COrgNode* orgNode = nullptr;

    void Set(int32_t t, int32_t p, COrgNode* node) {
        time = t;
        probability = p;
        orgNode = node;
    }
    // Fails when the stream fails or no node has the number.
    bool Read(platform::TextReader& in, const COrgTree& tree);
    void Write(platform::TextWriter& out) const;  // with its line end
};

// A unit that fires from off the map, tied to a hex (which may be off the map).
struct OffBoardArtilleryEntry {
    UnitRecord unit;
    int32_t column = 0;
    int32_t row = 0;
};

// Spotting by one side: state 0 not spotted, 2 shows the spotted marker.
struct SpottingState {
    int32_t state = 0;
    int32_t turn = -1;

    // A sighting (state 1) keeps its first turn.
    void Set(int32_t newState, int32_t newTurn);
};

struct PontoonBridge {
    HexDirection direction = HexDirection::kNone;
    int32_t strength = 0;

    PontoonBridge() = default;
    PontoonBridge(HexDirection d, int32_t s) : direction(d), strength(s) {}
    // "Damaged (0)", "Lt Pontoon (3)", "Med Pontoon (5)", "Hvy Pontoon (9)".
    std::string GetText() const;
    HexDirection CopyDirection() const { return direction; }
};

struct GroundWreck {
    int32_t kind = -1;  // -1 none
    bool flag = false;

    GroundWreck() = default;
    GroundWreck(int32_t k, bool f) : kind(k), flag(f) {}
    void Read(platform::TextReader& in);
    void Write(platform::TextWriter& out) const;
};

// A unit (by its org node's number) targeting a hex from a hex; a source off
// the map is an off-board unit.
struct TargetingRecord {
    int32_t unit = 0;
    int32_t sourceColumn = -1;
    int32_t sourceRow = -1;
    int32_t targetColumn = -1;
    int32_t targetRow = -1;
    bool flag = false;

    void Read(platform::TextReader& in);
    void Write(platform::TextWriter& out) const;  // no line end
};
