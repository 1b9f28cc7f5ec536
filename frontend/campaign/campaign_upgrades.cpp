/*
 * Swaps units of the campaign tree, in place, for variants whose date window holds the battle's
 * date. ApplyOrganizationUpgrades walks the tree and hands each node that NeedsUpgrade picks to
 * UpgradeUnit, which chooses a variant, expands it, moves the headquarters platoon over, copies
 * platoon values through a roster and frees the old node. The checks that can fail come before the
 * first change to the tree, so a refused upgrade leaves it whole. Selection states should be
 * cleared first, because the upgrade roster leaves out childless selected nodes.
 */
#include "frontend/campaign/campaign_upgrades.h"

#include "frontend/campaign/campaign_roster.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/oob_builder.h"

namespace frontend {

namespace {

// Depth first over one node's subtree (its siblings are not searched).
UnitNode* FindInSubtree(UnitNode* node, const std::string& designation, bool withSiblings = false) {
    // The outer call stops after the node itself; the recursive call passes true, so children are
    // walked along with their siblings.
    for (UnitNode* n = node; n; n = withSiblings ? n->nextSibling : nullptr) {
        if (n->designation == designation) return n;
        if (UnitNode* found = FindInSubtree(n->firstChild, designation, true)) return found;
    }
    return nullptr;
}

// Equal, or equal in all but the last three characters at the same length above 3: "P12401"
// matches "P12406" because both begin with "P12".
bool MatchesPlayerFormation(const std::string& candidate, const std::string& designation) {
    if (candidate == designation) return true;
    return candidate.size() == designation.size() && candidate.size() > 3 &&
           candidate.compare(0, candidate.size() - 3, designation, 0, designation.size() - 3) == 0;
}

UnitNode* FindNewPlayerFormation(UnitNode* node, const std::string& designation, bool withSiblings = false) {
    for (UnitNode* n = node; n; n = withSiblings ? n->nextSibling : nullptr) {
        if (MatchesPlayerFormation(n->designation, designation)) return n;
        if (UnitNode* found = FindNewPlayerFormation(n->firstChild, designation, true)) return found;
    }
    return nullptr;
}

// The caller must have unlinked the platoon already, since its old parent and sibling links are
// overwritten here.
void InsertFirstChild(UnitNode* platoon, UnitNode* formation) {
    platoon->parent = formation;
    platoon->nextSibling = formation->firstChild;
    formation->firstChild = platoon;
    if (!formation->lastChild) formation->lastChild = platoon;
}

void DetachFirstChild(UnitNode* formation) {
    UnitNode* child = formation->firstChild;
    formation->firstChild = child->nextSibling;
    // A first child that is also the last was the only one, so the formation is now empty.
    if (formation->lastChild == child) formation->lastChild = nullptr;
    child->nextSibling = nullptr;
    child->parent = nullptr;
}

// "12th" gives 12 and "0" gives 0; a name without a leading digit gives -1, which keeps it apart
// from a real zero.
int LeadingNumber(const std::string& name) {
    int n = 0;
    std::size_t i = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) n = n * 10 + (name[i] - '0');
    return i ? n : -1;
}

}  // namespace

bool NeedsUpgrade(const UnitNode* node, int32_t date) {
    return node && node->nextVariant && !IsDateInWindow(date, node->dateFrom, node->dateTo);
}

// The variant list is searched in order and the first one that fits wins; before ends as the entry
// ahead of it, where the list is cut later.
bool UpgradeUnit(UnitNode* node, int32_t date, std::string& playerDesignation) {
    UnitNode* before = node;
    UnitNode* variant = node->nextVariant;
    while (variant && !IsDateInWindow(date, variant->dateFrom, variant->dateTo)) {
        before = variant;
        variant = variant->nextVariant;
    }
    if (!variant || variant->designation == node->designation) return false;

    // The node's place in its parent's children, found before anything moves.
    UnitNode* parent = node->parent;
    UnitNode* previous = nullptr;
    if (!parent) return false;
    UnitNode* at = parent->firstChild;
    for (; at && at != node; at = at->nextSibling) previous = at;
    if (!at) return false;

    bool expanded = false;
    if (!IsPlatoonDesignation(variant->designation)) {
        int number = LeadingNumber(node->name);
        // Set before the expansion; a name without a leading number leaves the global as it was.
        if (number >= 0) g_lastUnitNumber = number;
        ExpandOrganization(variant, date);
        expanded = true;
    }
    // A refused upgrade takes the built children off the variant again, so that it stays in the
    // node's list as a bare template.
    auto dropExpansion = [&]() {
        if (!expanded) return;
        FreeUnitTree(variant->firstChild);
        variant->firstChild = variant->lastChild = nullptr;
    };

    UnitNode* formation = FindInSubtree(node, playerDesignation);
    // The first child of the player's formation is taken to be the headquarters platoon, which is
    // where AddCommanderHqPlatoon puts it.
    if (formation && formation->firstChild) {
        UnitNode* target = FindNewPlayerFormation(variant, playerDesignation);
        if (!target) {
            dropExpansion();
            return false;
        }
        UnitNode* platoon = formation->firstChild;
        DetachFirstChild(formation);
        InsertFirstChild(platoon, target);
        playerDesignation = target->designation;
    }

    bool withHq = g_rosterWithHq;
    g_rosterWithHq = false;
    CampaignRoster roster;
    UnitNode* next = node->nextSibling;
    // The sibling link is cut only while the roster is built, so that neighbouring units do not
    // get into it; the flag is put back as well.
    node->nextSibling = nullptr;
    BuildRoster(roster, node, ROSTER_MODE_UPGRADE);
    node->nextSibling = next;
    g_rosterWithHq = withHq;
    CopyRosterToVariant(roster, variant);

    // The variant takes the node's place and keeps the later variants.
    before->nextVariant = nullptr;
    if (previous)
        previous->nextSibling = variant;
    else
        parent->firstChild = variant;
    if (parent->lastChild == node) parent->lastChild = variant;
    variant->parent = parent;
    variant->nextSibling = next;
    // With its links to sibling, parent and chosen variant cut, freeing the node cannot reach the
    // part of the tree that stays.
    node->nextSibling = nullptr;
    node->parent = nullptr;
    FreeUnitSubtree(node);
    return true;
}

bool ApplyOrganizationUpgrades(UnitNode* tree, int32_t date, std::string& playerDesignation) {
    bool any = false;
    for (UnitNode* n = tree; n;) {
        // Both links are read before the upgrade, which frees n. A node without a parent is
        // refused by UpgradeUnit, so the caller's root pointer stays good.
        UnitNode* next = n->nextSibling;
        UnitNode* children = n->firstChild;
        if (NeedsUpgrade(n, date) && UpgradeUnit(n, date, playerDesignation)) {
            // The new unit was built for the date: nothing under it needs upgrading.
            any = true;
        } else if (children) {
            // The call stands left of the "or": the other way round, an earlier upgrade would skip
            // the remaining subtrees.
            any = ApplyOrganizationUpgrades(children, date, playerDesignation) || any;
        }
        n = next;
    }
    return any;
}

void ClearSelectionStates(UnitNode* tree) {
    for (UnitNode* n = tree; n; n = n->nextSibling) {
        n->state = UNIT_STATE_NONE;
        ClearSelectionStates(n->firstChild);
    }
}

}  // namespace frontend
