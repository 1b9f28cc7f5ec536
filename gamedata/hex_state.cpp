// Per-hex marks of the scenario data: smoke, light, spotting, wrecks, pontoon
// bridges, damaged hex sides, and the hex queries built on them.
#include "gamedata/nations.h"
#include "gamedata/scenario_data.h"

bool CScenarioData::HasSmoke(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    // -1 stands for no smoke; lightSource and lit follow the same rule, and a null from
    // GetHexMarks counts as no mark.
    return m && m->smoke != -1;
}

bool CScenarioData::HasIlluminationSource(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    return m && m->lightSource != -1;
}

bool CScenarioData::IsHexLit(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    return m && m->lit != -1;
}

int32_t CScenarioData::GetSpotting(int c, int r, int side) const {
    const HexMarks* m = GetHexMarks(c, r);
    // Side 0 uses entry 0, any other value entry 1.
    return m ? m->spotting[side == 0 ? 0 : 1].state : 0;
}

int32_t CScenarioData::GetEnemySpotting(int c, int r) const {
    if (!HexHasUnits(c, r)) return 0;
    // The spotting asked for is that of the side opposing the top unit; an empty hex or a negative
    // result from OtherSide gives 0.
    int enemy = OtherSide(GetTopUnitSide(c, r));
    return enemy < 0 ? 0 : GetSpotting(c, r, enemy);
}

bool CScenarioData::IsHexContentVisible(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    uint32_t flags = m ? m->flags : 0;
    // Closed caves come first: while side 1 is hidden they outweigh the spotting and visible units
    // tested below.
    if ((flags & kHexCaves) && !(flags & kHexCavesOpen) && IsSideHidden(1)) return false;
    if (GetEnemySpotting(c, r) != 0) return true;
    if (HexHasUnits(c, r) && !IsSideHidden(GetTopUnitSide(c, r))) return true;
    if (GetSpotting(c, r, 0) != 0 && !IsSideHidden(0)) return true;
    if (GetSpotting(c, r, 1) != 0 && !IsSideHidden(1)) return true;
    // When nothing above has decided, the content shows just when neither side is hidden.
    if (IsSideHidden(0)) return false;
    return !IsSideHidden(1);
}

bool CScenarioData::IsUnitConcealed(const UnitRecord& unit, int c, int r) const {
    if (!IsSideHiddenFromView(GetRefSide(unit.type))) return false;
    // Terrain after conditions counts: a marsh frozen into Open conceals no one by itself.
    int terrain = GetEffectiveTerrain(c, r);
    if (terrain != kTerrainOpen && terrain != kTerrainWater && terrain != kTerrainShallowWater &&
        terrain != kTerrainBeach)
        return true;
    if (HasSmoke(c, r)) return true;
    const HexMarks* m = GetHexMarks(c, r);
    // Bunkers and pillboxes conceal units other than vehicles; a unit without a type gets nothing
    // from them.
    return m && (m->flags & (kHexBunker | kHexPillbox)) && unit.type && !unit.type->IsVehicle();
}

int CScenarioData::GetEffectiveTerrain(int c, int r) const {
    return turnRecord_.GetTerrain(c, r, header_.conditions);
}

void CScenarioData::AddWrecks(int c, int r, int32_t points, bool flag) {
    HexMarks* m = GetHexMarks(c, r);
    if (!m || WrecksForbidden(c, r)) return;
    // The points stay below the flag bit and never go negative.
    int64_t sum = static_cast<int64_t>(m->wrecks & ~kWreckFlag) + points;
    // The 64-bit sum cannot overflow: 3 points with -5 added end at 0, and large totals stop at
    // the mask.
    sum = sum < 0 ? 0 : sum > kWreckPointsMask ? kWreckPointsMask : sum;
    // A flag set earlier survives, so passing false does not remove it.
    m->wrecks = static_cast<int32_t>(sum) | (m->wrecks & kWreckFlag) | (flag ? kWreckFlag : 0);
}

bool CScenarioData::WrecksForbidden(int c, int r) const {
    // Shallow Water never forbids wrecks; Water does unless it is frozen or bridged.
    return GetEffectiveTerrain(c, r) == kTerrainWater && header_.conditions.water != kWaterFrozen &&
           !turnRecord_.HasBridge(c, r) && !HasPontoonBridge(c, r);
}

int32_t CScenarioData::GetWrecks(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    return m ? m->wrecks & ~kWreckFlag : 0;
}

int32_t CScenarioData::GetWreckFlag(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    return m && (m->wrecks & kWreckFlag) ? 1 : 0;
}

bool CScenarioData::HasPontoonBridge(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    return m && m->pontoon.direction.IsValid();
}

bool CScenarioData::IsPontoonBridgeAlong(int c, int r, HexDirection direction) const {
    const HexMarks* m = GetHexMarks(c, r);
    // A bridge stores one direction but serves both ends, so up also matches down.
    return m && m->pontoon.direction.IsValid() &&
           (m->pontoon.direction == direction || m->pontoon.direction == direction.Opposite());
}

int32_t CScenarioData::GetPontoonStrength(int c, int r) const {
    const HexMarks* m = GetHexMarks(c, r);
    return m ? m->pontoon.strength : 0;
}

// A side belongs to two hexes, so each change is mirrored in the neighbour: damaging the up side
// here marks the down side of the hex above. Sides missing from the set are removed over there
// too, so an empty set clears the damage on both faces.
void CScenarioData::SetDamagedHexSides(int c, int r, HexDirectionSet sides) {
    HexMarks* m = GetHexMarks(c, r);
    if (!m) return;
    m->damagedSides = sides;
    for (HexDirection d = HexDirection::kUp; d.IsValid(); d.Advance()) {
        HexPos n;
        if (!turnRecord_.GetNeighbour(d, c, r, n)) continue;
        HexMarks* other = GetHexMarks(n.column, n.row);
        if (!other) continue;
        uint32_t opposite = static_cast<uint32_t>(d.Opposite().Value());
        if (sides.Contains(d)) other->damagedSides.Add(opposite);
        else other->damagedSides.Remove(opposite);
    }
}
