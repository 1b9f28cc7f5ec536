#pragma once
// The editors' list: a pointer to the first node. The first node's prev is the
// last node, so appending needs no walk; the last node's next is null.
#include <cstddef>
#include <utility>

template <typename T>
struct CListNode {
    T value;
    CListNode* next = nullptr;
    CListNode* prev = nullptr;

    template <typename... A>
    explicit CListNode(A&&... a) : value(std::forward<A>(a)...) {}
};

template <typename T>
class CLinkedList {
public:
    using Node = CListNode<T>;

    CLinkedList() = default;
    CLinkedList(const CLinkedList& other) { AppendAll(other); }
    CLinkedList(CLinkedList&& other) noexcept : first_(other.first_) { other.first_ = nullptr; }
    CLinkedList& operator=(const CLinkedList& other) {
        if (this != &other) {
            CLinkedList copy(other);
            std::swap(first_, copy.first_);
        }
        return *this;
    }
    CLinkedList& operator=(CLinkedList&& other) noexcept {
        if (this != &other) {
            Clear();
            std::swap(first_, other.first_);
        }
        return *this;
    }
    ~CLinkedList() { Clear(); }

    Node* First() const { return first_; }
    Node* Last() const { return first_ ? first_->prev : nullptr; }
    bool IsEmpty() const { return first_ == nullptr; }

    Node* Append(const T& value) { return Link(new Node(value)); }

    Node* Prepend(const T& value) { return LinkBefore(first_, new Node(value)); }

    // Before `before`; a null `before` appends.
    Node* InsertBefore(Node* before, const T& value) { return LinkBefore(before, new Node(value)); }

    // Links a node that belongs to no list before `before` (null: at the end),
    // so that a unit moves inside its stack without being copied.
    Node* LinkBefore(Node* before, Node* node) {
        if (!before) return Link(node);
        if (before == first_) {
            node->next = first_;
            node->prev = first_->prev;
            first_->prev = node;
            first_ = node;
            return node;
        }
        node->next = before;
        node->prev = before->prev;
        before->prev->next = node;
        before->prev = node;
        return node;
    }

    // The node before `node`, or null for the first node (whose prev is the last).
    Node* Before(const Node* node) const { return node && node != first_ ? node->prev : nullptr; }

    // Unlinks a node of this list; the caller owns it afterwards.
    void Unlink(Node* node) {
        if (!node || !first_) return;
        if (node == first_ && node->next == nullptr) {
            first_ = nullptr;
        } else {
            if (node == first_) first_ = node->next;
            else node->prev->next = node->next;
            if (node->next) node->next->prev = node->prev;
            else first_->prev = node->prev;  // node was the last
        }
        node->next = nullptr;
        node->prev = nullptr;
    }

    void Remove(Node* node) {
        Unlink(node);
        delete node;
    }

    void Clear() {
        Node* n = first_;
        first_ = nullptr;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
    }

    void AppendAll(const CLinkedList& other) {
        for (Node* n = other.first_; n; n = n->next) Append(n->value);
    }

    std::size_t Count() const {
        std::size_t c = 0;
        for (Node* n = first_; n; n = n->next) ++c;
        return c;
    }

    // Zero-based; null past the end.
    Node* At(std::size_t index) const {
        Node* n = first_;
        while (n && index--) n = n->next;
        return n;
    }

    bool Contains(const Node* node) const {
        for (Node* n = first_; n; n = n->next)
            if (n == node) return true;
        return false;
    }

    // Forward iteration over values.
    class Iterator {
    public:
        explicit Iterator(Node* n) : n_(n) {}
        T& operator*() const { return n_->value; }
        T* operator->() const { return &n_->value; }
        Iterator& operator++() { n_ = n_->next; return *this; }
        bool operator!=(const Iterator& o) const { return n_ != o.n_; }
        bool operator==(const Iterator& o) const { return n_ == o.n_; }
        Node* node() const { return n_; }
    private:
        Node* n_;
    };
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(nullptr); }

private:
    Node* Link(Node* node) {
        if (!first_) {
            first_ = node;
            node->prev = node;
        } else {
            Node* last = first_->prev;
            last->next = node;
            node->prev = last;
            first_->prev = node;
        }
        return node;
    }

    Node* first_ = nullptr;
};
