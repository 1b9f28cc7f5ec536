#pragma once
// The two lowest layers of the game-state object (CScenario, scenario.h):
// the turn record with the movement tables, and the weapon records.
#include <cstdint>
#include <string>

#include "gamedata/hex_map.h"
#include "gamedata/linked_list.h"
#include "gamedata/parameters.h"

class CPlatoonType;

// Layer 1: the map and turn, and "movement.pdx".
class CGameStateRoot {
public:
    CGameStateRoot();  // reads the movement file of the current folder
    virtual ~CGameStateRoot() = default;
    CGameStateRoot(const CGameStateRoot&) = delete;
    CGameStateRoot& operator=(const CGameStateRoot&) = delete;

    // Reads every file the scenario depends on; the first error text, "" on
    // success. Each layer with files or per-hex arrays calls the one below first.
    virtual std::string Load();
    // True when a file read by this layer is newer on disk; remembers the new time.
    bool HasDataChanged();

    CTurnRecord& GetMap() { return turnRecord_; }
    const CTurnRecord& GetMap() const { return turnRecord_; }

    // The theatre's "movement.pdx" when it exists, else the plain one.
    std::string GetMovementFileName() const;
    std::string ReadMovement();  // never an error
    // Null when the type's class flags name no movement class.
    const MovementRecord* GetMovementRecord(int table, const CPlatoonType& type) const;

protected:
    CTurnRecord turnRecord_;
    MovementRecord movement_[kMovementTables][kMovementClasses];
    int64_t movementFileTime_ = 0;
};

// Layer 2: "weapon.pdx".
class CWeaponLayer : public CGameStateRoot {
public:
    CWeaponLayer();  // reads the weapon file of the current folder

    std::string Load() override;
    bool HasDataChanged();

    std::string ReadWeapons();  // never an error
    const WeaponRecord* FindWeapon(uint32_t reference) const;
    // The longest range of the type's weapon, 0 without one.
    int GetWeaponRange(const CPlatoonType& type) const;
    // The larger first non-zero value of the weapon's two tables.
    int32_t GetFirstTableValue(const CPlatoonType& type) const;
    const CLinkedList<WeaponRecord>& GetWeapons() const { return weapons_; }

protected:
    CLinkedList<WeaponRecord> weapons_;
    int64_t weaponFileTime_ = 0;
};

// True when the remembered time is set and the file is now newer; then the
// new time is remembered.
bool FileChangedSince(const std::string& name, int64_t& rememberedTime);
// Remembers the file's time when its status can be read.
void RememberFileTime(const std::string& name, int64_t& time);
// The map theatre's prefix + name when the map has a theatre and that file
// exists, else the plain name.
std::string TheatreFileName(const CHexMap& map, const char* plainName);
