/*
 * Picks the units that fight a generated battle: two organization trees are taken from the record
 * or built, a row of needs per role is read for each side, and tree nodes are marked selected
 * while their cost is charged to those needs. ChooseForces drives this and calls
 * SelectForcesForSide once per side, which turns percentages into points and then runs the role,
 * selection and borrow passes in that order. The passes share the needs array and the node states,
 * so a later pass sees what the earlier ones took. g_generatorOrgType carries the tank or infantry
 * choice from the corps pick to the final split of the needs.
 */
#include "frontend/generator/force_selection.h"

#include "frontend/campaign/campaign_record.h"
#include "frontend/campaign/campaign_state.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/generator_state.h"
#include "platform/core/text_writer.h"

namespace frontend {

int32_t g_generatorOrgType = ORG_ROLE_TANK;

namespace {

bool HasChildren(const UnitNode* n) { return n->firstChild != nullptr; }

// The need index of a node's role, or -1 when the role is no digit.
int RoleIndex(const UnitNode* node) {
    int role = UnitNodeRole(node);
    return role >= 0 && role < kRoleCount ? role : -1;
}

// The state is set first because MarkAttachedPlatoons does nothing for an unselected node. The
// platoons it marks along with this one are not charged to needs. The format must take two strings
// and two integers, in that order.
void Select(UnitNode* node, int32_t cost, int role, int32_t needs[kRoleCount], const char* format) {
    node->state = UNIT_STATE_SELECTED;
    needs[role] -= cost;
    MarkAttachedPlatoons(node);
    GeneratorLog(format, node->designation.c_str(), node->name.c_str(), cost, role);
    GeneratorLogNeeds("", needs);
}

// A candidate without children is marked "*" except in the role passes.
void LogConsidering(const UnitNode* node, int32_t cost, bool borrow, bool markChildless) {
    const char* star = !HasChildren(node) && markChildless ? "*" : "";
    if (borrow)
        GeneratorLog("%sconsidering force (for borrow) = %s %s [%d]", star, node->designation.c_str(),
                     node->name.c_str(), cost);
    else
        GeneratorLog("%sconsidering force = %s %s [%d]", star, node->designation.c_str(), node->name.c_str(), cost);
}

// A node is taken only if its cost fits what its role still needs: with 40 left, a force of 30
// leaves 10 and a later one of 12 is refused. The roll comes before the state test, so candidates
// that are already selected use up random numbers too.
void SelectionWalk(UnitNode* list, int percent, int32_t needs[kRoleCount]) {
    for (UnitNode* n = list; n; n = n->nextSibling) {
        int role = RoleIndex(n);
        if (IsSelectableForce(n) && role >= 0 && needs[role] != 0) {
            int32_t cost = SumChildCost(n);
            int d100 = Random(100);
            LogConsidering(n, cost, false, true);
            if (d100 < percent && needs[role] >= cost && n->state != UNIT_STATE_SELECTED && !IsAttachedPlatoon(n))
                Select(n, cost, role, needs, "force selected = %s %s, cost = %d, role = %d");
        }
        SelectionWalk(n->firstChild, percent, needs);
    }
}

void RoleWalk(UnitNode* list, int percent, int wanted, int32_t needs[kRoleCount]) {
    for (UnitNode* n = list; n && needs[wanted] != 0; n = n->nextSibling) {
        int role = RoleIndex(n);
        if (IsSelectableForce(n) && role >= 0 && needs[role] != 0) {
            int32_t cost = SumChildCost(n);
            int d100 = Random(100);
            LogConsidering(n, cost, true, false);
            if (d100 < percent && role == wanted && n->state != UNIT_STATE_SELECTED && !IsAttachedPlatoon(n)) {
                n->state = UNIT_STATE_SELECTED;
                needs[role] -= cost;
                // The cost is not compared with the need here, so a force of 30 taken against a
                // need of 10 leaves -20. Setting it to 0 ends the loops at all levels of the
                // recursion; a negative value would pass their test and let more units in.
                if (needs[wanted] < 0) needs[wanted] = 0;
                GeneratorLog("force selected = %s %s, cost = %d, role = %d", n->designation.c_str(),
                             n->name.c_str(), cost, role);
                GeneratorLogNeeds("", needs);
                MarkAttachedPlatoons(n);
            }
        }
        RoleWalk(n->firstChild, percent, wanted, needs);
    }
}

// Cost is limited by the remainder over all roles, not by the need of the unit's own role, which
// only sets the odds. With a remainder of 60 and a need of 20, a force of 45 is taken on a roll
// below 40; that leaves 15 and -25, and the negative need then rules out further units of that
// role.
void BorrowWalk(UnitNode* list, int32_t& remainder, int32_t needs[kRoleCount]) {
    for (UnitNode* n = list; n && remainder >= 1; n = n->nextSibling) {
        int role = RoleIndex(n);
        if (IsSelectableForce(n) && !IsPlatoonDesignation(n->designation) && role >= 0 && needs[role] != 0) {
            int32_t cost = SumChildCost(n);
            int d100 = Random(100);
            LogConsidering(n, cost, true, true);
            if (d100 < 2 * needs[role] && remainder >= cost && n->state != UNIT_STATE_SELECTED &&
                !IsAttachedPlatoon(n)) {
                remainder -= cost;
                Select(n, cost, role, needs, "force selected (with borrow) = %s %s, cost = %d, role = %d");
            }
        }
        BorrowWalk(n->firstChild, remainder, needs);
    }
}

// Platoons and candidates of a sibling list, for SelectWholeOrganization.
int32_t SelectAllUnder(UnitNode* list) {
    int32_t total = 0;
    for (UnitNode* n = list; n; n = n->nextSibling) {
        if (IsSelectableForce(n)) {
            n->state = UNIT_STATE_SELECTED;
            total += SumChildCost(n);
            MarkAttachedPlatoons(n);
        } else if (IsPlatoonDesignation(n->designation) && !IsAttachedPlatoon(n)) {
            // A platoon met here hangs directly under a larger formation, so it is charged its own
            // cost times strength instead of the sum of its children.
            n->state = UNIT_STATE_SELECTED;
            total += n->cost * n->strength;
            MarkAttachedPlatoons(n);
        }
        // Going below a selected node would count its children twice, since their cost is already
        // in the total.
        if (n->state != UNIT_STATE_SELECTED && n->state != UNIT_STATE_RESERVE) total += SelectAllUnder(n->firstChild);
    }
    return total;
}

// The root is handled with withSiblings false, so its neighbours in the tree are not charged;
// below it whole sibling lists are. Node states stay as they are, and a need may drop below zero.
void SubtractUnder(UnitNode* node, int32_t needs[kRoleCount], bool withSiblings) {
    for (UnitNode* n = node; n; n = withSiblings ? n->nextSibling : nullptr) {
        int role = RoleIndex(n);
        if (IsSelectableForce(n) && role >= 0) needs[role] -= SumChildCost(n);
        SubtractUnder(n->firstChild, needs, true);
    }
}

bool HoldsSelection(const UnitNode* node) {
    if (node->state == UNIT_STATE_SELECTED) return true;
    for (const UnitNode* c = node->firstChild; c; c = c->nextSibling)
        if (HoldsSelection(c)) return true;
    return false;
}

}  // namespace

// Null gives false, which MarkAttachedPlatoons relies on when a parent has fewer than two
// children.
bool IsAttachedPlatoon(const UnitNode* node) {
    return node && IsPlatoonDesignation(node->designation) && DesignationSizeDigit(node->designation) == '3';
}

bool IsSelectableForce(const UnitNode* node) {
    if (!node) return false;
    if (IsPlatoonDesignation(node->designation)) {
        int role = UnitNodeRole(node);
        return node->parent && DesignationLetter(node->parent->designation) == 'R' && (role == 0 || role == 4);
    }
    // Any other node qualifies when it has no grandchildren, so a childless one passes as well, at
    // a cost of 0.
    for (const UnitNode* c = node->firstChild; c; c = c->nextSibling)
        if (c->firstChild) return false;
    return true;
}

// Counts direct children only: two children with cost 3, strength 4 and cost 5, strength 2 give 12
// + 10 = 22. Null gives 0.
int32_t SumChildCost(const UnitNode* node) {
    int32_t total = 0;
    for (const UnitNode* c = node ? node->firstChild : nullptr; c; c = c->nextSibling) total += c->cost * c->strength;
    return total;
}

// Only the first two children of the parent are looked at, and nothing happens when the parent has
// role 1 or the node is a root.
void MarkAttachedPlatoons(UnitNode* node) {
    if (!node || node->state != UNIT_STATE_SELECTED || !node->parent) return;
    if (UnitNodeRole(node->parent) == 1) return;
    UnitNode* first = node->parent->firstChild;
    UnitNode* second = first ? first->nextSibling : nullptr;
    for (UnitNode* c : {first, second})
        if (IsAttachedPlatoon(c)) c->state = UNIT_STATE_SELECTED;
}

// Descends while exactly one branch holds a selection and stops where two or more do, so the
// result is the lowest node that covers the whole selection. Null means nothing is selected.
UnitNode* TopSelectedNode(UnitNode* node) {
    if (!node) return nullptr;
    if (node->state == UNIT_STATE_SELECTED) return node;
    UnitNode* only = nullptr;
    int count = 0;
    for (UnitNode* c = node->firstChild; c; c = c->nextSibling) {
        if (HoldsSelection(c)) {
            only = c;
            ++count;
        }
    }
    if (count == 0) return nullptr;
    return count == 1 ? TopSelectedNode(only) : node;
}

UnitNode* FindUnitByDesignation(UnitNode* tree, const std::string& text) {
    // An empty text would be found in the first designation, so it has to be turned away before
    // the search. Otherwise the first node in depth-first order that contains the text wins.
    if (text.empty()) return nullptr;
    for (UnitNode* n = tree; n; n = n->nextSibling) {
        if (n->designation.find(text) != std::string::npos) return n;
        if (UnitNode* found = FindUnitByDesignation(n->firstChild, text)) return found;
    }
    return nullptr;
}

int32_t SelectWholeOrganization(UnitNode* tree, const std::string& designation) {
    UnitNode* found = FindUnitByDesignation(tree, designation);
    if (!found) return 0;
    if (IsSelectableForce(found)) {
        found->state = UNIT_STATE_SELECTED;
        MarkAttachedPlatoons(found);
        return SumChildCost(found);
    }
    // The walk starts at the children because SelectAllUnder follows siblings; starting at the
    // found node would also select its neighbours.
    return SelectAllUnder(found->firstChild);
}

std::string GetOrganizationName(UnitNode* tree, const std::string& designation) {
    UnitNode* found = FindUnitByDesignation(tree, designation);
    return found ? found->name : std::string();
}

void SubtractPresentUnits(UnitNode* tree, const std::string& designation, int32_t needs[kRoleCount]) {
    if (UnitNode* found = FindUnitByDesignation(tree, designation)) SubtractUnder(found, needs, false);
}

void RunSelectionPass(UnitNode* tree, int percent, int32_t needs[kRoleCount]) { SelectionWalk(tree, percent, needs); }

void RunRolePass(UnitNode* tree, int percent, int role, int32_t needs[kRoleCount]) {
    // The role indexes needs directly in RoleWalk, so one outside the range must not get there.
    if (role >= 0 && role < kRoleCount) RoleWalk(tree, percent, role, needs);
}

void RunBorrowPass(UnitNode* tree, int32_t& remainder, int32_t needs[kRoleCount]) {
    BorrowWalk(tree, remainder, needs);
}

UnitNode* PickCorpsOrganization(BattleGenerator& record, int nation) {
    std::vector<std::string> corps = ListCorpsOrganizations(nation, record.date, g_generatorOrgType);
    if (corps.empty()) {
        // The change outlasts this call: a second side picked afterwards starts with infantry, and
        // ChooseForces splits the needs by it.
        g_generatorOrgType = ORG_ROLE_INFANTRY;
        corps = ListCorpsOrganizations(nation, record.date, g_generatorOrgType);
    }
    if (corps.empty()) {
        ShowGeneratorMessage(platform::StrPrintf("No corps of the %s forces is on file for %s; no battle can be "
                                                 "generated.",
                                                 NationName(nation), FormatCampaignDate(record.date).c_str()),
                             "Data Error", GeneratorMessageIcon::kError);
        return nullptr;
    }
    const std::string& chosen = corps[Random(static_cast<int>(corps.size())) - 1];
    return BuildOrganization(record.date, nation, chosen);
}

void SelectForcesForSide(BattleGenerator& record, int32_t needs[kRoleCount], int level, UnitNode* tree, int side) {
    if (!tree) return;
    int points = ReadPointsRow(level);
    // Without a campaign the record is empty and side 0 counts as the player's.
    const int playerSide = NationSide(g_campaign.nation);
    if (side == playerSide) {
        // Needs arrive as percentages and become points, rounded down: 250 points at 33 percent
        // give 82. Units already present are subtracted afterwards because their costs are in
        // points.
        for (int i = 0; i < kRoleCount; ++i) needs[i] = points * needs[i] / 100;
        SubtractPresentUnits(tree, g_campaign.designation, needs);
    } else {
        switch (g_campaign.aiLevel) {
        // Multiplying first keeps the half: 75 becomes 112, while 3 / 2 alone would be 1 in
        // integers.
        case 1: points = points * 3 / 2; break;
        case 2: points *= 2; break;
        case 3: points *= 3; break;
        default: break;
        }
        for (int i = 0; i < kRoleCount; ++i) needs[i] = points * needs[i] / 100;
    }
    GeneratorLogNeeds("Selecting units, needs =", needs);
    if (side == AttackingSide(record) && record.missionType == 5) RunRolePass(tree, 90, 0, needs);
    // This has to precede the role 1 pass, which spends the raised need. The roll is made only
    // when the need lies between 1 and 29.
    if (needs[1] > 0 && needs[1] < 30 && Random(100) < 75) needs[1] += Random(10) + 20;
    RunRolePass(tree, 85, 1, needs);
    const int passes[] = {25, 50, 90};
    for (int p : passes) {
        GeneratorLogNeeds(platform::StrPrintf("Doing %d%% pass, needs = ", p).c_str(), needs);
        RunSelectionPass(tree, p, needs);
    }
    // Overspent roles count as negative, so needs of 12, -5 and 8 leave 15 to borrow.
    int32_t remainder = 0;
    for (int i = 0; i < kRoleCount; ++i) remainder += needs[i];
    GeneratorLog("Selecting units with borrow, remainder = %d", remainder);
    RunBorrowPass(tree, remainder, needs);
}

bool ChooseForces(BattleGenerator& record) {
    int r = Random(10);
    for (int32_t& roll : g_alternativeRolls) roll = Random(100);
    g_generatorOrgType = r < 6 ? ORG_ROLE_TANK : ORG_ROLE_INFANTRY;
    if (record.missionType == 5) g_generatorOrgType = ORG_ROLE_TANK;

    // A tree that is already in the record is kept and its ownership flag is left alone; the flag
    // is written only when a tree is built here.
    if (!record.nationOrganization) {
        record.nationOrganization = PickCorpsOrganization(record, record.nation);
        record.ownsNationOrganization = record.nationOrganization != nullptr;
    }
    if (!record.enemyOrganization) {
        record.enemyOrganization = PickCorpsOrganization(record, record.enemy);
        record.ownsEnemyOrganization = record.enemyOrganization != nullptr;
    }

    ForceNeeds needs;
    const int attacking = AttackingSide(record), defending = DefendingSide(record);
    ReadForceNeeds(record.dataSetPrefix, record.missionType, 'A', record.date, attacking, needs.side[attacking]);
    ReadForceNeeds(record.dataSetPrefix, record.missionType, 'D', record.date, defending, needs.side[defending]);

    const int nationSide = NationSide(record.nation);
    // The two nations must use different rows of needs, so if both map to the same side, the enemy
    // gets the other one.
    const int enemySide = nationSide == NationSide(record.enemy) ? 1 - nationSide : NationSide(record.enemy);
    int32_t* own = needs.side[nationSide];
    int from = g_generatorOrgType == ORG_ROLE_TANK ? ORG_ROLE_TANK : ORG_ROLE_INFANTRY;
    int to = from == ORG_ROLE_TANK ? ORG_ROLE_INFANTRY : ORG_ROLE_TANK;
    // A fifth of the percentage changes role before it is turned into points, and the sum stays
    // the same: of 33, 6 are moved and 27 remain. Only the side of record.nation is shifted.
    int32_t moved = static_cast<int32_t>(0.2 * own[from]);
    own[from] -= moved;
    own[to] += moved;

    SelectForcesForSide(record, needs.side[nationSide], record.commandLevel, record.nationOrganization, nationSide);
    SelectForcesForSide(record, needs.side[enemySide], record.commandLevel, record.enemyOrganization, enemySide);
    return record.nationOrganization && record.enemyOrganization;
}

}  // namespace frontend
