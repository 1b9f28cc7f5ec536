#pragma once
// The game-state object of the scenario editor: one scenario and the game's
// data around it, as a chain of nineteen layers from CGameStateRoot up, each
// with the files that declare (.h) and implement (.cpp) it:
//   CGameStateRoot       game_state.h    game_state.cpp
//   CWeaponLayer         game_state.h    game_state.cpp, scenario_data.cpp
//   CScenarioData        scenario_data.h (its .cpp files are listed there)
//   CUnitVisibilityLayer scenario_layers.h  scenario_layers.cpp, rule_layers.cpp
//   CHexDirectionLayer   scenario_layers.h  scenario_layers.cpp
//   CReservedLayer       scenario_layers.h  scenario_layers.cpp
//   CParameterLayer      scenario_layers.h  scenario_layers.cpp, stacking_rules.cpp
//   CLineOfSightLayer    scenario_layers.h  scenario_layers.cpp, line_of_sight.cpp
//   CHexIntPairLayer     scenario_layers.h  scenario_layers.cpp, rule_layers.cpp
//   CUnitStateLayer      scenario_layers.h  rule_layers.cpp
//   CAssaultLayer        scenario_layers.h  scenario_layers.cpp
//   CFireRulesLayer      scenario_layers.h  rule_layers.cpp
//   CDirectedHexLayer    scenario_layers.h  (header only)
//   CUnitLookupLayer     scenario_layers.h  rule_layers.cpp
//   CIntPairStateLayer   scenario_layers.h  (header only)
//   CHexPairStateLayer   scenario_layers.h  scenario_layers.cpp
//   CHexByteMapLayer     scenario_layers.h  scenario_layers.cpp
//   CCommandRangeLayer   scenario_layers.h  rule_layers.cpp
//   CScenario            scenario.h      scenario.cpp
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
