#pragma once
// The organization tree of a scenario's forces and its ".org" text format:
//   1                      version
//   next-number
//   month year
//   node lines, depth first: indent, level letter, reference, number, rating, name;
//   a formation's children are indented 4 more and closed by "End".
#include <cstdint>
#include <functional>
#include <string>

#include "gamedata/heap_string.h"
#include "gamedata/linked_list.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

class COrgFormation;

// A leaf: a platoon or a leader (level 0).
class COrgNode {
public:
    explicit COrgNode(int32_t level = 0) : level(level) {}
    virtual ~COrgNode() = default;
    COrgNode(const COrgNode&) = delete;
    COrgNode& operator=(const COrgNode&) = delete;

    virtual void SetMorale(int32_t newRating) { rating = newRating; }
    // Reads the rest of a node line after its level letter; a failed stream
    // means the node is unusable.
    virtual platform::TextReader& Read(platform::TextReader& in);
    virtual void Write(platform::TextWriter& out, int indent) const;
    virtual void ClearMark() { mark = 0; }
    // Depth first, in order.
    virtual COrgNode* FindByNumber(int32_t wanted);
    virtual void CollectAll(CLinkedList<COrgNode*>& out);
    virtual void CollectUnits(CLinkedList<COrgNode*>& out);
    // Leaders: the last two digits of the reference become the rating (+5 for
    // the senior ones, whose old digits were above 5).
    virtual void SetCommandRating(int32_t commandRating);
    virtual bool IsLeader() const;
    virtual bool HasSubFormation() const { return false; }
    // For a leader the last two digits of the reference (less 5 for the
    // senior ones); 0 for every other node.
    int32_t GetCommandRating() const;
    virtual COrgFormation* AsFormation() { return nullptr; }
    virtual const COrgFormation* AsFormation() const { return nullptr; }

    // The text with every parenthesised remark removed.
    void SetName(const char* text);
    void MarkWithAncestors();
    // True when node is this one or lies below it.
    bool IsAncestorOf(const COrgNode* node) const;
    // The first non-leader of a company.
    bool IsCompanyHeadquarters() const;
    // How many formations lie above this node.
    int Depth() const;

    int32_t level;
    uint32_t reference = 0;
    int32_t number = 0;
    int32_t rating = 0;
    CHeapString name;
    COrgFormation* parent = nullptr;
    int32_t mark = 0;

protected:
    void WriteLine(platform::TextWriter& out, int indent) const;
};

// A formation (levels 1 to 7) and its children, which it owns.
class COrgFormation : public COrgNode {
public:
    // Deeper nesting than this fails the reading, so a hostile file cannot
    // exhaust the stack.
    static constexpr int kMaxDepth = 32;

    explicit COrgFormation(int32_t level) : COrgNode(level) {}
    ~COrgFormation() override { DeleteChildren(); }

    void SetMorale(int32_t newRating) override;
    platform::TextReader& Read(platform::TextReader& in) override;
    void Write(platform::TextWriter& out, int indent) const override;
    void ClearMark() override;
    COrgNode* FindByNumber(int32_t wanted) override;
    void CollectAll(CLinkedList<COrgNode*>& out) override;
    void CollectUnits(CLinkedList<COrgNode*>& out) override;
    void SetCommandRating(int32_t commandRating) override;
    bool IsLeader() const override;  // some child is a leader
    bool HasSubFormation() const override;
    COrgFormation* AsFormation() override { return this; }
    const COrgFormation* AsFormation() const override { return this; }

    // Takes ownership.
    void AddChild(COrgNode* child);
    void DeleteChildren();

    CLinkedList<COrgNode*> children;
};

// Removes every "(...)" group; the character right after a ')' is kept
// unexamined, and a '(' without a ')' drops the rest.
void StripParenthesised(std::string& text);

// A new node for a level letter: a formation for C B R G D K A, else a leaf.
COrgNode* CreateOrgNode(char letter, COrgFormation* parent);

// The organization file; the organization editor's document.
class COrgTree {
public:
    COrgTree() = default;
    COrgTree(const COrgTree&) = delete;
    COrgTree& operator=(const COrgTree&) = delete;
    ~COrgTree() { Clear(); }

    // Replaces the tree. Success is a stream that has not failed afterwards; a
    // version other than 1 fails. The next number is raised above the highest
    // number read.
    platform::TextReader& Read(platform::TextReader& in);
    void Write(platform::TextWriter& out) const;

    COrgNode* FindByNumber(int32_t wanted) const;
    void ClearMarks();
    void CollectAll(CLinkedList<COrgNode*>& out) const;
    int32_t HighestNumber() const;  // -1 for an empty tree
    void Clear();
    // Takes ownership.
    void AddTopLevel(COrgNode* node) { nodes.Append(node); }
    void Swap(COrgTree& other);

    // Editing, as the organization editor does it. Numbers are handed out
    // only when nodes are added or appended; the moves keep them.
    // Takes ownership: numbers the subtree, gives it the morale, appends it
    // to the top level.
    void AddNode(COrgNode* node, int32_t morale);
    // Moves every top-level node of other, renumbered, to the end of this tree.
    void AppendTree(COrgTree& other);
    // Pre-order, from the next number on.
    void Renumber(COrgNode* node);
    // Unlinks the node and deletes it with its subtree.
    void RemoveNode(COrgNode* node);
    // Within the node's own list; up and down wrap around.
    void MoveToTop(COrgNode* node);
    void MoveToBottom(COrgNode* node);
    void MoveUp(COrgNode* node);
    void MoveDown(COrgNode* node);
    // To the end of the grandparent's children (or the top level); fails for
    // a top-level node.
    bool Raise(COrgNode* node);
    // Into the preceding sibling, which must be of a higher level and of the
    // node's side (nationSide maps a nation to its side).
    bool Lower(COrgNode* node, const std::function<int(int nation)>& nationSide);
    // The list that holds the node: its parent's children or the top level.
    CLinkedList<COrgNode*>& SiblingsOf(const COrgNode* node);

    CLinkedList<COrgNode*> nodes;
    int32_t version = 1;
    int32_t nextNumber = 0;
    int32_t month = 6;
    int32_t year = 41;
};
