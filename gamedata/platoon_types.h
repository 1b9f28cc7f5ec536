#pragma once
// The platoon catalogue: one scrambled line per platoon type in one file per
// nation, and the decoding of reference numbers that organization nodes share.
#include <cstdint>
#include <string>

#include "gamedata/heap_string.h"
#include "gamedata/linked_list.h"
#include "platform/core/text_reader.h"

struct WeaponRecord;
struct MovementRecord;
class CPlatoonType;

// Reference numbers: a platoon (level 0) has its nation in reference / 1000
// mod 100 and a kind digit in reference / 100 mod 10; a formation (levels 1
// to 7) has its nation in reference / 100000 mod 100.
constexpr int kKindHeadquarters = 3;
constexpr int kKindLeader = 4;
constexpr int kKindAirplane = 5;

int RefNation(int32_t level, uint32_t reference);
int RefKindDigit(int32_t level, uint32_t reference);  // -1 for formations
int RefSide(int32_t level, uint32_t reference);        // the nation's side

// The decoding of any entry with a level and a reference (CAvailableUnit, COrgNode).
template <typename Entry>
int GetRefNation(const Entry* e) { return e ? RefNation(e->level, e->reference) : -1; }
template <typename Entry>
bool IsHeadquartersRef(const Entry* e) { return e && RefKindDigit(e->level, e->reference) == kKindHeadquarters; }
template <typename Entry>
bool IsLeaderRef(const Entry* e) { return e && RefKindDigit(e->level, e->reference) == kKindLeader; }
template <typename Entry>
bool IsAirplaneRef(const Entry* e) { return e && RefKindDigit(e->level, e->reference) == kKindAirplane; }

template <typename Entry>
int GetRefSide(const Entry* e) { return e ? RefSide(e->level, e->reference) : -1; }

// The base of everything that can be picked as a unit or an organization.
class CAvailableUnit {
public:
    explicit CAvailableUnit(int32_t level) : level(level) {}
    virtual ~CAvailableUnit() = default;

    // The morale of a new unit or node of this entry when nothing else gives one.
    virtual int32_t GetDefaultMorale() const { return 6; }
    virtual CPlatoonType* AsPlatoonType() { return nullptr; }
    virtual const CPlatoonType* AsPlatoonType() const { return nullptr; }

    // Both ends of the window included; years in two digits.
    bool IsAvailableAt(int month, int year) const;

    int32_t level;
    uint32_t reference = 0;
    CHeapString name;
    int32_t startMonth = 6;
    int32_t startYear = 41;
    int32_t endMonth = 12;
    int32_t endYear = 45;
};

// Class flag bits.
constexpr uint32_t kClassNotVehicle = 0x2;
constexpr uint32_t kClassSnowFigure = 0x100;
constexpr uint32_t kClassQuickLoader = 0x1000;  // loading a passenger costs 25 action points
constexpr uint32_t kClassFatigueMask = 0x2802;
// Capability flag bits.
constexpr uint32_t kCapTransportMask = 0x68;
constexpr uint32_t kCapTows = 0x20;
constexpr uint32_t kCapCarriesPassengers = 0x40;
constexpr uint32_t kCapCarriesRiders = 0x10;  // passengers with kCapRider
constexpr uint32_t kCapRiderCarrierMask = 0x1E000;
constexpr uint32_t kCapCarriedMask = 0x1007;
constexpr uint32_t kCapRider = 0x2;
constexpr uint32_t kCapPassenger = 0x4;  // rides a kCapCarriesPassengers carrier
constexpr uint32_t kCapHeavyGun = 0x1000;
constexpr uint32_t kCapHorses = 0x2000;
constexpr uint32_t kCapBicycles = 0x4000;
constexpr uint32_t kCapMotorcycles = 0x8000;
constexpr uint32_t kCapBoats = 0x10000;
constexpr uint32_t kCapRidesHorses = 0x800;
constexpr uint32_t kCapRidesBicycles = 0x400;
constexpr uint32_t kCapRidesMotorcycles = 0x200;
constexpr uint32_t kCapRidesBoats = 0x80;
// Third and fourth flag words.
constexpr uint32_t kThirdIndirectFire = 0x8;
constexpr uint32_t kFourthMineClearing = 0x2;
constexpr uint32_t kFourthAnyCarrier = 0x100;

class CPlatoonType : public CAvailableUnit {
public:
    CPlatoonType() : CAvailableUnit(0) {}

    CPlatoonType* AsPlatoonType() override { return this; }
    const CPlatoonType* AsPlatoonType() const override { return this; }

    bool IsVehicle() const { return (classFlags & kClassNotVehicle) == 0 && speed != 0; }
    bool IsTransport() const { return (capabilityFlags & kCapTransportMask) != 0; }
    bool IsRiderCarrier() const { return (capabilityFlags & kCapRiderCarrierMask) != 0; }
    bool IsCarrier() const {
        return IsTransport() || IsRiderCarrier() || (capabilityFlags & kCapCarriesRiders) != 0 ||
               (fourthFlags & kFourthAnyCarrier) != 0;
    }
    bool CanBeCarried() const { return (capabilityFlags & kCapCarriedMask) != 0; }
    bool CanBeFatigued() const { return (classFlags & kClassFatigueMask) != 0; }

    // Reads and descrambles one catalogue line. Only a failure to read the line
    // from the file fails the stream; a bad field leaves the later ones at
    // their defaults.
    platform::TextReader& ReadLine(platform::TextReader& in);
    // Fills the record from a plain (descrambled) catalogue line.
    void ParseLine(const char* text);

    CHeapString shortName;
    CHeapString thirdName;
    int32_t strength = 0;
    const WeaponRecord* weapon = nullptr;
    int32_t value4 = 0;
    int32_t value5 = 0;
    int32_t speed = 0;  // km/h; 0: cannot move by itself
    int32_t value10 = 0;
    const MovementRecord* movement[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t fireCost = 100;
    int32_t loadCost = 100;
    int32_t value8 = 100;
    int32_t value11 = 0;
    char kind = '1';
    int32_t values13to16[4] = {0, 0, 0, 0};
    int32_t value18 = 0;  // unit symbol number
    int32_t value19 = 0;  // picture number
    CHeapString iconToken;
    int32_t groupIndex = 0;
    int32_t value17 = 0;
    int32_t cost = 0;  // points per strength point
    uint32_t classFlags = 0;
    uint32_t capabilityFlags = 0;
    uint32_t thirdFlags = 0;
    uint32_t fourthFlags = 0;
    int32_t value26 = 0;
    int32_t values31to33[3] = {0, 0, 0};
};

// Cuts text at its first comma: rest gets what follows (leading white space
// skipped), text keeps what precedes (trailing white space removed). Without
// a comma rest is a copy of text.
void SplitAtComma(CHeapString& text, CHeapString& rest);

// The catalogue, in file order; owns its entries.
class CPlatoonTypeTable {
public:
    CPlatoonTypeTable() = default;
    CPlatoonTypeTable(const CPlatoonTypeTable&) = delete;
    CPlatoonTypeTable& operator=(const CPlatoonTypeTable&) = delete;
    ~CPlatoonTypeTable() { Clear(); }

    // Reads the per-nation files (pattern formatted with 0 to 22); only when
    // none exists, the single file. Returns the first error text, "" on success.
    std::string LoadAll(const char* singleName, const char* nationPattern);
    // "" when read or when the file does not exist (opened stays as it was).
    std::string ReadFile(const std::string& name, bool& opened);

    CAvailableUnit* FindById(uint32_t reference) const;
    // The first platoon type with that reference.
    const CPlatoonType* FindTypeById(uint32_t reference) const;
    // 0 is the first entry, -1 the last; null out of range.
    CAvailableUnit* GetAt(int position) const;
    // Position from 0; 0 also when absent.
    int IndexOf(const CAvailableUnit* entry) const;
    int Count() const { return static_cast<int>(entries_.Count()); }
    void AssignGroupIndex(CPlatoonType* type) const;
    void Append(CAvailableUnit* entry) { entries_.Append(entry); }
    void Clear();

    const CLinkedList<CAvailableUnit*>& Entries() const { return entries_; }

private:
    CLinkedList<CAvailableUnit*> entries_;
};
