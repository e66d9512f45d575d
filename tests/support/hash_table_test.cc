// Tests of HashTable: bucket choice, lookups, duplicate keys, the list of
// all values and release.
#include "support/hash_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace {

// Checks HashTable from outside by filling small tables with RString keys and comparing lookups,
// counts and the flattened value list with literal expectations. The expected buckets are worked
// out by hand, so the order in which getTotalList gives values follows from the bucket cases
// tested first. Each test builds its own tables and shares no state with the others. The helper
// copies a list into a vector through indexing, so a whole list can be compared at once.
std::vector<int> contents(const RList<int>& list) {
  std::vector<int> values;
  for (int i = 0; i < list._count; ++i) values.push_back(list[i]);
  return values;
}

TEST(HashTableTest, BucketOfAKey) {
  // The expected buckets fit a sum of each char times its 1-based position, reduced to the table
  // size. "ab" gives 97*1 + 98*2 = 293, which is 2 for size 97 and 5 for size 8; "ba" gives 292,
  // hence 1. Chars count as signed: "\xff" is -1, wraps to 4294967295 and lands in 34, where 255
  // would give 61.
  const std::string longKey(100000, 'z');  // its sum wraps past 32 bits
  const struct {
    std::string key;
    int size;
    unsigned expected;
  } cases[] = {
      {"ab", 97, 2},     {"a", 97, 0},      {"b", 97, 1},     {"ba", 97, 1},  {"", 97, 0},
      {"ab", 8, 5},      {"ab", 12, 5},     {"\xff", 97, 34}, {"\xff", 8, 7}, {"\xe9t\xe9", 97, 43},
      {longKey, 97, 17}, {longKey, 64, 32}, {"ab", 1, 0},
  };
  for (const auto& c : cases) {
    // Prints the length instead of the key, since one key has 100000 chars and others are not
    // plain text.
    SCOPED_TRACE(testing::Message() << "key of " << c.key.size() << " chars, size " << c.size);
    EXPECT_EQ(HashTable<int>::_hashCode(RString(c.key.c_str()), c.size), c.expected);
  }
  // A null string must hash like the empty one, or the two could not be found under each other's
  // entry.
  EXPECT_EQ(HashTable<int>::_hashCode(RString(), 97), 0u);
}

TEST(HashTableTest, SizeBelowOneMeans97Buckets) {
  const struct {
    int size;
    int buckets;
  } cases[] = {{0, 97}, {-5, 97}, {1, 1}, {16, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const HashTable<int> table(c.size);
    EXPECT_EQ(table.getNbOfBuckets(), c.buckets);
    EXPECT_EQ(table.getNbOfItems(), 0);
    EXPECT_EQ(table.getTotalList()._count, 0);
  }
  EXPECT_EQ(HashTable<int>().getNbOfBuckets(), 97);
}

TEST(HashTableTest, GetItemFindsAddedValues) {
  HashTable<int> table(0);
  const char* keys[] = {"count", "a", "b", "ab", "ba", "operator+"};
  // With 97 buckets "b" and "ba" both fall in bucket 1, so a lookup there has to compare keys as
  // well.
  for (int i = 0; i < 6; ++i) table.addItem(RString(keys[i]), i * 10);
  EXPECT_EQ(table.getNbOfItems(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(table.getItem(RString(keys[i])), i * 10);
  }
}

TEST(HashTableTest, AbsentKeyGivesTheZeroValue) {
  HashTable<int> numbers(0);
  numbers.addItem(RString("ab"), 5);
  EXPECT_EQ(numbers.getItem(RString("ba")), 0);  // same bucket, other key
  EXPECT_EQ(numbers.getItem(RString("zz")), 0);
  numbers.getItem(RString("zz")) = 42;  // writing to the zero value changes nothing
  EXPECT_EQ(numbers.getItem(RString("zz")), 0);
  // A lookup that misses inserts nothing, even when its result is written to, unlike operator[] of
  // std::map.
  EXPECT_EQ(numbers.getNbOfItems(), 1);

  HashTable<char*> pointers;
  EXPECT_EQ(pointers.getItem(RString("x")), nullptr);
}

TEST(HashTableTest, GetItemGivesAWritableReference) {
  HashTable<int> table;
  table.addItem(RString("n"), 1);
  table.getItem(RString("n")) += 4;
  EXPECT_EQ(table.getItem(RString("n")), 5);
}

TEST(HashTableTest, DuplicateKeysAreKeptAndTheFirstIsFound) {
  HashTable<int> table;
  table.addItem(RString("x"), 1);
  table.addItem(RString("x"), 2);
  EXPECT_EQ(table.getItem(RString("x")), 1);
  EXPECT_EQ(table.getNbOfItems(), 2);
  // Within one bucket the values keep the order in which they were added.
  EXPECT_EQ(contents(table.getTotalList()), (std::vector<int>{1, 2}));
}

TEST(HashTableTest, NullAndEmptyKeysAreTheSameKey) {
  HashTable<int> table;
  table.addItem(RString(""), 7);
  EXPECT_EQ(table.getItem(RString()), 7);
  EXPECT_EQ(table.getItem(RString("")), 7);
}

TEST(HashTableTest, TotalListRunsThroughBucketsInIndexOrder) {
  HashTable<int> table(97);
  // Buckets: "ab" 2, "b" 1, "a" 0, "ba" 1.
  table.addItem(RString("ab"), 2);
  table.addItem(RString("b"), 10);
  table.addItem(RString("a"), 0);
  // "b" and "ba" share bucket 1, so 10 comes before 11 only because "b" was added first.
  table.addItem(RString("ba"), 11);
  EXPECT_EQ(contents(table.getTotalList()), (std::vector<int>{0, 10, 11, 2}));

  HashTable<int> masked(8);
  // Buckets: "ab" 5, "a" 1, "b" 2.
  masked.addItem(RString("ab"), 5);
  masked.addItem(RString("b"), 2);
  masked.addItem(RString("a"), 1);
  EXPECT_EQ(contents(masked.getTotalList()), (std::vector<int>{1, 2, 5}));
}

TEST(HashTableTest, TotalListIsACopy) {
  HashTable<int> table;
  table.addItem(RString("k"), 1);
  RList<int> all = table.getTotalList();
  // Plain RList copies share their elements, so this write would reach the table if the list
  // handed out its own nodes.
  all[0] = 9;
  EXPECT_EQ(table.getItem(RString("k")), 1);
}

TEST(HashTableTest, ReleaseEmptiesTheTable) {
  HashTable<RString> table(4);
  table.addItem(RString("one"), RString("1"));
  table.addItem(RString("two"), RString("2"));
  RList<RString> before = table.getTotalList();
  table.release();
  EXPECT_EQ(table.getNbOfItems(), 0);
  EXPECT_TRUE(HasText(table.getItem(RString("one")), nullptr));
  EXPECT_EQ(table.getTotalList()._count, 0);
  // The list taken earlier keeps its two elements after the table has let go of them.
  EXPECT_EQ(before._count, 2);
  table.addItem(RString("one"), RString("again"));
  EXPECT_TRUE(HasText(table.getItem(RString("one")), "again"));
  EXPECT_EQ(table.getNbOfItems(), 1);
}

TEST(HashTableTest, KeysAreCopied) {
  HashTable<int> table;
  RString key("name");
  table.addItem(key, 3);
  // Changing the caller's string afterwards must neither rename the stored entry nor make it
  // unfindable.
  key = "other";
  EXPECT_EQ(table.getItem(RString("name")), 3);
  EXPECT_EQ(table.getItem(RString("other")), 0);
}

}  // namespace
