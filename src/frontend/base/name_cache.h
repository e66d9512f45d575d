// A hash table keyed by an owner (a unit, a type) and a name, for the
// lookups attribution repeats many times. Inserted names are copied into
// the arena, so the key a caller looks up with may be a temporary view.
//
// Open addressing over a power-of-two table of slots that hold each key's
// hash beside the index of its entry: a probe compares hashes in one cache
// line and reads an entry only when the hash matches. Entries live in a
// deque, so a value never moves while others are added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/base/arena.h"

namespace frontend {

template <class Value>
class NameCache {
 public:
  explicit NameCache(Arena& arena) : _arena(arena) {}

  // The value stored for (owner, name), or null.
  const Value* find(const void* owner, std::u16string_view name) const {
    if (_slots.empty()) return nullptr;
    const std::uint64_t hash = hashOf(owner, name);
    for (std::size_t i = hash & (_slots.size() - 1);; i = (i + 1) & (_slots.size() - 1)) {
      const Slot& slot = _slots[i];
      if (slot.entry == kEmpty) return nullptr;
      if (slot.hash == hash) {
        const Entry& e = _entries[slot.entry];
        if (e.owner == owner && e.name == name) return &e.value;
      }
    }
  }

  // Stores value for (owner, name), replacing any; returns the stored value.
  Value& insert(const void* owner, std::u16string_view name, Value value) {
    if (const Value* known = find(owner, name)) return const_cast<Value&>(*known) = std::move(value);
    if ((_entries.size() + 1) * 2 > _slots.size()) grow();
    char16_t* copy = nullptr;
    if (!name.empty()) {
      copy = static_cast<char16_t*>(_arena.allocate(name.size() * sizeof(char16_t), alignof(char16_t)));
      std::memcpy(copy, name.data(), name.size() * sizeof(char16_t));
    }
    const std::uint64_t hash = hashOf(owner, name);
    const auto index = static_cast<std::uint32_t>(_entries.size());
    _entries.push_back(Entry{owner, std::u16string_view(copy, name.size()), std::move(value)});
    place(hash, index);
    return _entries.back().value;
  }

  std::size_t size() const { return _entries.size(); }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t entry = kEmpty;
  };
  struct Entry {
    const void* owner;
    std::u16string_view name;
    Value value;
  };

  // FNV-1a over the name's code units, then mixed with the owner, and
  // finished so that the low bits (the slot) depend on every input bit.
  static std::uint64_t hashOf(const void* owner, std::u16string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char16_t c : name) h = (h ^ c) * 0x100000001b3ull;
    h ^= reinterpret_cast<std::uintptr_t>(owner) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
  }

  void place(std::uint64_t hash, std::uint32_t index) {
    std::size_t i = hash & (_slots.size() - 1);
    while (_slots[i].entry != kEmpty) i = (i + 1) & (_slots.size() - 1);
    _slots[i] = Slot{hash, index};
  }

  void grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old) {
      if (s.entry != kEmpty) place(s.hash, s.entry);
    }
  }

  Arena& _arena;
  std::vector<Slot> _slots;
  std::deque<Entry> _entries;
};

}  // namespace frontend
