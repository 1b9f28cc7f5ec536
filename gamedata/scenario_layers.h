#pragma once
// Layers 4 to 18 of the game-state object, between the scenario data and
// CScenario. Each adds one piece of state or one family of rules: unit
// visibility, the main parameter file with the placing, moving and loading
// rules, line of sight, concealment, wrecks and morale, assault marks, fire
// eligibility, unit lookup and command range. The per-hex arrays of layers 5,
// 9 and 17 follow the map's size through Load.
//
// Rule checks answer with a constant text, "" when the action is allowed.
// Stack positions are those of the unit stacks (scenario_data.h): 1 is the
// top unit, 0 the last one.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gamedata/hex_grid.h"
#include "gamedata/parameters.h"
#include "gamedata/scenario_data.h"

// 4: the fog-of-war test of a unit.
class CUnitVisibilityLayer : public CScenarioData {
public:
    // Whether the unit, standing in the hex, is hidden from the viewer: it
    // carries the concealment mark, or it is a cave unit (nation 21, not a
    // vehicle) in a hex whose caves hide their contents, and its side is
    // hidden (IsSideHidden). The editor hides no side, so no unit there.
    bool IsUnitHidden(const UnitRecord& unit, int c, int r) const;
};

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

    // ---- Changing stacks under the rules. Each either makes the change and
    // returns "" or returns the first rule it breaks, leaving every stack as
    // it was; a hex off the map gives "Hex is not on the map". Selections
    // hold distinct positions of one hex in the order the editor built them
    // (ascending).

    // Appends a copy of the unit at the bottom of the hex's stack. Refuses
    // units of the other side and a hex at its counter or strength limit.
    CHeapString PlaceUnit(const UnitRecord& unit, int c, int r);
    // Moves the selected units on top of the destination, in selection
    // order; the positions then designate them there (1, 2, ...).
    CHeapString MoveSelectionToHex(int fromC, int fromR, int toC, int toR, std::span<int> positions);
    CHeapString MoveSelectionToTop(int c, int r, std::span<const int> positions);
    CHeapString MoveSelectionToBottom(int c, int r, std::span<const int> positions);
    // Loads the selected passengers onto the selected carriers (pairing them
    // in order) and unloads the selected carried units. On success the
    // positions designate the units unloaded, then the carriers, the
    // passengers and the rest (0 for an entry left over).
    CHeapString LoadUnloadSelection(int c, int r, std::span<int> positions);
    // A selected carried unit whose carrier (the unit above it) is not
    // selected directly before it.
    bool SelectionMissesCarrier(int c, int r, std::span<const int> positions) const;
    // A selected carrier whose passenger (the unit below it) is not selected
    // directly after it.
    bool SelectionMissesPassenger(int c, int r, std::span<const int> positions) const;

    // ---- Checks of one unit or pair; each sets the last rule message.

    // Whether the unit may move now (phase, fire, load and assault state,
    // then CheckMoveCapability).
    bool CanUnitMove(const UnitRecord& unit);
    // Fixed units, units that cannot move by themselves and rider carriers
    // without their rider cannot move.
    bool CheckMoveCapability(const UnitRecord& unit);
    // Passenger i with carrier i, for i below both counts: phase, fixed,
    // action points, the carrier's capabilities and strength.
    bool CheckLoadPairs(const LoadSelection& selection);
    // Whether the unit can pay cost + extra action points. A unit with all
    // its points may always start an action (extra 0) except in the Final
    // Phase.
    bool HasActionPoints(const UnitRecord& unit, int32_t cost, int32_t extra) const;
    // The text of the last check ("" when it allowed the action); it stays
    // until the next check.
    const char* GetLastRuleMessage() const { return lastRuleMessage_; }

protected:
    bool HasPhasedTurns() const { return (Header().optionWord2 & kOptionPhasedTurns) != 0; }
    // The stack index (1 the top) of each position, 0 resolved to the last unit.
    std::vector<int> StackIndices(int c, int r, std::span<const int> positions) const;
    bool CheckLoadPair(const UnitRecord& passenger, const UnitRecord& carrier);
    CHeapString ReorderSelection(int c, int r, std::span<const int> positions, bool toTop);

    CParameterSet parameters_;
    int64_t mainFileTime_ = 0;
    const char* lastRuleMessage_ = "";
};

// 8: line of sight. Sight runs from the ground of the viewer's hex to the
// ground of the target's over heights, terrain, smoke, wrecks, units and
// walls, within the scenario's visibility and, at night, to lit hexes only.
class CLineOfSightLayer : public CParameterLayer {
public:
    // Whether a unit in hex 1 can see hex 2; a hex off the map sees and is
    // seen by nothing. With a report flag, a refusal leaves its reason in
    // GetReportText (the first obstacle and its hex), otherwise the text is
    // left alone. The hex of the obstacle is kept for the map display
    // (GetBlockingHex); after a clear line both are empty.
    bool CheckLineOfSight(int c1, int r1, int c2, int r2, int32_t reportFlag);
    // CheckLineOfSight without a report and without a blocking hex.
    bool HasLineOfSight(int c1, int r1, int c2, int r2);
    // Lit for sight at night: 6 or more wreck points, or a light source in
    // the hex or next to it; never by day. It hides the lit mark of the
    // scenario data, which callers ask for as CScenarioData::IsHexLit.
    bool IsHexLit(int c, int r) const;
    // (Level of hex 2 - level of hex 1) x metres per level.
    int32_t GetHeightDifference(int c1, int r1, int c2, int r2) const;

    const CHeapString& GetReportText() const { return reportText_; }
    HexPos GetBlockingHex() const { return blockingHex_; }
    void ClearBlockingHex() { blockingHex_ = HexPos{}; }

protected:
    CHeapString reportText_;
    int32_t reportFlag_ = 1;
    HexPos blockingHex_;

private:
    struct SightLine;
    bool IsHexClear(const SightLine& line, int c, int r);
    bool IsHexSideClear(const SightLine& line, int c, int r, int32_t side);
    bool IsEitherHexSideClear(const SightLine& line, int c, int r, int32_t side1, int32_t side2);
    bool IsSpineSideClear(const SightLine& line, int c, int r, int32_t side1, int32_t side2);
    bool WalkColumn(const SightLine& line);
    bool WalkGeneral(const SightLine& line, HexDirection a);
    bool WalkDiagonalSpine(const SightLine& line, int32_t a, int32_t b);
    bool WalkHorizontalSpine(const SightLine& line);
    void Report(const char* text);
    void Report(const char* text, int c, int r);
};

// The message followed by " at C, R".
CHeapString FormatLosReport(const char* message, int column, int row);

// 9: two per-hex integer arrays kept for the engine, and the hex concealment.
class CHexIntPairLayer : public CLineOfSightLayer {
public:
    CHexIntPairLayer() { AllocatePairs(); }
    std::string Load() override;

    // How well the hex hides its contents (negative hides): its terrain,
    // rubble, smoke, and the positions dug into it when they can be seen.
    int32_t GetHexConcealment(int c, int r) const;

protected:
    void AllocatePairs();

    HexGrid<int32_t> first_;
    HexGrid<int32_t> second_;
};

// 10: capped wreck addition and effective morale.
class CUnitStateLayer : public CHexIntPairLayer {
public:
    // Adds wreck points, the hex's total kept within the maximum strength per
    // hex less the wreck threshold (never below 0). Nothing is ever taken
    // away: a hex already above the cap keeps its points.
    void AddWrecksCapped(int c, int r, int32_t points, bool flag);
    // The unit's morale raised by the best leader in its hex who commands
    // its formation (+1 when that leader is no better), at most 10. The unit
    // is a record of the hex's stack: the other records count as leaders,
    // compared by identity.
    int32_t GetEffectiveMorale(const UnitRecord& unit, int c, int r) const;
};

// 11: the assault hex and its marks.
class CAssaultLayer : public CUnitStateLayer {
public:
    // Clears the assaulting flag of the units in the assault hex and its
    // neighbours, then forgets the assault.
    void ClearAssaultMarks();
    // The hex of the assault under way; none when there is no assault.
    HexPos GetAssaultHex() const { return assaultHex_; }

protected:
    HexPos assaultHex_;
    int32_t assaultState_[8] = {};
};

// 12: fire eligibility.
class CFireRulesLayer : public CAssaultLayer {
public:
    // Whether the unit may fire now. With the fire report flag set, a
    // refusal also leaves its reason in GetFireReportText.
    bool CanUnitFire(const UnitRecord& unit);
    void SetFireReportFlag(bool on) { fireReportFlag_ = on; }
    const CHeapString& GetFireReportText() const { return fireReportText_; }

protected:
    CHeapString fireReportText_;
    bool fireReportFlag_ = false;

private:
    bool RefuseFire(const char* text);
};

// 13: state the editor does not use.
class CDirectedHexLayer : public CFireRulesLayer {};

// 14: finding the unit a targeting record names.
class CUnitLookupLayer : public CDirectedHexLayer {
public:
    using OffBoardNode = CListNode<OffBoardArtilleryEntry>;

    // The unit whose organization node has the record's number: in the
    // stack of the source hex when that lies on the map, else among the
    // off-board artillery. Null when none; units without a node never match.
    const UnitRecord* FindTargetingUnit(const TargetingRecord& record) const;
    UnitNode* FindUnitInHex(const TargetingRecord& record) const;
    OffBoardNode* FindOffBoardUnit(const TargetingRecord& record) const;
};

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
class CCommandRangeLayer : public CHexByteMapLayer {
public:
    // Hexes within which the formation commanding the unit (in hex c, r)
    // commands it: by the formation's level, with the leaders' bonus when
    // the scenario's option gives one; 0 without a commanding formation.
    int32_t GetCommandRange(const UnitRecord& unit, int c, int r) const;
    int32_t ApplyLeaderBonus(const UnitRecord& unit, int c, int r, int32_t baseRange) const;
    // The best strength among the leaders in the hex whom the formation commands; 0 when none.
    int32_t GetBestLeaderValue(const COrgNode* formation, int c, int r) const;
};
