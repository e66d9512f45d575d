// RList<T>: the program's singly linked list, with shallow, shared copies.
//
// A list is a view of the first _count nodes of a chain that starts at
// _head. Copying or assigning a list is shallow: the copy reaches the same
// nodes (so a change made through operator[] shows in both) but has a cursor
// of its own. Nodes are reference counted; they and their elements are
// freed when no list reaches them any more, so any sequence of copies,
// clear, release, add, append and removeCell is memory-safe.
//
// Invariants that keep shared chains sound:
// - A node's link is only set by a list whose last node it is, and only
//   while the link is empty or the list is the sole owner of its nodes;
//   otherwise the list first copies its own elements into fresh nodes. So
//   the chain of a list's first _count nodes never changes under it.
// - A list unlinks a node in place only when no other list can reach the
//   nodes before it; otherwise it rebuilds that prefix.
// - Chains are freed node by node in a loop, never by recursion.
#ifndef TAVLIN_SUPPORT_RLIST_H_
#define TAVLIN_SUPPORT_RLIST_H_

#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

template <typename T>
class RList {
  struct Node;
  using Link = std::shared_ptr<Node>;

  struct Node {
    explicit Node(const T& v) : value(v) {}
    explicit Node(T&& v) : value(std::move(v)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Freeing the successor here in a loop keeps long chains off the stack.
    ~Node() { dropChain(std::move(next)); }

    T value;
    Link next;
  };

  // Last position reached by indexing: a node of this list and its index.
  struct Cursor {
    Node* node = nullptr;
    int index = 0;
  };

 public:
  // An empty list; its cursor is at no node, index 0.
  RList() = default;
  // A shallow copy: the same nodes, a fresh cursor.
  RList(const RList& other) : _head(other._head), _tail(other._tail), _count(other._count) {}
  // Shallow assignment: the same nodes as other, a fresh cursor.
  RList& operator=(const RList& other) {
    if (this != &other) {
      _head = other._head;
      _tail = other._tail;
      _count = other._count;
    }
    _cursor = Cursor();
    return *this;
  }
  // Drops this list's reference to its nodes.
  ~RList() = default;

  // Appends a node holding a copy of value.
  // The value is copied before the chain may change, so adding an element of
  // the list itself is safe.
  void add(const T& value) { linkLast(std::make_shared<Node>(value)); }
  // Appends a node holding value, moved in.
  void add(T&& value) { linkLast(std::make_shared<Node>(std::move(value))); }

 private:
  // Links node after the last node, first copying the nodes this list
  // shares when another list already continues after its tail.
  void linkLast(Link node) {
    if (!_head) {
      _head = std::move(node);
      _tail = _head.get();
      _count = 1;
      _cursor = Cursor{_tail, 0};
      return;
    }
    if (_tail->next && !ownsFirst(_count)) copyOwnNodes();
    _tail->next = std::move(node);
    _tail = _tail->next.get();
    ++_count;
  }

 public:
  // Links other's nodes after the last node (shallow: they are reached from
  // both lists); an empty other changes nothing.
  void append(const RList& other) {
    if (other._count <= 0 || !other._head) return;
    // Hold other's nodes first: other may be this list or share its nodes.
    Link otherHead = other._head;
    Node* otherTail = other._tail;
    const int otherCount = other._count;
    if (!_head) {
      _head = std::move(otherHead);
      _tail = otherTail;
      _count = otherCount;
      _cursor = Cursor{_head.get(), 0};
      return;
    }
    // An occupied link can be reused only when no other list reaches our
    // nodes; a free one only when other's chain does not end at our last
    // node, which would close a cycle.
    const bool mustCopy = _tail->next ? !ownsFirst(_count) : lastOfChain(otherTail) == _tail;
    if (mustCopy) copyOwnNodes();
    _tail->next = std::move(otherHead);
    _tail = otherTail;
    _count += otherCount;
  }

  // Deep copy: forgets this list's nodes and adds a copy of each element
  // of other.
  void set(const RList& other) {
    Link head;
    Node* tail = copyElements(other, &head, other._count, nullptr);
    const int count = other._count > 0 && other._head ? other._count : 0;
    _head = std::move(head);
    _tail = tail;
    _count = count;
    _cursor = Cursor{_head.get(), 0};
  }

  // True when an element == value.
  bool contains(const T& value) const {
    const Node* node = _head.get();
    for (int i = 0; i < _count && node != nullptr; ++i, node = node->next.get()) {
      if (node->value == value) return true;
    }
    return false;
  }

  // The element at index (from 0); an index past the end gives the last
  // element, a negative one the first. Sequential indexing costs one step
  // per element. An empty list has no element: indexing it gives a
  // default-constructed value that belongs to no list.
  T& operator[](int index) const {
    if (_count <= 0 || !_head) return emptySlot();
    if (index >= _count) return _tail->value;
    if (index <= 0) return _head->value;
    if (_cursor.node == nullptr || _cursor.index > index) _cursor = Cursor{_head.get(), 0};
    while (_cursor.index < index && _cursor.node->next) {
      _cursor.node = _cursor.node->next.get();
      ++_cursor.index;
    }
    return _cursor.node->value;
  }

  // Removes the element at index (from 0); the cursor moves to the first
  // node. An index outside 0.._count-1 changes nothing.
  void removeCell(short index) {
    if (index < 0 || index >= _count) return;
    if (ownsFirst(index)) {
      unlinkInPlace(index);
    } else {
      unlinkByCopy(index);
    }
    if (--_count == 0) {
      _head.reset();
      _tail = nullptr;
    }
    _cursor = Cursor{_head.get(), 0};
  }

  // Forgets the nodes: the list becomes empty, its cursor at no node. The
  // nodes live on while another list reaches them.
  void clear() {
    _head.reset();
    _tail = nullptr;
    _count = 0;
    _cursor = Cursor();
  }

  // Empties the list; its nodes and elements are freed unless another list
  // still reaches them.
  void release() { clear(); }

 private:
  Link _head;
  Node* _tail = nullptr;  // kept alive through _head

 public:
  // Number of elements; read directly by the users of the list.
  int _count = 0;

 private:
  mutable Cursor _cursor;  // its node, when set, is one of this list's nodes

  // Frees the nodes of chain that nothing else holds, one by one.
  static void dropChain(Link chain) {
    while (chain && chain.use_count() == 1) {
      Link next = std::move(chain->next);
      chain = std::move(next);  // frees the node, whose link is now empty
    }
  }

  // What indexing an empty list gives: a fresh default value, or, for an
  // element type without one, a stop (callers test _count first).
  static T& emptySlot() {
    if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) {
      static T slot{};
      slot = T{};
      return slot;
    } else {
      std::abort();
    }
  }

  // The end of the chain that runs through node.
  static Node* lastOfChain(Node* node) {
    while (node->next) node = node->next.get();
    return node;
  }

  // True when no other list reaches any of the first n nodes: each is held
  // by exactly one link, ours.
  bool ownsFirst(int n) const {
    const Link* link = &_head;
    for (int i = 0; i < n && *link; ++i) {
      if (link->use_count() != 1) return false;
      link = &(*link)->next;
    }
    return true;
  }

  // Builds fresh nodes holding copies of the first n elements of source
  // into *head; returns the last new node (null when n <= 0). A given
  // cursor that is at a node moves to the new node of the same index.
  static Node* copyElements(const RList& source, Link* head, int n, Cursor* cursor) {
    Node* last = nullptr;
    Link* link = head;
    const Node* from = source._head.get();
    for (int i = 0; i < n && from != nullptr; ++i, from = from->next.get()) {
      *link = std::make_shared<Node>(from->value);
      last = link->get();
      if (cursor != nullptr && cursor->node != nullptr && cursor->index == i) cursor->node = last;
      link = &last->next;
    }
    return last;
  }

  // Replaces this list's nodes by fresh copies, so that its last node's
  // link is free and no other list shares them.
  void copyOwnNodes() {
    Link head;
    Cursor cursor = _cursor;
    if (cursor.index >= _count) cursor.node = nullptr;
    Node* tail = copyElements(*this, &head, _count, &cursor);
    _head = std::move(head);
    _tail = tail;
    _cursor = cursor;
  }

  // Unlinks node index when this list alone reaches the nodes before it.
  void unlinkInPlace(int index) {
    Link* link = &_head;
    Node* previous = nullptr;
    for (int i = 0; i < index; ++i) {
      previous = link->get();
      link = &previous->next;
    }
    Link victim = std::move(*link);
    if (victim.get() == _tail) {
      _tail = previous;  // the link stays empty; what followed was not ours
    } else {
      *link = victim->next;
    }
    // victim goes here, unless another list still holds it.
  }

  // Unlinks node index by rebuilding the nodes before it, which other lists
  // may share; the nodes after it stay shared.
  void unlinkByCopy(int index) {
    const Node* victim = _head.get();
    for (int i = 0; i < index; ++i) victim = victim->next.get();
    Link head;
    Node* last = copyElements(*this, &head, index, nullptr);
    Link rest = victim == _tail ? Link() : victim->next;
    if (last != nullptr) {
      last->next = std::move(rest);
    } else {
      head = std::move(rest);
    }
    if (victim == _tail) _tail = last;
    _head = std::move(head);
  }
};

#endif  // TAVLIN_SUPPORT_RLIST_H_
