#pragma once
// The game-state object of the scenario editor: one scenario and the game's
// data around it, as a chain of nineteen layers from CGameStateRoot up:
//   CGameStateRoot, CWeaponLayer, CScenarioData, CUnitVisibilityLayer,
//   CHexDirectionLayer, CReservedLayer, CParameterLayer, CLineOfSightLayer,
//   CHexIntPairLayer, CUnitStateLayer, CAssaultLayer, CFireRulesLayer,
//   CDirectedHexLayer, CUnitLookupLayer, CIntPairStateLayer,
//   CHexPairStateLayer, CHexByteMapLayer, CCommandRangeLayer, CScenario.
// Construction reads the catalogue and parameter files of the current folder;
// Load (after naming the map and organization files, or through reading a
// scenario) reads the rest.
#include "gamedata/scenario_layers.h"

class CScenario : public CCommandRangeLayer {
public:
    CScenario() = default;

    // An empty scenario on the current map and organization.
    void NewScenario();
    // Reads a scenario file (see CScenarioData::ReadScenarioFile).
    bool ReadScenario(platform::TextReader& in, bool stampCurrentVersion);

    // The scenario's title, or the main parameter file's when it has none.
    const char* GetTitle() const;
    // True for no node, else when a unit of the hex belongs to the node or below it.
    bool HexHasUnitOfOrg(int c, int r, const COrgNode* node) const;
    // The mean hex of the formation's units on the map ((0, 0) when none);
    // all units for no node.
    HexPos GetFormationCentre(const COrgNode* node) const;
    // "Frozen" for water in a frozen scenario, else the map's name.
    const char* GetTerrainName(int c, int r) const;
    bool IsBeachOrShallowWater(int c, int r) const;
};
