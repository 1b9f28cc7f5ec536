/*
 * Starts or reads a scenario after clearing the assault marks, and answers questions about titles,
 * formations and terrain names from the state the lower layers hold.
 */
#include "gamedata/scenario.h"

void CScenario::NewScenario() {
    ClearAssaultMarks();
    Reset();
}

bool CScenario::ReadScenario(platform::TextReader& in, bool stampCurrentVersion) {
    ClearAssaultMarks();
    return ReadScenarioFile(in, stampCurrentVersion);
}

const char* CScenario::GetTitle() const {
    return Header().title.Length() != 0 ? Header().title.c_str() : GetParameters().title.c_str();
}

bool CScenario::HexHasUnitOfOrg(int c, int r, const COrgNode* node) const {
    if (!node) return true;
    if (const CUnitList* stack = GetStack(c, r))
        for (const UnitRecord& unit : *stack)
            if (unit.orgNode && node->IsAncestorOf(unit.orgNode)) return true;
    return false;
}

// Each matching hex weighs the same however many units it holds.
HexPos CScenario::GetFormationCentre(const COrgNode* node) const {
    int64_t sumC = 0, sumR = 0, count = 0;
    for (int c = 0; c < GetMap().GetColumns(); ++c)
        for (int r = 0; r < GetMap().GetRows(); ++r) {
            // For no node HexHasUnitOfOrg accepts every hex, so this first test is what keeps
            // empty hexes out of the mean.
            if (!(HexHasUnits(c, r) || IsStackSpottedByEnemy(c, r)) || !HexHasUnitOfOrg(c, r, node)) continue;
            sumC += c;
            sumR += r;
            ++count;
        }
    if (count == 0) return HexPos{0, 0};
    // The division drops the fraction: columns 3 and 6 give 4.
    return HexPos{static_cast<int32_t>(sumC / count), static_cast<int32_t>(sumR / count)};
}

const char* CScenario::GetTerrainName(int c, int r) const {
    // Goes by the effective terrain, so only a hex that still counts as water gets this name.
    if (GetEffectiveTerrain(c, r) == kTerrainWater && Header().conditions.water == kWaterFrozen) return "Frozen";
    return GetMap().GetTerrainName(c, r);
}

bool CScenario::IsBeachOrShallowWater(int c, int r) const {
    int terrain = GetEffectiveTerrain(c, r);
    return terrain == kTerrainBeach || terrain == kTerrainShallowWater;
}
