/*
 * Runs a doubly linked list through mixed insertions and removals, and checks its links along the
 * way with a walk that also returns the values for comparison. The list has no separate tail link:
 * the first node's prev leads to the last node, so changes at either end have to update it.
 * Further tests show that a stored element owns its nested list and that a member callback acts on
 * the object it was given.
 */
#include "gamedata/linked_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "gamedata/member_callback.h"

namespace {

// The link invariants: forward walk ends at null, each next's prev is the
// node, and the first node's prev is the last node.
template <typename T>
std::vector<T> CheckedValues(const CLinkedList<T>& list) {
    // The EXPECT checks do not return, so the values come back even when a link is wrong.
    std::vector<T> out;
    auto* first = list.First();
    if (!first) return out;
    auto* n = first;
    while (n) {
        out.push_back(n->value);
        if (n->next) EXPECT_EQ(n->next->prev, n);
        else EXPECT_EQ(first->prev, n);
        n = n->next;
    }
    EXPECT_EQ(list.Last(), first->prev);
    return out;
}

struct Group {
    CLinkedList<int> units;
    int turn = 0;
};

}  // namespace

TEST(LinkedList, OperationSequencesKeepTheLinks) {
    using V = std::vector<int>;
    CLinkedList<int> list;
    EXPECT_TRUE(CheckedValues(list).empty());
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());

    auto* one = list.Append(1);
    EXPECT_EQ(one->prev, one);  // alone: its own prev
    auto* two = list.Append(2);
    EXPECT_EQ(one->prev, two);
    EXPECT_EQ(two->prev, one);
    EXPECT_EQ(CheckedValues(list), (V{1, 2}));

    list.Prepend(0);
    EXPECT_EQ(CheckedValues(list), (V{0, 1, 2}));
    list.InsertBefore(list.First(), -1);  // before the first: becomes first
    EXPECT_EQ(CheckedValues(list), (V{-1, 0, 1, 2}));
    // The pointer from Append stays usable while other nodes are inserted and removed around it;
    // it is used again for the removal below.
    list.InsertBefore(two, 5);
    EXPECT_EQ(CheckedValues(list), (V{-1, 0, 1, 5, 2}));
    list.InsertBefore(nullptr, 9);  // null appends
    EXPECT_EQ(CheckedValues(list), (V{-1, 0, 1, 5, 2, 9}));

    list.Remove(list.First());
    EXPECT_EQ(CheckedValues(list), (V{0, 1, 5, 2, 9}));
    list.Remove(list.Last());
    EXPECT_EQ(CheckedValues(list), (V{0, 1, 5, 2}));
    list.Remove(two);
    EXPECT_EQ(CheckedValues(list), (V{0, 1, 5}));
    EXPECT_EQ(list.Count(), 3u);
    // Positions start at 0, so with three nodes At(2) is the last and At(3) gives null.
    EXPECT_EQ(list.At(2)->value, 5);
    EXPECT_EQ(list.At(3), nullptr);

    CLinkedList<int> copy(list);
    copy.AppendAll(list);
    EXPECT_EQ(CheckedValues(copy), (V{0, 1, 5, 0, 1, 5}));
    list.Remove(list.First());
    list.Remove(list.First());
    list.Remove(list.First());
    EXPECT_TRUE(list.IsEmpty());
    CLinkedList<int> empty;
    empty.Prepend(3);  // prepend on empty behaves like append
    EXPECT_EQ(CheckedValues(empty), (V{3}));
}

TEST(LinkedList, StoredGroupsOwnTheirUnits) {
    CLinkedList<Group> groups;
    Group g;
    g.units.Append(7);
    g.units.Append(8);
    groups.Append(g);
    // Emptying the original must not reach the stored copy, which still holds 7 and 8.
    g.units.Clear();
    ASSERT_EQ(groups.First()->value.units.Count(), 2u);
    EXPECT_EQ(groups.First()->value.units.Last()->value, 8);
}

namespace {
struct Frame {
    int clicks = 0;
    void OnClick() { ++clicks; }
    int Add(int a, int b) { return a + b + clicks; }
};
}  // namespace

TEST(MemberCallback, InvokesTheMemberOnItsTarget) {
    Frame f;
    CMemberCallback<Frame, void()> click(&f, &Frame::OnClick);
    CNotifyCallback& base = click;
    base.Invoke();
    base.Invoke();
    CMemberCallback<Frame, int(int, int)> add(&f, &Frame::Add);
    // 3 + 4 plus the two clicks made through the base class: both callbacks work on f itself, not
    // on a copy.
    EXPECT_EQ(add.Invoke(3, 4), 9);
}
