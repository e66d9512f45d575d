// Tests of RList: indexing and its clamping, shallow copies and what each
// copy sees after the others change, element lifetimes, deep copies,
// removal, and long chains.
#include "support/rlist.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/rstring.h"
#include "test_util.h"

namespace {

// Exercises RList as a counted view of a chain of nodes that several lists may share, so most
// tests change one list and then read the others. Elements are compared as whole vectors, read by
// index up to _count, which shows both wrong values and wrong ends. The lifetime tests store
// elements that update one static counter, and their fixture resets it before each test and
// expects zero afterwards. The last test repeats the sharing operations at random against plain
// vectors.
std::vector<int> contents(const RList<int>& list) {
  std::vector<int> values;
  for (int i = 0; i < list._count; ++i) values.push_back(list[i]);
  return values;
}

RList<int> listOf(std::initializer_list<int> values) {
  RList<int> list;
  for (int v : values) list.add(v);
  return list;
}

// An element that counts how many of its kind are alive.
struct Tracked {
  static int alive;
  // Every construction adds one and every destruction takes one away. The declared copy
  // constructor suppresses an implicit move constructor, so elements made from temporaries are
  // counted too.
  explicit Tracked(int v) : value(v) { ++alive; }
  Tracked(const Tracked& other) : value(other.value) { ++alive; }
  // Assignment creates no object, so it leaves the counter alone.
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() { --alive; }
  bool operator==(const Tracked& other) const { return value == other.value; }
  int value;
};
int Tracked::alive = 0;

class RListLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Tracked::alive = 0; }
  // Runs after the test body's local lists are destroyed, so a positive count means an element was
  // never freed and a negative one that it was destroyed twice.
  void TearDown() override { EXPECT_EQ(Tracked::alive, 0) << "elements outlived every list"; }
};

TEST(RListTest, NewListIsEmpty) {
  RList<int> list;
  EXPECT_EQ(list._count, 0);
  // An empty list contains nothing, not even the default value that indexing it would give.
  EXPECT_FALSE(list.contains(0));
}

TEST(RListTest, AddKeepsOrderAndCounts) {
  RList<RString> list;
  list.add(RString("a"));
  list.add(RString("b"));
  list.add(RString());
  ASSERT_EQ(list._count, 3);
  EXPECT_TRUE(HasText(list[0], "a"));
  EXPECT_TRUE(HasText(list[1], "b"));
  EXPECT_TRUE(HasText(list[2], nullptr));
}

TEST(RListTest, IndexingClampsToTheEnds) {
  const RList<int> list = listOf({10, 20, 30});
  const struct {
    int index;
    int expected;
  } cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 30}, {7, 30}, {-1, 10}, {-2, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(list[c.index], c.expected);
  }
}

TEST(RListTest, IndexingInAnyOrderFindsTheRightElement) {
  const RList<int> list = listOf({0, 1, 2, 3, 4, 5, 6, 7});
  // The order steps forward, steps back, jumps, repeats 2 and overshoots with 9, which clamps to
  // 7. A result that depended on the previous access would show up here.
  const int order[] = {3, 4, 1, 7, 6, 2, 2, 0, 5, 9, 1};
  for (int index : order) {
    SCOPED_TRACE(index);
    EXPECT_EQ(list[index], index > 7 ? 7 : index);
  }
}

TEST(RListTest, IndexingGivesAWritableReference) {
  RList<int> list = listOf({1, 2, 3});
  list[1] = 20;
  EXPECT_EQ(contents(list), (std::vector<int>{1, 20, 3}));
}

TEST(RListTest, IndexingAnEmptyListGivesADefaultValue) {
  RList<RString> strings;
  EXPECT_TRUE(HasText(strings[0], nullptr));
  // The write goes to a stand-alone default value: it adds no element, and the next read sees a
  // null string again.
  strings[3] = "written";
  EXPECT_TRUE(HasText(strings[0], nullptr));
  EXPECT_EQ(strings._count, 0);
  RList<int*> pointers;
  EXPECT_EQ(pointers[-1], nullptr);
}

TEST(RListTest, ContainsUsesStringEqualityAndPointerIdentity) {
  RList<RString> names;
  names.add(RString("alpha"));
  names.add(RString("beta"));
  EXPECT_TRUE(names.contains(RString("beta")));
  EXPECT_FALSE(names.contains(RString("gamma")));
  EXPECT_FALSE(names.contains(RString()));

  int first = 5;
  // Equal in value to the other int but at another address, so a search that compared what the
  // pointers refer to would wrongly find it.
  int twin = 5;
  RList<int*> pointers;
  pointers.add(&first);
  EXPECT_TRUE(pointers.contains(&first));
  EXPECT_FALSE(pointers.contains(&twin));
}

TEST(RListTest, ContainsLooksOnlyAtThisListsElements) {
  RList<int> shorter = listOf({1, 2});
  RList<int> longer = shorter;
  longer.add(3);
  EXPECT_TRUE(longer.contains(3));
  // The chain both lists share may go on to 3, so the search has to stop after this list's own
  // count and not at the end of the chain.
  EXPECT_FALSE(shorter.contains(3));
}

TEST(RListTest, CopiesShareTheElements) {
  RList<int> original = listOf({1, 2, 3});
  RList<int> copied(original);
  RList<int> assigned;
  assigned = original;
  // Both kinds of copy refer to the same nodes, so a write through one shows in all three lists.
  copied[0] = 100;
  assigned[2] = 300;
  EXPECT_EQ(contents(original), (std::vector<int>{100, 2, 300}));
  EXPECT_EQ(contents(copied), (std::vector<int>{100, 2, 300}));
  EXPECT_EQ(contents(assigned), (std::vector<int>{100, 2, 300}));
}

TEST(RListTest, SelfAssignmentKeepsTheList) {
  RList<int> list = listOf({1, 2});
  const RList<int>& alias = list;
  // The list must not let go of its nodes before it has taken them again.
  list = alias;
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2}));
}

TEST(RListTest, AnElementAddedToACopyIsNotCountedInTheOriginal) {
  RList<int> a = listOf({1, 2, 3});
  RList<int> b;
  b = a;
  b.add(4);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3}));
  // Clamping goes to this list's own last element, 3, and not to the 4 that b added after it.
  EXPECT_EQ(a[5], 3);
  EXPECT_EQ(contents(b), (std::vector<int>{1, 2, 3, 4}));
}

TEST(RListTest, CopiesThatAddDifferentElementsEachKeepTheirOwn) {
  RList<int> a = listOf({1, 2});
  RList<int> b = a;
  RList<int> c = a;
  // All three lists end on the same node 2 here. Once a has put 3 after it, b and c can neither
  // follow that link nor overwrite it, so each needs its own continuation: 1,2,3,6 against 1,2,4,7
  // and 1,2,5.
  a.add(3);
  b.add(4);
  c.add(5);
  a.add(6);
  b.add(7);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 6}));
  EXPECT_EQ(contents(b), (std::vector<int>{1, 2, 4, 7}));
  EXPECT_EQ(contents(c), (std::vector<int>{1, 2, 5}));
}

TEST(RListTest, ClearForgetsOnlyThisListsView) {
  RList<int> a = listOf({1, 2, 3});
  RList<int> b = a;
  a.clear();
  EXPECT_EQ(a._count, 0);
  EXPECT_EQ(contents(b), (std::vector<int>{1, 2, 3}));
  // After a clear the list starts a fresh chain; adding must not touch the nodes b still reads.
  a.add(9);
  EXPECT_EQ(contents(a), (std::vector<int>{9}));
  EXPECT_EQ(contents(b), (std::vector<int>{1, 2, 3}));
}

TEST(RListTest, ReleasingOneCopyLeavesTheOtherReadable) {
  RList<RString> a;
  a.add(RString("x"));
  a.add(RString("y"));
  RList<RString> b = a;
  b.add(RString("z"));
  a.release();
  EXPECT_EQ(a._count, 0);
  ASSERT_EQ(b._count, 3);
  EXPECT_TRUE(HasText(b[0], "x"));
  EXPECT_TRUE(HasText(b[2], "z"));
  a.add(RString("new"));
  EXPECT_TRUE(HasText(a[0], "new"));
  EXPECT_EQ(a._count, 1);
  // By now the two lists have nothing in common, so releasing b must leave a's new element alone.
  b.release();
  EXPECT_EQ(b._count, 0);
  EXPECT_TRUE(HasText(a[0], "new"));
}

TEST(RListTest, AppendLinksTheOtherListsElements) {
  RList<int> a = listOf({1, 2});
  RList<int> b = listOf({3, 4});
  a.append(b);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(contents(b), (std::vector<int>{3, 4}));
  a[2] = 30;  // the nodes are shared
  EXPECT_EQ(b[0], 30);
}

TEST(RListTest, AppendToAnEmptyListTakesTheOtherNodes) {
  RList<int> a;
  RList<int> b = listOf({5, 6});
  a.append(b);
  EXPECT_EQ(contents(a), (std::vector<int>{5, 6}));
  // Taking over the nodes of b means sharing them, so a later write through b is seen in a.
  b[1] = 60;
  EXPECT_EQ(a[1], 60);
}

TEST(RListTest, AppendOfAnEmptyListChangesNothing) {
  RList<int> a = listOf({1});
  RList<int> empty;
  a.append(empty);
  EXPECT_EQ(contents(a), (std::vector<int>{1}));
  // With nothing to link, even appending an empty list to itself has to leave the count at 0.
  empty.append(empty);
  EXPECT_EQ(empty._count, 0);
}

TEST(RListTest, ListsStayApartAfterAppendWhenEitherGrows) {
  RList<int> a = listOf({1, 2});
  RList<int> b = listOf({3});
  a.append(b);
  // The last element of a is b's node 3, so b grows right behind the end of a. When a then adds 5,
  // that place is already taken by b's 4, and neither list may see the other's element.
  b.add(4);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(contents(b), (std::vector<int>{3, 4}));
  a.add(5);
  b.add(6);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(contents(b), (std::vector<int>{3, 4, 6}));
  b.release();
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 5}));
}

TEST(RListTest, AppendingAListToItselfRepeatsIt) {
  RList<int> a = listOf({1, 2});
  // Linking the last node to the list's own first node would close the chain into a loop, so the
  // repeated part needs separate nodes. The following add must land after the fourth element.
  a.append(a);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 1, 2}));
  a.add(3);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 1, 2, 3}));
}

TEST(RListTest, AppendingAListThatSharesOurNodes) {
  RList<int> a = listOf({1, 2});
  RList<int> prefix = a;
  a.add(3);
  // Here prefix is the first two nodes of a itself, so linking them after 3 would lead back to the
  // start.
  a.append(prefix);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(contents(prefix), (std::vector<int>{1, 2}));

  RList<int> b = listOf({7, 8});
  RList<int> longer = b;
  longer.add(9);
  // The reverse case: longer begins with b's own nodes and runs on past its end. The result is 7,8
  // followed by the full 7,8,9.
  b.append(longer);
  EXPECT_EQ(contents(b), (std::vector<int>{7, 8, 7, 8, 9}));
  EXPECT_EQ(contents(longer), (std::vector<int>{7, 8, 9}));
}

TEST(RListTest, SetMakesADeepCopy) {
  RList<int> source = listOf({1, 2, 3});
  RList<int> target = listOf({9});
  // Holds the target's old node, to show that set gives the target new nodes and does not write
  // into shared ones.
  RList<int> oldTarget = target;
  target.set(source);
  EXPECT_EQ(contents(target), (std::vector<int>{1, 2, 3}));
  target[0] = 10;
  target.add(4);
  EXPECT_EQ(contents(source), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(contents(oldTarget), (std::vector<int>{9}));

  // Setting a list from itself must read the elements before they are dropped.
  target.set(target);
  EXPECT_EQ(contents(target), (std::vector<int>{10, 2, 3, 4}));
  target.set(RList<int>());
  EXPECT_EQ(target._count, 0);
}

TEST(RListTest, RemoveCellAtEachPosition) {
  const struct {
    int index;
    // Unlike indexing, removal does not clamp: -1, 5 and 40 remove nothing from a list of five.
    std::vector<int> expected;
  } cases[] = {{0, {1, 2, 3, 4}},     {2, {0, 1, 3, 4}},    {4, {0, 1, 2, 3}},
               {-1, {0, 1, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}}, {40, {0, 1, 2, 3, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    RList<int> list = listOf({0, 1, 2, 3, 4});
    list.removeCell(static_cast<short>(c.index));
    EXPECT_EQ(contents(list), c.expected);
    // The ends must still be right for indexing and for adding.
    list.add(9);
    std::vector<int> grown = c.expected;
    grown.push_back(9);
    // Removing index 4 makes 3 the last element, and the 9 must be attached to it; an end that
    // still pointed at the removed node would lose it.
    EXPECT_EQ(contents(list), grown);
    EXPECT_EQ(list[100], 9);
  }
}

TEST(RListTest, RemovingTheOnlyElementLeavesAnEmptyList) {
  RList<int> list = listOf({7});
  list.removeCell(0);
  EXPECT_EQ(list._count, 0);
  // Removing the only element has to reset both ends, or this add would hang on a node that is
  // gone.
  list.add(8);
  EXPECT_EQ(contents(list), (std::vector<int>{8}));
}

TEST(RListTest, RemoveCellKeepsOtherElementsInPlace) {
  RList<RString> list;
  for (const char* name : {"a", "b", "c", "d"}) list.add(RString(name));
  // These references must survive the removal: in an unshared list the other elements are neither
  // moved nor copied. Writing through the first one then shows that it is still the list's
  // element.
  RString& first = list[0];
  RString& last = list[3];
  list.removeCell(2);
  EXPECT_TRUE(HasText(first, "a"));
  EXPECT_TRUE(HasText(last, "d"));
  first = "A";
  EXPECT_TRUE(HasText(list[0], "A"));
}

TEST(RListTest, RemoveCellInASharedListLeavesTheCopyAlone) {
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    RList<int> a = listOf({0, 1, 2, 3});
    RList<int> b = a;
    // The copy may not unlink a node that the other list still passes through. Each position is
    // tried because the first, middle and last nodes have different neighbours to preserve.
    b.removeCell(static_cast<short>(index));
    std::vector<int> expected = {0, 1, 2, 3};
    expected.erase(expected.begin() + index);
    EXPECT_EQ(contents(b), expected);
    EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 2, 3}));
    a.add(4);
    b.add(5);
    expected.push_back(5);
    EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(contents(b), expected);
  }
}

TEST(RListTest, RemoveCellBelowAnotherListsHead) {
  RList<int> a = listOf({1, 2, 3});
  RList<int> b = a;
  b.removeCell(0);  // b now starts inside a's chain
  // Removes the 2 that is now b's first element. It has to leave a's view only, while b goes on
  // reading 2 and 3.
  a.removeCell(1);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 3}));
  EXPECT_EQ(contents(b), (std::vector<int>{2, 3}));
  // Now b drops 3, its last element, while a still ends on it; the 4 added next must not appear in
  // a.
  b.removeCell(1);
  b.add(4);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 3}));
  EXPECT_EQ(contents(b), (std::vector<int>{2, 4}));
}

TEST_F(RListLifetimeTest, ReleaseDestroysUnsharedElements) {
  RList<Tracked> list;
  for (int i = 0; i < 5; ++i) list.add(Tracked(i));
  // The temporaries passed to add are gone at the end of each statement, so only the five stored
  // elements are counted.
  EXPECT_EQ(Tracked::alive, 5);
  list.release();
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_EQ(list._count, 0);
}

TEST_F(RListLifetimeTest, SharedElementsLiveUntilTheLastListLetsGo) {
  RList<Tracked> a;
  a.add(Tracked(1));
  a.add(Tracked(2));
  {
    RList<Tracked> b = a;
    b.add(Tracked(3));
    a.release();
    // Releasing a frees nothing, because b still reaches elements 1 and 2 as well as its own 3.
    EXPECT_EQ(Tracked::alive, 3);
    EXPECT_EQ(b[1].value, 2);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RListLifetimeTest, ClearFreesNothingThatAnotherListHolds) {
  RList<Tracked> a;
  a.add(Tracked(1));
  RList<Tracked> b = a;
  a.clear();
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(b[0].value, 1);
  b.clear();
  // With no other list left, clear destroys the elements just as release does.
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RListLifetimeTest, RemoveCellDestroysTheElement) {
  RList<Tracked> list;
  for (int i = 0; i < 3; ++i) list.add(Tracked(i));
  list.removeCell(1);
  EXPECT_EQ(Tracked::alive, 2);
  RList<Tracked> copy = list;
  copy.removeCell(0);
  EXPECT_EQ(Tracked::alive, 2);  // still in list
  list.release();
  // The copy dropped element 0 from its view, so list was its last holder; only element 2, held by
  // the copy, remains.
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(copy[0].value, 2);
}

TEST_F(RListLifetimeTest, ElementsAddedPastAReleasedCopyAreFreed) {
  RList<Tracked> a;
  a.add(Tracked(0));
  {
    RList<Tracked> b = a;
    for (int i = 1; i <= 10; ++i) b.add(Tracked(i));
  }
  a.add(Tracked(99));
  EXPECT_EQ(a._count, 2);
  EXPECT_EQ(a[1].value, 99);
  // Only elements 0 and 99 may be left. The ten that b added behind a's end are unreachable, and
  // must be gone at the latest once a has grown again.
  EXPECT_EQ(Tracked::alive, 2);
}

TEST(RListTest, MillionElementChainsAreFreedWithoutRecursion) {
  constexpr int kCount = 1000000;
  {
    // Freed by the destructor at the end of the block. One nested call for each of a million nodes
    // could exhaust the stack.
    RList<int> destroyed;
    for (int i = 0; i < kCount; ++i) destroyed.add(i);
    EXPECT_EQ(destroyed._count, kCount);
    EXPECT_EQ(destroyed[kCount - 1], kCount - 1);
  }
  RList<int> released;
  for (int i = 0; i < kCount; ++i) released.add(i);
  RList<int> copy = released;
  // The copy still holds the whole chain, so the freeing happens at its own release below.
  released.release();
  EXPECT_EQ(copy[kCount / 2], kCount / 2);
  copy.release();
  EXPECT_EQ(copy._count, 0);

  // A long chain that only a short list still reaches, past its end.
  RList<int> shortList = listOf({-1});
  {
    // Shares the node -1 and hangs a million more behind it. When this list dies, those nodes lie
    // past the end of shortList.
    RList<int> longList = shortList;
    for (int i = 0; i < kCount; ++i) longList.add(i);
  }
  EXPECT_EQ(contents(shortList), (std::vector<int>{-1}));
}

// Random sequences of every operation over a few lists that share nodes,
// checked against plain vectors. Run under the address sanitizer this also
// shows that nothing is used after being freed or freed twice.
TEST(RListTest, RandomSharingMatchesAModel) {
  constexpr int kLists = 4;
  // The seed is fixed and the standard defines the generator's sequence, so a failing step can be
  // repeated.
  std::mt19937 random(20240611);
  std::vector<RList<int>> lists(kLists);
  std::vector<std::vector<int>> models(kLists);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 20000; ++step) {
    const int i = pick(kLists);
    // May equal i, which brings in self-assignment, self-append and setting a list from itself.
    const int j = pick(kLists);
    switch (pick(9)) {
      case 0:
      case 1: {
        const int value = step;
        lists[i].add(value);
        models[i].push_back(value);
        break;
      }
      case 2:
        lists[i] = lists[j];
        models[i] = models[j];
        break;
      case 3: {
        lists[i].append(lists[j]);
        // Copied first because j may equal i, and a vector cannot insert a range of its own
        // elements.
        const std::vector<int> tail = models[j];
        models[i].insert(models[i].end(), tail.begin(), tail.end());
        break;
      }
      case 4: {
        // Ranges from -1 to the size, so with three elements -1..3: both indexes just outside the
        // list are tried and must change nothing.
        const int index = pick(static_cast<int>(models[i].size()) + 2) - 1;
        lists[i].removeCell(static_cast<short>(index));
        if (index >= 0 && index < static_cast<int>(models[i].size()))
          models[i].erase(models[i].begin() + index);
        break;
      }
      case 5:
        lists[i].set(lists[j]);
        models[i] = models[j];
        break;
      case 6: {
        RList<int> temporary(lists[j]);
        // Adds behind the end of lists[j] in a short-lived copy. After the block lists[i] is the
        // one that must keep the added node alive.
        temporary.add(-step);
        lists[i] = temporary;
        models[i] = models[j];
        models[i].push_back(-step);
        break;
      }
      case 7:
        if (pick(2) == 0) {
          lists[i].clear();
        } else {
          lists[i].release();
        }
        // Clear and release look the same from outside, so one model step serves both.
        models[i].clear();
        break;
      // The value is discarded. The index can equal the size, which covers clamping and, for an
      // empty list, the default value.
      case 8:
        (void)lists[i][pick(static_cast<int>(models[i].size()) + 1)];
        break;
    }
    // Keep the lists short enough to check every step.
    if (models[i].size() > 60) {
      lists[i].release();
      models[i].clear();
    }
    // Every list is compared, not just the changed one, since a mistake with shared nodes shows in
    // the others.
    for (int k = 0; k < kLists; ++k) {
      ASSERT_EQ(contents(lists[k]), models[k]) << "list " << k << " after step " << step;
    }
  }
}

}  // namespace
