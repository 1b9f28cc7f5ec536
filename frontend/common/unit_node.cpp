/*
 * Builds, searches and frees the unit tree, and reads the fields packed into designation strings.
 * Nodes are linked by raw pointers: AttachChild hangs a node under its parent, and freeing follows
 * child and variant links from the top, so a subtree must be unlinked from its parent and siblings
 * before it is freed alone. The designation readers work on fixed character positions and check
 * the length before indexing.
 */
#include "frontend/common/unit_node.h"

#include "frontend/common/generation_inputs.h"

#include <vector>

namespace frontend {

int32_t g_nextUnitId = 0;

int32_t TakeNextUnitId() { return g_nextUnitId++; }

void ResetUnitNode(UnitNode& node) { node = UnitNode{}; }

void FreeUnitSubtree(UnitNode* node) {
    if (!node) return;
    // Children and variants are freed without recursion on sibling chains, so
    // long lists cannot exhaust the stack.
    std::vector<UnitNode*> pending{node};
    while (!pending.empty()) {
        UnitNode* n = pending.back();
        pending.pop_back();
        for (UnitNode* c = n->firstChild; c;) {
            UnitNode* next = c->nextSibling;
            pending.push_back(c);
            c = next;
        }
        if (n->nextVariant) pending.push_back(n->nextVariant);
        delete n;
    }
}

void FreeUnitTree(UnitNode* node) {
    while (node) {
        // The link is read first because FreeUnitSubtree deletes the node that holds it.
        UnitNode* next = node->nextSibling;
        FreeUnitSubtree(node);
        node = next;
    }
}

void SetDesignation(UnitNode& node, std::string_view designation) {
    node.designation.assign(designation.substr(0, kDesignationLength));
}

char DesignationLetter(std::string_view d) { return d.empty() ? '\0' : d[0]; }

int DesignationNation(std::string_view d) {
    if (d.size() < 3) return 0;
    return (d[1] - '0') * 10 + (d[2] - '0');
}

char DesignationSizeDigit(std::string_view d) { return d.size() < 4 ? '\0' : d[3]; }

bool IsPlatoonDesignation(std::string_view d) { return DesignationLetter(d) == 'P'; }

bool IsHqPlatoon(const UnitNode* node) {
    return node && IsPlatoonDesignation(node->designation) && DesignationSizeDigit(node->designation) == '4';
}

bool IsNeverBuilt(std::string_view d) { return d.size() >= 7 && d.substr(4, 3) == "999"; }

// Window ends are yymm00, so to + 31 takes in the whole last month: 440600 admits dates up to
// 440631.
bool IsDateInWindow(int32_t date, int32_t from, int32_t to) { return date >= from && date <= to + 31; }

void AttachChild(UnitNode* node, UnitNode* parent) {
    if (!node) return;
    // The node becomes the tail, so a link left from an earlier chain would pull its old siblings
    // in too.
    node->nextSibling = nullptr;
    if (!parent) {
        node->parent = nullptr;
        node->firstChild = nullptr;
        node->lastChild = nullptr;
        return;
    }
    node->parent = parent;
    // Walked from the first child: other code (upgrades, saves) relinks
    // children without keeping the last-child link.
    UnitNode* tail = parent->firstChild;
    if (!tail) {
        parent->firstChild = node;
    } else {
        while (tail->nextSibling) tail = tail->nextSibling;
        tail->nextSibling = node;
    }
    parent->lastChild = node;
}

int CountUnitVariants(const UnitNode* node) {
    int n = 0;
    for (const UnitNode* v = node ? node->nextVariant : nullptr; v; v = v->nextVariant) ++n;
    return n;
}

bool NationMatches(int a, int b) { return a == b; }

int DesignationRole(std::string_view d) {
    if (d.size() < 5 || d[4] < '0' || d[4] > '9') return -1;
    return d[4] - '0';
}

int UnitNodeRole(const UnitNode* node) {
    if (!node) return -1;
    const UnitNode* n = node;
    while (n && IsPlatoonDesignation(n->designation)) n = n->parent;
    // When the climb runs past the root, every ancestor was a platoon and the node's own digit is
    // used.
    return DesignationRole(n ? n->designation : node->designation);
}

int DesignationAsNumber(std::string_view d) {
    std::size_t i = 1;
    while (i < d.size() && d[i] == '0') ++i;
    // 64 bits leave room for the step that passes INT32_MAX, so the check can come after the
    // multiplication. P00123 gives 123, a bare P gives 0.
    int64_t n = 0;
    for (; i < d.size() && d[i] >= '0' && d[i] <= '9'; ++i) {
        n = n * 10 + (d[i] - '0');
        if (n > INT32_MAX) return -1;
    }
    return static_cast<int>(n);
}

int DesignationNumber(std::string_view d) {
    if (d.size() < 8) return -1;
    int n = 0;
    // C1230045 gives 45, from its characters 045.
    for (std::size_t i = 5; i < 8; ++i) {
        if (d[i] < '0' || d[i] > '9') return -1;
        n = n * 10 + (d[i] - '0');
    }
    return n;
}

// Recursion goes down child levels while siblings are looped over; variants are not searched.
UnitNode* FindUnitById(UnitNode* tree, int32_t id) {
    for (UnitNode* n = tree; n; n = n->nextSibling) {
        if (n->unitId == id) return n;
        if (UnitNode* found = FindUnitById(n->firstChild, id)) return found;
    }
    return nullptr;
}

}  // namespace frontend
