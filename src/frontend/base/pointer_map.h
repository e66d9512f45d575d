// A hash map from pointers to values for the front end's side tables: open
// addressing over a power-of-two table of slots holding each key beside the
// index of its entry in a deque, so a probe reads one cache line, an entry
// is read only for the key sought, and the values never move (a reference
// to one stays valid while others are added).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace frontend {

template <class Key, class Value>
class PointerMap {
 public:
  // The value of key, or null.
  Value* find(const Key* key) {
    if (_table.empty()) return nullptr;
    for (std::size_t i = slotOf(key);; i = (i + 1) & (_table.size() - 1)) {
      const Slot& slot = _table[i];
      if (slot.index == kEmpty) return nullptr;
      if (slot.key == key) return &_entries[slot.index].second;
    }
  }
  const Value* find(const Key* key) const { return const_cast<PointerMap*>(this)->find(key); }

  // The value of key, made with Value() when it is new.
  Value& operator[](const Key* key) {
    if (Value* v = find(key)) return *v;
    return insertNew(key, Value());
  }

  // Stores value for key (replacing any).
  Value& set(const Key* key, Value value) {
    if (Value* v = find(key)) return *v = std::move(value);
    return insertNew(key, std::move(value));
  }

  std::size_t size() const { return _entries.size(); }

  // Makes room for count entries in all, so that adding up to that many
  // does not rehash the table again and again.
  void reserve(std::size_t count) {
    std::size_t slots = _table.empty() ? 64 : _table.size();
    while (count * 2 > slots) slots *= 2;
    if (slots != _table.size()) rehash(slots);
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  // An empty slot has kEmpty as its index.
  struct Slot {
    const Key* key = nullptr;
    std::uint32_t index = kEmpty;
  };

  std::size_t slotOf(const Key* key) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20) & (_table.size() - 1);
  }

  Value& insertNew(const Key* key, Value value) {
    if ((_entries.size() + 1) * 2 > _table.size()) grow();
    const auto index = static_cast<std::uint32_t>(_entries.size());
    _entries.emplace_back(key, std::move(value));
    place(key, index);
    return _entries.back().second;
  }

  void place(const Key* key, std::uint32_t index) {
    std::size_t i = slotOf(key);
    while (_table[i].index != kEmpty) i = (i + 1) & (_table.size() - 1);
    _table[i] = Slot{key, index};
  }

  void grow() { rehash(_table.empty() ? 64 : _table.size() * 2); }

  void rehash(std::size_t slots) {
    _table.assign(slots, Slot{});
    for (std::size_t k = 0; k < _entries.size(); ++k) place(_entries[k].first, static_cast<std::uint32_t>(k));
  }

  std::vector<Slot> _table;
  std::deque<std::pair<const Key*, Value>> _entries;
};

}  // namespace frontend
