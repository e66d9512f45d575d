// A sequence that only grows at its end and never moves an element: it is
// kept in blocks of a fixed size, so a reference to an element stays valid
// while others are added (as with std::deque), and its size is one stored
// count, which the hot "anything new since I last looked?" checks of the
// front end read many times.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace frontend {

template <class T>
class StableVector {
  static constexpr std::size_t kShift = 9;  // 512 elements a block
  static constexpr std::size_t kBlock = std::size_t{1} << kShift;

 public:
  StableVector() = default;
  StableVector(const StableVector&) = delete;
  StableVector& operator=(const StableVector&) = delete;
  ~StableVector() { clear(); }

  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }

  T& operator[](std::size_t i) { return slot(i); }
  const T& operator[](std::size_t i) const { return const_cast<StableVector*>(this)->slot(i); }
  T& back() { return slot(_size - 1); }

  // Appends value; no element already in moves.
  void push_back(T value) {
    if ((_size >> kShift) == _blocks.size()) _blocks.push_back(std::make_unique<Storage[]>(kBlock));
    ::new (static_cast<void*>(&_blocks[_size >> kShift][_size & (kBlock - 1)])) T(std::move(value));
    ++_size;
  }
  // Removes the last element.
  void pop_back() {
    --_size;
    slot(_size).~T();
  }
  void clear() {
    while (_size > 0) pop_back();
    _blocks.clear();
  }

  class ConstIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    ConstIterator(const StableVector* owner, std::size_t i) : _owner(owner), _i(i) {}
    reference operator*() const { return (*_owner)[_i]; }
    pointer operator->() const { return &(*_owner)[_i]; }
    ConstIterator& operator++() {
      ++_i;
      return *this;
    }
    bool operator==(const ConstIterator& other) const { return _i == other._i; }

   private:
    const StableVector* _owner;
    std::size_t _i;
  };
  // Iteration by index: elements added meanwhile are not visited, and none
  // is invalidated.
  ConstIterator begin() const { return {this, 0}; }
  ConstIterator end() const { return {this, _size}; }

 private:
  struct alignas(T) Storage {
    unsigned char bytes[sizeof(T)];
  };
  T& slot(std::size_t i) { return *std::launder(reinterpret_cast<T*>(&_blocks[i >> kShift][i & (kBlock - 1)])); }

  std::vector<std::unique_ptr<Storage[]>> _blocks;
  std::size_t _size = 0;
};

}  // namespace frontend
