/*
 * Reads, writes, searches and edits a tree of formations and leaves. COrgTree::Read takes the
 * header, then creates a top-level node for each level letter and lets it read itself; a formation
 * reads its children the same way until its End line. The lists hold bare pointers, so removing an
 * entry does not delete the node: COrgTree deletes the top level and a formation its children. An
 * edit must keep a node's parent and the list that holds it in agreement, because SiblingsOf finds
 * the list through the parent.
 */
#include "gamedata/org_tree.h"

#include <cstring>
#include <memory>
#include <utility>

#include "gamedata/nations.h"
#include "gamedata/platoon_types.h"

namespace {

bool IsFormationLetter(char c) { return c != 0 && std::strchr("CBRGDKA", c) != nullptr; }

void SkipZeros(platform::TextReader& in) {
    while (in.peek() == '0') in.get();
}

}  // namespace

// The parent is set before anything is read, since COrgFormation::Read measures its depth through
// it. An unlisted letter gives a leaf, which is written back as "P".
COrgNode* CreateOrgNode(char letter, COrgFormation* parent) {
    COrgNode* node = IsFormationLetter(letter) ? new COrgFormation(GetLevelFromLetter(letter)) : new COrgNode(0);
    node->parent = parent;
    return node;
}

platform::TextReader& COrgNode::Read(platform::TextReader& in) {
    SkipZeros(in);
    in >> reference >> number >> rating;
    if (in.fail()) return in;
    // Takes the one separator between rating and name, so that the name does not start with it.
    in.get();
    name.ReadLine(in);
    // A last line without a newline still counts as read.
    in.clear();
    return in;
}

void COrgNode::WriteLine(platform::TextWriter& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ') << GetLevelLetter(level) << reference
        << ' ' << number << ' ' << rating << ' ' << name.c_str() << '\n';
}

void COrgNode::Write(platform::TextWriter& out, int indent) const { WriteLine(out, indent); }

COrgNode* COrgNode::FindByNumber(int32_t wanted) { return number == wanted ? this : nullptr; }

void COrgNode::CollectAll(CLinkedList<COrgNode*>& out) { out.Append(this); }

void COrgNode::CollectUnits(CLinkedList<COrgNode*>& out) {
    if (!IsLeaderRef(this) && !IsHeadquartersRef(this)) out.Append(this);
}

// Ratings 1 to 5 keep the two groups apart: with a rating of 3, a reference ending in 02 ends in
// 03 afterwards and one ending in 07 ends in 08. GetCommandRating reads 3 back from both.
void COrgNode::SetCommandRating(int32_t commandRating) {
    if (!IsLeaderRef(this)) return;
    uint32_t digits = reference % 100;
    reference = reference - digits + static_cast<uint32_t>(commandRating + (digits > 5 ? 5 : 0));
}

bool COrgNode::IsLeader() const { return IsLeaderRef(this); }

int32_t COrgNode::GetCommandRating() const {
    if (!IsLeaderRef(this)) return 0;
    int32_t digits = static_cast<int32_t>(reference % 100);
    return digits >= 6 ? digits - 5 : digits;
}

// "a(b)(c)d" becomes "a(c)d": after the first group the next '(' is copied unexamined, and the
// rest holds no further '('.
void StripParenthesised(std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '(') {
            kept.push_back(text[i++]);
            continue;
        }
        std::size_t close = text.find(')', i + 1);
        if (close == std::string::npos) break;
        i = close + 1;
        // The character after the group is taken as it is; a ')' at the very
        // end leaves nothing to take.
        if (i < text.size()) kept.push_back(text[i++]);
    }
    text.swap(kept);
}

void COrgNode::SetName(const char* text) {
    std::string stripped = text ? text : "";
    StripParenthesised(stripped);
    name = CHeapString(std::string_view(stripped));
}

void COrgNode::MarkWithAncestors() {
    for (COrgNode* n = this; n; n = n->parent) n->mark = 1;
}

bool COrgNode::IsAncestorOf(const COrgNode* node) const {
    for (const COrgNode* n = node; n; n = n->parent)
        if (n == this) return true;
    return false;
}

// Everything before the headquarters must be a leader. With the children leader, platoon, platoon,
// the first platoon gives true; for the second the walk stops at the first and gives false.
bool COrgNode::IsCompanyHeadquarters() const {
    if (IsLeader() || !parent || parent->level != 1) return false;
    for (COrgNode* sibling : parent->children) {
        if (sibling == this) return true;
        if (!sibling->IsLeader()) return false;
    }
    return false;
}

int COrgNode::Depth() const {
    int depth = 0;
    for (const COrgNode* n = parent; n; n = n->parent) ++depth;
    return depth;
}

void COrgFormation::SetMorale(int32_t newRating) {
    rating = newRating;
    for (COrgNode* child : children) child->SetMorale(newRating);
}

platform::TextReader& COrgFormation::Read(platform::TextReader& in) {
    DeleteChildren();
    COrgNode::Read(in);
    if (in.fail()) return in;
    while (in.good()) {
        char c;
        // The node's own line has been consumed, so this takes the first character of the next
        // one: a line end, or a blank of the indent. The read below skips the remaining blanks and
        // puts the level letter into c.
        if (!in.get(c)) break;
        if (c == '\n') return in;  // an empty line closes the innermost formation
        in >> c;
        if (in.fail()) {
            in.clear();
            return in;
        }
        if (c == 'E') {
            in.ignore_line();
            return in;
        }
        // Depth() + 1 is the child's depth. A top-level node has 0, so a path holds at most 32
        // nodes, leaves included.
        if (Depth() + 1 >= kMaxDepth) {
            in.setstate_fail();
            return in;
        }
        // Owned here until its reading succeeds, so a failed child is freed and does not enter the
        // list.
        std::unique_ptr<COrgNode> child(CreateOrgNode(c, this));
        child->Read(in);
        if (in.fail()) return in;
        children.Append(child.release());
    }
    in.clear();
    return in;
}

void COrgFormation::Write(platform::TextWriter& out, int indent) const {
    WriteLine(out, indent);
    for (const COrgNode* child : children) child->Write(out, indent + 4);
    // The indent matters to Read, which discards the first character of the line; an End at column
    // zero would lose its E.
    out << std::string(static_cast<std::size_t>(indent + 4 > 0 ? indent + 4 : 0), ' ') << "End\n";
}

void COrgFormation::ClearMark() {
    mark = 0;
    for (COrgNode* child : children) child->ClearMark();
}

COrgNode* COrgFormation::FindByNumber(int32_t wanted) {
    if (number == wanted) return this;
    for (COrgNode* child : children)
        if (COrgNode* found = child->FindByNumber(wanted)) return found;
    return nullptr;
}

void COrgFormation::CollectAll(CLinkedList<COrgNode*>& out) {
    out.Append(this);
    for (COrgNode* child : children) child->CollectAll(out);
}

// Lists the lowest formations in place of their leaves. A formation with two companies and a loose
// platoon yields both companies and the platoon, unless the platoon passes the leader or
// headquarters test; a company of platoons yields just itself.
void COrgFormation::CollectUnits(CLinkedList<COrgNode*>& out) {
    bool hasFormation = false;
    for (COrgNode* child : children)
        if (child->AsFormation()) hasFormation = true;
    if (!hasFormation) {
        out.Append(this);
        return;
    }
    for (COrgNode* child : children) child->CollectUnits(out);
}

void COrgFormation::SetCommandRating(int32_t commandRating) {
    COrgNode::SetCommandRating(commandRating);
    for (COrgNode* child : children) child->SetCommandRating(commandRating);
}

// The call is virtual, so a leader at any depth below counts. The formation's own reference is not
// looked at.
bool COrgFormation::IsLeader() const {
    for (const COrgNode* child : children)
        if (child->IsLeader()) return true;
    return false;
}

bool COrgFormation::HasSubFormation() const {
    for (const COrgNode* child : children)
        if (child->level != 0) return true;
    return false;
}

// Does not take the child out of its former list; Raise and Lower do that first.
void COrgFormation::AddChild(COrgNode* child) {
    child->parent = this;
    children.Append(child);
}

void COrgFormation::DeleteChildren() {
    for (COrgNode* child : children) delete child;
    children.Clear();
}

platform::TextReader& COrgTree::Read(platform::TextReader& in) {
    Clear();
    in >> version;
    if (in.fail()) return in;
    if (version != 1) {
        // Another version is no organization this program can use.
        in.setstate_fail();
        return in;
    }
    in >> nextNumber >> month >> year;
    if (in.fail()) return in;
    in.ignore_line();
    // End of text also fails the stream, so this flag keeps a damaged node apart from a normal
    // end. Nodes read before the damage stay in the tree.
    bool failed = false;
    while (in.good()) {
        char letter;
        in >> letter;
        if (in.fail()) break;
        std::unique_ptr<COrgNode> node(CreateOrgNode(letter, nullptr));
        node->Read(in);
        if (in.fail()) {
            failed = true;
            break;
        }
        nodes.Append(node.release());
    }
    // Numbers handed out later must not repeat one already in the tree.
    int32_t highest = HighestNumber();
    // With 9 as the highest number, a stored 5 becomes 10 and a stored 20 stays.
    if (nextNumber <= highest) nextNumber = highest + 1;
    if (!failed) in.clear();
    return in;
}

void COrgTree::Write(platform::TextWriter& out) const {
    out << version << '\n' << nextNumber << '\n' << month << ' ' << year << '\n';
    for (const COrgNode* node : nodes) node->Write(out, 0);
}

COrgNode* COrgTree::FindByNumber(int32_t wanted) const {
    for (COrgNode* node : nodes)
        if (COrgNode* found = node->FindByNumber(wanted)) return found;
    return nullptr;
}

void COrgTree::ClearMarks() {
    for (COrgNode* node : nodes) node->ClearMark();
}

void COrgTree::CollectAll(CLinkedList<COrgNode*>& out) const {
    for (COrgNode* node : nodes) node->CollectAll(out);
}

int32_t COrgTree::HighestNumber() const {
    CLinkedList<COrgNode*> all;
    CollectAll(all);
    int32_t highest = -1;
    for (COrgNode* node : all)
        if (node->number > highest) highest = node->number;
    return highest;
}

void COrgTree::Clear() {
    for (COrgNode* node : nodes) delete node;
    nodes.Clear();
    version = 1;
    nextNumber = 0;
    month = 6;
    year = 41;
}

void COrgTree::Swap(COrgTree& other) {
    std::swap(nodes, other.nodes);
    std::swap(version, other.version);
    std::swap(nextNumber, other.nextNumber);
    std::swap(month, other.month);
    std::swap(year, other.year);
}

// With nextNumber at 10, a company with two platoons gets 10 and they get 11 and 12, leaving 13.
void COrgTree::Renumber(COrgNode* node) {
    node->number = nextNumber++;
    if (COrgFormation* f = node->AsFormation())
        for (COrgNode* child : f->children) Renumber(child);
}

void COrgTree::AddNode(COrgNode* node, int32_t morale) {
    Renumber(node);
    node->SetMorale(morale);
    node->parent = nullptr;
    nodes.Append(node);
}

// The ratings stay as they are, unlike in AddNode. The other tree must not be this one, since the
// loop ends when its list is empty.
void COrgTree::AppendTree(COrgTree& other) {
    while (auto* first = other.nodes.First()) {
        COrgNode* node = first->value;
        other.nodes.Remove(first);
        Renumber(node);
        node->parent = nullptr;
        nodes.Append(node);
    }
}

CLinkedList<COrgNode*>& COrgTree::SiblingsOf(const COrgNode* node) {
    return node->parent ? node->parent->children : nodes;
}

namespace {

CListNode<COrgNode*>* ListNodeOf(CLinkedList<COrgNode*>& list, const COrgNode* node) {
    for (auto* n = list.First(); n; n = n->next)
        if (n->value == node) return n;
    return nullptr;
}

}  // namespace

void COrgTree::RemoveNode(COrgNode* node) {
    CLinkedList<COrgNode*>& list = SiblingsOf(node);
    if (auto* n = ListNodeOf(list, node)) list.Remove(n);
    delete node;
}

void COrgTree::MoveToTop(COrgNode* node) {
    CLinkedList<COrgNode*>& list = SiblingsOf(node);
    auto* n = ListNodeOf(list, node);
    if (!n) return;
    list.Unlink(n);
    // First() is asked after the unlinking, so it cannot be n itself; for a sole entry it is null
    // and n is appended again.
    list.LinkBefore(list.First(), n);
}

void COrgTree::MoveToBottom(COrgNode* node) {
    CLinkedList<COrgNode*>& list = SiblingsOf(node);
    auto* n = ListNodeOf(list, node);
    if (!n) return;
    list.Unlink(n);
    list.LinkBefore(nullptr, n);
}

void COrgTree::MoveUp(COrgNode* node) {
    CLinkedList<COrgNode*>& list = SiblingsOf(node);
    auto* n = ListNodeOf(list, node);
    if (!n) return;
    // Must be found before Unlink, which clears n's links. The first entry has none before it and
    // wraps: A B C with A moved up becomes B C A.
    auto* before = list.Before(n);
    if (!before) return MoveToBottom(node);
    list.Unlink(n);
    list.LinkBefore(before, n);
}

void COrgTree::MoveDown(COrgNode* node) {
    CLinkedList<COrgNode*>& list = SiblingsOf(node);
    auto* n = ListNodeOf(list, node);
    if (!n) return;
    auto* after = n->next;
    if (!after) return MoveToTop(node);
    list.Unlink(n);
    // When after was the last entry its next is null and n is appended: A B C with B moved down
    // becomes A C B.
    list.LinkBefore(after->next, n);
}

bool COrgTree::Raise(COrgNode* node) {
    COrgFormation* parent = node->parent;
    if (!parent) return false;
    if (auto* n = ListNodeOf(parent->children, node)) parent->children.Remove(n);
    if (COrgFormation* grandparent = parent->parent) {
        grandparent->AddChild(node);
    } else {
        node->parent = nullptr;
        nodes.Append(node);
    }
    return true;
}

// The checks come before the change, so false leaves the tree as it was. A company (level 1) can
// go into a level 2 formation just before it, but not into another company.
bool COrgTree::Lower(COrgNode* node, const std::function<int(int nation)>& nationSide) {
    CLinkedList<COrgNode*>& list = SiblingsOf(node);
    auto* n = ListNodeOf(list, node);
    auto* before = n ? list.Before(n) : nullptr;
    if (!before) return false;
    COrgFormation* target = before->value->AsFormation();
    if (!target || target->level <= node->level) return false;
    if (nationSide(GetRefNation(target)) != nationSide(GetRefNation(node))) return false;
    list.Remove(n);
    target->AddChild(node);
    return true;
}
