// StableVector: elements never move while others are added, the count is
// exact through pushes and pops, and iteration visits the elements present
// when it began, in order.
#include "frontend/base/stable_vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontend::StableVector;

TEST(StableVector, ElementsKeepTheirAddressWhileOthersAreAdded) {
  StableVector<std::string> v;
  v.push_back("first element, long enough to live on the heap");
  const std::string* first = &v[0];
  std::vector<const std::string*> addresses;
  for (int i = 0; i < 5000; ++i) {
    v.push_back(std::to_string(i));
    addresses.push_back(&v.back());
  }
  EXPECT_EQ(&v[0], first);
  EXPECT_EQ(*first, "first element, long enough to live on the heap");
  for (int i = 0; i < 5000; ++i) {
    // Index i + 1 is used because the element pushed before the loop holds index 0, so the number
    // i sits one place further on.
    ASSERT_EQ(&v[static_cast<std::size_t>(i) + 1], addresses[static_cast<std::size_t>(i)]);
    ASSERT_EQ(v[static_cast<std::size_t>(i) + 1], std::to_string(i));
  }
  EXPECT_EQ(v.size(), 5001u);
}

TEST(StableVector, PopsAndIteration) {
  StableVector<std::string> v;
  EXPECT_TRUE(v.empty());
  // 1030 pushes, two pops and one push leave 1030 - 2 + 1 = 1029 elements, so "last" is at index
  // 1028 and the others keep the letter of their index.
  for (int i = 0; i < 1030; ++i) v.push_back(std::string(40, static_cast<char>('a' + i % 26)));
  v.pop_back();
  v.pop_back();
  v.push_back("last");
  ASSERT_EQ(v.size(), 1029u);
  std::size_t seen = 0;
  for (const std::string& s : v) {
    const bool isLast = seen == 1028;
    EXPECT_EQ(s, isLast ? std::string("last") : std::string(40, static_cast<char>('a' + seen % 26))) << seen;
    ++seen;
  }
  EXPECT_EQ(seen, v.size());
  v.clear();
  EXPECT_TRUE(v.empty());
  // A cleared vector must still take new elements, and they start again at index 0.
  v.push_back("again");
  EXPECT_EQ(v[0], "again");
}

}  // namespace
