// A hash table keyed by an owner (a unit, a type) and a name, for the
// lookups attribution repeats many times. Inserted names are copied into
// the arena, so the key a caller looks up with may be a temporary view.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "frontend/arena.h"

namespace frontend {

template <class Value>
class NameCache {
 public:
  explicit NameCache(Arena& arena) : _arena(arena) {}

  // The value stored for (owner, name), or null.
  const Value* find(const void* owner, std::u16string_view name) const {
    auto it = _map.find(Key{owner, name});
    return it == _map.end() ? nullptr : &it->second;
  }

  Value& insert(const void* owner, std::u16string_view name, Value value) {
    char16_t* copy = nullptr;
    if (!name.empty()) {
      copy = static_cast<char16_t*>(_arena.allocate(name.size() * sizeof(char16_t), alignof(char16_t)));
      std::memcpy(copy, name.data(), name.size() * sizeof(char16_t));
    }
    return _map.insert_or_assign(Key{owner, std::u16string_view(copy, name.size())}, std::move(value)).first->second;
  }

 private:
  struct Key {
    const void* owner;
    std::u16string_view name;
    bool operator==(const Key& other) const { return owner == other.owner && name == other.name; }
  };
  struct Hash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::u16string_view>()(k.name) ^ (std::hash<const void*>()(k.owner) * 0x9E3779B97F4A7C15ull);
    }
  };

  Arena& _arena;
  std::unordered_map<Key, Value, Hash> _map;
};

}  // namespace frontend
