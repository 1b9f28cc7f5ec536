/*
 * Fills the movement tables and the weapon records from files and answers lookups in them.
 * Construction reads the movement file first and then the weapon file, and Load repeats the reads
 * in that order, stopping at the first error text. Each read stores the file's time, which
 * HasDataChanged later compares with the disk. A file that cannot be opened is no error: the
 * records already held stay as they are.
 */
#include "gamedata/game_state.h"

#include <algorithm>

#include "gamedata/platoon_types.h"
#include "platform/core/game_files.h"

namespace {

const char kMovementFile[] = "movement.pdx";
const char kWeaponFile[] = "weapon.pdx";

}  // namespace

void RememberFileTime(const std::string& name, int64_t& time) {
    int64_t t = platform::GameFileTime(name);
    if (t >= 0) time = t;
}

std::string TheatreFileName(const CHexMap& map, const char* plainName) {
    std::string prefixed = std::string(GetTheatrePrefix(map.GetTheatre())) + plainName;
    if (map.GetTheatre() != kTheatreNone && platform::GameFileExists(prefixed)) return prefixed;
    return plainName;
}

bool FileChangedSince(const std::string& name, int64_t& rememberedTime) {
    // Zero means no time was ever stored, so there is nothing to compare with. With 100 remembered
    // and 120 on disk the call returns true and stores 120, so the next call returns false.
    if (rememberedTime == 0) return false;
    int64_t t = platform::GameFileTime(name);
    if (t < 0 || t <= rememberedTime) return false;
    rememberedTime = t;
    return true;
}

CGameStateRoot::CGameStateRoot() { ReadMovement(); }

std::string CGameStateRoot::Load() { return ReadMovement(); }

bool CGameStateRoot::HasDataChanged() { return FileChangedSince(GetMovementFileName(), movementFileTime_); }

std::string CGameStateRoot::GetMovementFileName() const { return TheatreFileName(turnRecord_, kMovementFile); }

std::string CGameStateRoot::ReadMovement() {
    std::string name = GetMovementFileName();
    // The time is taken before the file is opened, so a write that lands during the read still
    // shows up as newer afterwards.
    RememberFileTime(name, movementFileTime_);
    platform::TextReader in;
    if (!in.Open(name)) return "";
    for (auto& table : movement_)
        for (MovementRecord& record : table) record.Read(in);
    return "";
}

const MovementRecord* CGameStateRoot::GetMovementRecord(int table, const CPlatoonType& type) const {
    int movementClass = GetMovementClass(type, table);
    if (table < 0 || table >= kMovementTables || movementClass < 0) return nullptr;
    return &movement_[table][movementClass];
}

CWeaponLayer::CWeaponLayer() { ReadWeapons(); }

std::string CWeaponLayer::Load() {
    std::string error = CGameStateRoot::Load();
    if (!error.empty()) return error;
    return ReadWeapons();
}

bool CWeaponLayer::HasDataChanged() {
    // Both checks run before the results are combined. A short-circuit would leave the weapon
    // file's time old and report the same change again on the next call.
    bool lower = CGameStateRoot::HasDataChanged();
    bool own = FileChangedSince(kWeaponFile, weaponFileTime_);
    return lower || own;
}

std::string CWeaponLayer::ReadWeapons() {
    RememberFileTime(kWeaponFile, weaponFileTime_);
    platform::TextReader in;
    if (!in.Open(kWeaponFile)) return "";
    // The old records go only once the file is open, so a missing file does not empty the list.
    weapons_.Clear();
    while (in.good()) {
        WeaponRecord record;
        record.Read(in);
        // A record cut short by the end of the file is dropped.
        if (in.fail()) break;
        weapons_.Append(record);
    }
    return "";
}

const WeaponRecord* CWeaponLayer::FindWeapon(uint32_t reference) const {
    // The first of several records with the same reference wins. The pointer leads into weapons_,
    // so it must be looked up again after ReadWeapons has refilled the list.
    for (const WeaponRecord& w : weapons_)
        if (w.reference == reference) return &w;
    return nullptr;
}

int CWeaponLayer::GetWeaponRange(const CPlatoonType& type) const {
    return type.weapon ? std::max(type.weapon->GetLastIndexA(), type.weapon->GetLastIndexB()) : 0;
}

int32_t CWeaponLayer::GetFirstTableValue(const CPlatoonType& type) const {
    return type.weapon ? std::max(type.weapon->GetFirstValueA(), type.weapon->GetFirstValueB()) : 0;
}
