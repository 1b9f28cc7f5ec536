#pragma once
// Force selection: for each side an organization (a corps of the side's
// nation valid at the date, unless the caller gave a tree), then the
// formations and platoons that take part, marked with UNIT_STATE_SELECTED.
// Selection spends ten role budgets ("forces%d.dat" needs in percent of the
// side's points) in passes of rising chance, then borrows what is left.
// Every step goes to "campaign.log".
#include <cstdint>
#include <string>

#include "frontend/generator/battle_generator.h"

namespace frontend {

inline constexpr int ORG_ROLE_TANK = 0;
inline constexpr int ORG_ROLE_INFANTRY = 2;

// The role digit wanted for the corps the generator picks is
// g_generatorOrgType (generator_state.h).

struct ForceNeeds {
    int32_t side[2][kRoleCount];
};

// The whole selection for both sides. False (after a message) when a side
// has no organization: then no battle may be written.
bool ChooseForces(BattleGenerator& record);
// A corps of the nation built at the record's date; none (after a message)
// when the nation has no corps for the date.
UnitNode* PickCorpsOrganization(BattleGenerator& record, int nation);
void SelectForcesForSide(BattleGenerator& record, int32_t needs[kRoleCount], int level, UnitNode* tree, int side);

// Depth first, the node, its children, then its following siblings; a node
// matches when its designation contains the text (never for an empty text).
UnitNode* FindUnitByDesignation(UnitNode* tree, const std::string& text);
// Selects everything selectable under the formation; returns the cost.
int32_t SelectWholeOrganization(UnitNode* tree, const std::string& designation);
std::string GetOrganizationName(UnitNode* tree, const std::string& designation);
// Every candidate under the formation lowers its role's need by its cost.
void SubtractPresentUnits(UnitNode* tree, const std::string& designation, int32_t needs[kRoleCount]);
void MarkAttachedPlatoons(UnitNode* node);
// The node itself when selected; the top of the only child subtree that holds
// a selection; the node when several do; none when none does.
UnitNode* TopSelectedNode(UnitNode* node);

// A formation of platoons, or a platoon of a regiment in role 0 or 4.
bool IsSelectableForce(const UnitNode* node);
// The sum over the direct children of cost x strength.
int32_t SumChildCost(const UnitNode* node);
bool IsAttachedPlatoon(const UnitNode* node);  // 'P' with size digit '3'

// The passes (exposed for tests).
void RunSelectionPass(UnitNode* tree, int percent, int32_t needs[kRoleCount]);
void RunRolePass(UnitNode* tree, int percent, int role, int32_t needs[kRoleCount]);
void RunBorrowPass(UnitNode* tree, int32_t& remainder, int32_t needs[kRoleCount]);

}  // namespace frontend
