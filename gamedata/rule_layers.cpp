// The smaller rule layers: unit visibility, hex concealment, capped wrecks,
// effective morale, fire eligibility, unit lookup and command range.
#include <algorithm>

#include "gamedata/scenario_layers.h"

namespace {

// The one nation whose non-vehicle units closed caves can hide in IsUnitHidden.
constexpr int kCaveNation = 21;
constexpr int32_t kMaxMorale = 10;

const char kMovedCannotFire[] = "Units that have moved cannot fire in same phase";
const char kAlreadyFired[] = "Cannot fire using unit that has already fired";
const char kAssaultingCannotFire[] = "Unit that is assaulting cannot fire";
const char kCannotFire[] = "Unit is not capable of firing";
const char kNoFireActionPoints[] = "Unit does not have enough Action Points to fire";
const char kFiringUnavailable[] = "Firing unit is unavailable";
const char kLoadedNonCarrier[] = "Non-carrier cannot fire while loaded";
const char kCarriedCannotFire[] = "Cannot fire while being carried";

// Part of the sum in GetHexConcealment, where lower values mean better cover: open water adds 3,
// jungle takes off 4. Terrain not listed counts as 0.
int32_t TerrainConcealment(int terrain) {
    switch (terrain) {
        case kTerrainWater:
        case kTerrainShallowWater: return 3;
        case kTerrainBeach: return 1;
        case kTerrainOrchard:
        case kTerrainField:
        case kTerrainVineyard:
        case kTerrainScrub:
        case kTerrainFloodedPaddy:
        case kTerrainKunai: return -1;
        case kTerrainMarsh:
        case kTerrainRough:
        case kTerrainCactus:
        case kTerrainWadi: return -2;
        case kTerrainForest:
        case kTerrainBuilding:
        case kTerrainVillage:
        case kTerrainCity:
        case kTerrainIndustrial:
        case kTerrainSuburb:
        case kTerrainSwamp: return -3;
        case kTerrainLtJungle:
        case kTerrainJungle: return -4;
        default: return 0;
    }
}

// Base command range by the commanding formation's level.
int32_t BaseCommandRange(int32_t level) {
    // A level outside 1 to 6 gives 0, to which ApplyLeaderBonus may still add a leader's value.
    switch (level) {
        case 1: return 4;
        case 2: return 8;
        case 3:
        case 4: return 15;
        case 5: return 30;
        case 6: return 90;
        default: return 0;
    }
}

}  // namespace

// Closed caves or the concealed flag make a unit a candidate for hiding, but IsSideHidden has the
// last word, so a unit of a side that is shown stays visible either way.
bool CUnitVisibilityLayer::IsUnitHidden(const UnitRecord& unit, int c, int r) const {
    if (!unit.type) return false;
    int side = GetRefSide(unit.type);
    const HexMarks* marks = GetHexMarks(c, r);
    // Off the map there are no marks, so caves cannot apply there, while the concealed flag still
    // does.
    uint32_t flags = marks ? marks->flags : 0;
    bool inCaves = GetRefNation(unit.type) == kCaveNation && (unit.type->classFlags & kClassNotVehicle) &&
                   (flags & kHexCaves) && !(flags & kHexCavesOpen);
    if (inCaves || unit.Has(kUnitConcealed)) return IsSideHidden(side);
    return false;
}

// Sums terrain, rubble, smoke and field works. A forest hex with smoke and a visible bunker gives
// -3 - 2 - 3 = -8.
int32_t CHexIntPairLayer::GetHexConcealment(int c, int r) const {
    int32_t value = TerrainConcealment(GetEffectiveTerrain(c, r));
    const HexMarks* marks = GetHexMarks(c, r);
    uint32_t flags = marks ? marks->flags : 0;
    // Field works count only while the hex content is visible; terrain, rubble and smoke count
    // regardless.
    bool visible = IsHexContentVisible(c, r);
    if (flags & kHexRubble) value -= 1;
    if (visible && (flags & (kHexImproved | kHexTrench))) value -= 1;
    if (HasSmoke(c, r)) value -= 2;
    if (visible && (flags & (kHexBunker | kHexPillbox))) value -= 3;
    return value;
}

// Adds wreck points up to the hex's strength limit less the wreck threshold. With a limit of 20
// and a threshold of 6 the cap is 14, so 5 points on top of 12 add only 2.
void CUnitStateLayer::AddWrecksCapped(int c, int r, int32_t points, bool flag) {
    int64_t wrecks = GetWrecks(c, r);
    int64_t cap = std::max<int64_t>(0, static_cast<int64_t>(parameters_.maxStrengthPerHex) - parameters_.wreckThreshold);
    // Negative when the hex already holds more than the cap. The clamp below turns that into 0, so
    // existing wrecks are never reduced here, and the flag is still passed on.
    int64_t added = std::min(wrecks + points, cap) - wrecks;
    AddWrecks(c, r, static_cast<int32_t>(std::max<int64_t>(0, added)), flag);
}

// Raises morale by the best leader in the hex whose commanding node stands above the unit's node.
// A unit of 6 becomes 8 with a leader of 8, 7 with a leader of 5, and stays 6 without one.
int32_t CUnitStateLayer::GetEffectiveMorale(const UnitRecord& unit, int c, int r) const {
    int32_t morale = unit.morale;
    const CUnitList* stack = GetStack(c, r);
    if (!stack) return morale;
    int32_t best = 0;
    for (const UnitRecord& other : *stack) {
        // The unit is recognised by address, so pass the stack's own record: a copy of a leader
        // would find itself as its own leader.
        if (&other == &unit || !IsLeaderRef(other.type)) continue;
        const COrgNode* commands = other.GetCommandingNode();
        if (commands && unit.orgNode && commands->IsAncestorOf(unit.orgNode)) best = std::max(best, other.morale);
    }
    // A leader who is not better than the unit, equals included, gives one point instead. A best
    // of 0 counts as no leader.
    if (best > morale) morale = best;
    else if (best != 0) morale += 1;
    return std::min(morale, kMaxMorale);
}

// Returns false so that CanUnitFire can refuse and report in one statement. The text is stored
// only while the report flag is set.
bool CFireRulesLayer::RefuseFire(const char* text) {
    if (fireReportFlag_) fireReportText_ = text;
    return false;
}

// The first rule broken supplies the reason, so the order of the tests decides which text is
// reported. With phased turns the moved and fired flags govern firing; without them action points
// do. Success leaves the report text as it was, so read it only after a refusal.
bool CFireRulesLayer::CanUnitFire(const UnitRecord& unit) {
    bool phased = HasPhasedTurns();
    if (phased && unit.Has(kUnitMoved)) return RefuseFire(kMovedCannotFire);
    if (phased && unit.Has(kUnitFired)) return RefuseFire(kAlreadyFired);
    if (unit.Has(kUnitAssaulting)) return RefuseFire(kAssaultingCannotFire);
    // Must stay ahead of the tests below, which use the type without checking it for null.
    if (!unit.type || GetWeaponRange(*unit.type) == 0) return RefuseFire(kCannotFire);
    if (!phased && !HasActionPoints(unit, unit.type->fireCost, 0)) return RefuseFire(kNoFireActionPoints);
    // The indirect-fire block matters only to types that have the indirect-fire flag; other types
    // ignore it.
    if (unit.Has(kUnitUnavailable) ||
        ((unit.type->thirdFlags & kThirdIndirectFire) && unit.Has(kUnitIndirectFireBlocked)))
        return RefuseFire(kFiringUnavailable);
    if (unit.Has(kUnitCarrying) && !unit.type->IsTransport()) return RefuseFire(kLoadedNonCarrier);
    if (unit.Has(kUnitCarried)) return RefuseFire(kCarriedCannotFire);
    return true;
}

// Matches by organization number and returns the first hit in stack order. Units without a node
// are passed over.
UnitNode* CUnitLookupLayer::FindUnitInHex(const TargetingRecord& record) const {
    const CUnitList* stack = GetStack(record.sourceColumn, record.sourceRow);
    if (!stack) return nullptr;
    for (UnitNode* n = stack->First(); n; n = n->next)
        if (n->value.orgNode && n->value.orgNode->number == record.unit) return n;
    return nullptr;
}

CUnitLookupLayer::OffBoardNode* CUnitLookupLayer::FindOffBoardUnit(const TargetingRecord& record) const {
    for (OffBoardNode* n = GetOffBoardArtillery().First(); n; n = n->next)
        if (n->value.unit.orgNode && n->value.unit.orgNode->number == record.unit) return n;
    return nullptr;
}

// The source hex decides where to look: on the map only that hex's stack is searched, with no
// fallback to the off-board list, and off the map only that list. The result points into the
// list's node, so it lasts no longer than the unit's place there.
const UnitRecord* CUnitLookupLayer::FindTargetingUnit(const TargetingRecord& record) const {
    if (GetMap().IsInside(record.sourceColumn, record.sourceRow)) {
        const UnitNode* n = FindUnitInHex(record);
        return n ? &n->value : nullptr;
    }
    const OffBoardNode* n = FindOffBoardUnit(record);
    return n ? &n->value.unit : nullptr;
}

// Without a commanding formation the range is 0, and no leader can raise it.
int32_t CCommandRangeLayer::GetCommandRange(const UnitRecord& unit, int c, int r) const {
    const COrgNode* formation = unit.GetCommandingNode();
    if (!formation) return 0;
    return ApplyLeaderBonus(unit, c, r, BaseCommandRange(formation->level));
}

// Adds the best leader's value, then scales by the nation's percentage for the year. A level 4
// formation with a leader of 3 at 80 percent gets (15 + 3) * 80 / 100 = 14, rounded down. With the
// option off, neither the leader nor the percentage applies.
int32_t CCommandRangeLayer::ApplyLeaderBonus(const UnitRecord& unit, int c, int r, int32_t baseRange) const {
    const COrgNode* formation = unit.GetCommandingNode();
    if (!(Header().optionWord2 & kOptionLeaderCommandBonus) || !formation) return baseRange;
    int64_t range = static_cast<int64_t>(baseRange) + GetBestLeaderValue(formation, c, r);
    // The table answers 100 for nations and years outside it.
    return static_cast<int32_t>(range * GetParameters().GetPercentage(GetRefNation(formation), GetOrgTree().year) / 100);
}

// A leader's strength field serves as the command value here. The leader must answer to this very
// formation, whereas GetEffectiveMorale also accepts higher ones.
int32_t CCommandRangeLayer::GetBestLeaderValue(const COrgNode* formation, int c, int r) const {
    int32_t best = 0;
    if (const CUnitList* stack = GetStack(c, r))
        for (const UnitRecord& unit : *stack)
            if (IsLeaderRef(unit.type) && unit.GetCommandingNode() == formation) best = std::max(best, unit.strength);
    return best;
}
