// The front end's hash tables for its side tables and lookup caches, driven
// with many keys against std::map: every stored value is found, absent keys
// are not, a store replaces, and a value keeps its address while the table
// grows.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frontend/base/arena.h"
#include "frontend/base/name_cache.h"
#include "frontend/base/pointer_map.h"

namespace frontend {
namespace {

TEST(PointerMap, AgreesWithAnOrderedMapAndKeepsValuesInPlace) {
  std::vector<int> keys(5000);
  PointerMap<int, int> map;
  std::map<const int*, int> model;
  std::map<const int*, const int*> addresses;
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    // Room made halfway keeps what is stored and where.
    if (round == 10000) map.reserve(keys.size() * 3);
    const int* key = &keys[random() % keys.size()];
    const int value = static_cast<int>(random());
    if (random() % 3 == 0) {
      map.set(key, value);
      model[key] = value;
      addresses.emplace(key, map.find(key));
    } else {
      const int* found = map.find(key);
      const auto expected = model.find(key);
      ASSERT_EQ(found != nullptr, expected != model.end()) << round;
      if (found != nullptr) {
        EXPECT_EQ(*found, expected->second);
      }
    }
  }
  EXPECT_EQ(map.size(), model.size());
  for (const auto& [key, address] : addresses) EXPECT_EQ(map.find(key), address);
  // operator[] makes a value-initialised entry once.
  int fresh = 0;
  EXPECT_EQ(map[&fresh], 0);
  map[&fresh] = 5;
  EXPECT_EQ(*map.find(&fresh), 5);
}

TEST(NameCache, AgreesWithAnOrderedMapAndKeepsValuesInPlace) {
  Arena arena;
  NameCache<int> cache(arena);
  std::map<std::pair<const void*, std::u16string>, int> model;
  std::map<std::pair<const void*, std::u16string>, const int*> addresses;
  int owners[8];
  std::mt19937 random(11);
  const auto randomName = [&random] {
    std::u16string name;
    const std::size_t length = random() % 6;  // the empty name too
    for (std::size_t i = 0; i < length; ++i) name += static_cast<char16_t>(u'a' + random() % 4);
    return name;
  };
  for (int round = 0; round < 20000; ++round) {
    const void* owner = &owners[random() % 8];
    std::u16string name = randomName();
    const int value = static_cast<int>(random());
    if (random() % 3 == 0) {
      const int& stored = cache.insert(owner, name, value);
      EXPECT_EQ(stored, value);
      model[{owner, name}] = value;
      addresses.emplace(std::make_pair(owner, name), &stored);
      name.assign(name.size(), u'z');  // the cache holds its own copy of the name
    } else {
      const int* found = cache.find(owner, name);
      const auto expected = model.find({owner, name});
      ASSERT_EQ(found != nullptr, expected != model.end()) << round;
      if (found != nullptr) {
        EXPECT_EQ(*found, expected->second);
      }
    }
  }
  EXPECT_EQ(cache.size(), model.size());
  for (const auto& [key, address] : addresses) EXPECT_EQ(cache.find(key.first, key.second), address);
}

}  // namespace
}  // namespace frontend
