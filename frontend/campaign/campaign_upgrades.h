#pragma once
// Organization upgrades between two battles of a dynamic campaign: a unit
// whose own date window no longer holds the battle's date is replaced by
// its first variant that does, built anew from the templates, with the
// experience and morale of its platoons passed on and the commander's
// headquarters platoon moved into the new formation.
#include <cstdint>
#include <string>

#include "frontend/common/unit_node.h"

namespace frontend {

// The node has variants and its own window does not hold the date.
bool NeedsUpgrade(const UnitNode* node, int32_t date);
// Replaces the node in its tree by its variant for the date; the node and
// what stays of it are freed. The designation of the player's formation
// follows the formation when the variant numbers it differently. False
// (the tree unchanged) when no variant fits, the variant is the same unit,
// the node has no place in a parent, or the commander's platoon would have
// no formation to go to.
bool UpgradeUnit(UnitNode* node, int32_t date, std::string& playerDesignation);
// The walk over the tree; true when any unit was upgraded.
bool ApplyOrganizationUpgrades(UnitNode* tree, int32_t date, std::string& playerDesignation);
// State 0 for the whole tree.
void ClearSelectionStates(UnitNode* tree);

}  // namespace frontend
