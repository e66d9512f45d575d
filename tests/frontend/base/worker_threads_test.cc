// Threads under an address-space limit: how many large-stack threads run at
// once and how large their stacks are, how many malloc arenas they share,
// and that under a 4 GB limit they leave the heap room enough for a large
// allocation in every call.
#include "frontend/base/worker_threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <utility>

namespace {

using frontend::kLargeStackBytes;
using frontend::largeStacksWithin;

constexpr std::size_t kGiB = 1024ul * 1024ul * 1024ul;

TEST(LargeStacks, TheLimitBoundsTheirNumberAndSize) {
  struct Case {
    std::size_t limit;
    unsigned wanted;
    std::size_t bytes;
    unsigned threads;
  };
  const Case cases[] = {
      {0, 8, kLargeStackBytes, 8},            // no limit: all of them, full size
      {0, 0, kLargeStackBytes, 1},            // at least one
      {64 * kGiB, 8, kLargeStackBytes, 8},    // room for all
      {16 * kGiB, 8, kLargeStackBytes, 4},    // a quarter of the limit: four
      {4 * kGiB, 8, kLargeStackBytes, 1},     // one
      {4 * kGiB + 1, 1, kLargeStackBytes, 1},
      {2 * kGiB, 8, kGiB / 2, 1},             // one, with a smaller stack
      {400 * 1024 * 1024, 3, 100 * 1024 * 1024, 1},
  };
  for (const Case& c : cases) {
    const auto stacks = largeStacksWithin(c.limit, c.wanted);
    EXPECT_EQ(stacks.bytes, c.bytes) << "limit " << c.limit << ", wanted " << c.wanted;
    EXPECT_EQ(stacks.threads, c.threads) << "limit " << c.limit << ", wanted " << c.wanted;
  }
}

TEST(MallocArenas, OnePerFourGigabytesOfTheLimit) {
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 0},                       // no limit: malloc's own choice
      {100 * 1024 * 1024, 1},       // at least one
      {kGiB, 1},
      {4 * kGiB, 1},
      {12 * kGiB, 3},
      {16 * kGiB, 4},
      {64 * kGiB, 8},               // at most eight
  };
  for (const auto& [limit, arenas] : cases) EXPECT_EQ(frontend::mallocArenasWithin(limit), arenas) << limit;
}

TEST(Workers, NoMoreThanTheItems) {
  struct Case {
    std::size_t items;
    unsigned threads;
    unsigned workers;
  };
  const Case cases[] = {
      {0, 8, 0}, {1, 8, 1}, {3, 8, 3}, {8, 8, 8}, {100, 8, 8}, {5, 1, 1}, {0, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frontend::workersFor(c.items, c.threads), c.workers) << c.items << " items, " << c.threads << " threads";
  }
}

// The address of each large allocation, kept so that it is not optimised away.
void* volatile allocationSink = nullptr;

// Under a 4 GB address-space limit, runs 8 calls on large stacks, each
// allocating 1.5 GB (reserved, never touched); exits with the number of
// calls whose allocation failed, or 100 when a call was missed.
[[noreturn]] void allocateOnLargeStacksUnderALimit() {
  const rlimit limit{4 * kGiB, 4 * kGiB};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(101);
  std::atomic<int> failed{0};
  std::atomic<unsigned> calls{0};
  frontend::runOnLargeStacks(8, [&](unsigned) {
    void* block = std::malloc(3 * kGiB / 2);
    allocationSink = block;
    if (block == nullptr) ++failed;
    std::free(block);
    ++calls;
  });
  std::_Exit(calls == 8 ? failed.load() : 100);
}

TEST(LargeStacks, LeaveRoomForTheHeapUnderAFourGigabyteLimit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "sanitizers reserve far more address space than the limit";
#endif
  EXPECT_EXIT(allocateOnLargeStacksUnderALimit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
