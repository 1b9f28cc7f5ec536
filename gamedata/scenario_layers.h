#pragma once
// Layers 4 to 18 of the game-state object, between the scenario data and
// CScenario. Each adds one piece of state or one family of rules. The rule
// operations of the stacking, loading, movement, line-of-sight, visibility,
// fire and command layers are not here yet: those layers stand in the chain
// as empty classes for them. What is here: the per-hex arrays that follow the
// map's size through Load, the main parameter file, and the assault marks
// that a new scenario clears.
#include <cstdint>
#include <string>

#include "gamedata/hex_grid.h"
#include "gamedata/parameters.h"
#include "gamedata/scenario_data.h"

// 4: the fog-of-war test of a unit.
class CUnitVisibilityLayer : public CScenarioData {};

// 5: a per-hex direction array and unit groups that the editor keeps for the engine.
class CHexDirectionLayer : public CUnitVisibilityLayer {
public:
    CHexDirectionLayer() { directions_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), HexDirection::kNone); }
    std::string Load() override;

protected:
    HexGrid<HexDirection> directions_;
    CLinkedList<CUnitList> unitGroups_;
};

// 6: introduces the reserved query.
class CReservedLayer : public CHexDirectionLayer {
public:
    virtual int32_t ReservedQuery() const { return 0; }
};

// 7: "main.pdx" and the moving, placing and loading rules.
class CParameterLayer : public CReservedLayer {
public:
    CParameterLayer();  // reads the main file; its error shows at the next Load

    std::string Load() override;
    bool HasDataChanged();

    // The theatre's "main.pdx" when the map has a theatre and that file
    // exists, else "main.pdx".
    std::string GetParameterFileName() const;
    // "Error reading from parameter data file: main.pdt" for a file cut short
    // or holding a non-number; a missing file keeps the values.
    std::string ReadParameters();
    const CParameterSet& GetParameters() const { return parameters_; }
    CParameterSet& GetParameters() { return parameters_; }
    // Tenths of a hex the unit's action points pay for.
    int32_t GetMoveAllowance(const UnitRecord& unit) const;
    // The message of the last refused rule check ("" when none).
    const char* GetLastRuleMessage() const { return lastRuleMessage_; }

protected:
    CParameterSet parameters_;
    int64_t mainFileTime_ = 0;
    const char* lastRuleMessage_ = "";
};

// 8: line of sight.
class CLineOfSightLayer : public CParameterLayer {};

// 9: two per-hex integer arrays kept for the engine, and the hex concealment.
class CHexIntPairLayer : public CLineOfSightLayer {
public:
    CHexIntPairLayer() { AllocatePairs(); }
    std::string Load() override;

protected:
    void AllocatePairs();

    HexGrid<int32_t> first_;
    HexGrid<int32_t> second_;
};

// 10: capped wreck addition and effective morale.
class CUnitStateLayer : public CHexIntPairLayer {};

// 11: the assault hex and its marks.
class CAssaultLayer : public CUnitStateLayer {
public:
    // Clears the assaulting flag of the units in the assault hex and its
    // neighbours, then forgets the assault.
    void ClearAssaultMarks();

protected:
    HexPos assaultHex_;
    int32_t assaultState_[8] = {};
};

// 12: fire eligibility.
class CFireRulesLayer : public CAssaultLayer {};

// 13: state the editor does not use.
class CDirectedHexLayer : public CFireRulesLayer {};

// 14: finding the unit a targeting record names.
class CUnitLookupLayer : public CDirectedHexLayer {};

// 15 and 16: state the editor does not use.
class CIntPairStateLayer : public CUnitLookupLayer {};
class CHexPairStateLayer : public CIntPairStateLayer {};

// 17: a per-hex byte array kept for the engine; its Load is the whole object's.
class CHexByteMapLayer : public CHexPairStateLayer {
public:
    CHexByteMapLayer() { bytes_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), 0); }
    std::string Load() override;

protected:
    HexGrid<int8_t> bytes_;
};

// 18: command range.
class CCommandRangeLayer : public CHexByteMapLayer {};
