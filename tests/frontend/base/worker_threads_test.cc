// Threads under an address-space limit: how many large-stack threads run at
// once and how large their stacks are, how many malloc arenas they share,
// and that under a 4 GB limit they leave the heap room enough for a large
// allocation in every call.
#include "frontend/base/worker_threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// A pipeline consumes every item in order, each after its work is done,
// whatever the number of threads; a consumer that says stop ends it there.
TEST(Pipeline, ConsumesInOrderEachAfterItsWork) {
  struct Case {
    std::size_t items;
    unsigned threads;
    std::size_t stopAt;  // the item whose consumer returns false; items: none
  };
  const Case cases[] = {
      {0, 4, 0}, {1, 1, 1}, {200, 1, 200}, {200, 4, 200}, {200, 16, 200}, {3, 16, 3},
      {200, 4, 0}, {200, 4, 57}, {200, 1, 57}, {200, 16, 199},
  };
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> worked(c.items);
    std::vector<std::size_t> consumed;
    bool eachAfterItsWork = true;
    const bool all = frontend::runPipelined(
        c.items, c.threads,
        [&](std::size_t i) {
          // Items of uneven cost, so that they finish out of order.
          volatile std::size_t spin = 0;
          for (std::size_t k = 0; k < (i * 7919) % 20000; ++k) spin = spin + k;
          ++worked[i];
        },
        [&](std::size_t i) {
          eachAfterItsWork = eachAfterItsWork && worked[i] == 1;
          consumed.push_back(i);
          return i != c.stopAt;
        });
    const std::string label = std::to_string(c.items) + " items, " + std::to_string(c.threads) + " threads";
    const std::size_t expected = c.stopAt < c.items ? c.stopAt + 1 : c.items;
    EXPECT_EQ(all, c.stopAt >= c.items) << label;
    ASSERT_EQ(consumed.size(), expected) << label;
    for (std::size_t i = 0; i < expected; ++i) EXPECT_EQ(consumed[i], i) << label;
    EXPECT_TRUE(eachAfterItsWork) << label;
    for (std::size_t i = 0; i < c.items; ++i) EXPECT_LE(worked[i], 1) << label << ": item " << i << " worked twice";
  }
}

// On one thread the calling thread works each item just before consuming it.
TEST(Pipeline, OnOneThreadWorksOnTheCallingThreadInTurn) {
  std::vector<std::string> events;
  const std::thread::id caller = std::this_thread::get_id();
  bool onCaller = true;
  frontend::runPipelined(
      3, 1,
      [&](std::size_t i) {
        onCaller = onCaller && std::this_thread::get_id() == caller;
        events.push_back("work " + std::to_string(i));
      },
      [&](std::size_t i) {
        events.push_back("consume " + std::to_string(i));
        return true;
      });
  EXPECT_TRUE(onCaller);
  const std::vector<std::string> expected{"work 0", "consume 0", "work 1", "consume 1", "work 2", "consume 2"};
  EXPECT_EQ(events, expected);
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

// The calling thread works meanwhile: the threads wait for what it does
// (long enough never to give up on a working machine), so each sees it only
// if it runs while they do; with no thread it still runs, once.
TEST(LargeStacks, TheCallingThreadWorksMeanwhile) {
  for (const unsigned threads : {0u, 1u, 4u}) {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::atomic<unsigned> sawIt{0};
    int meanwhileCalls = 0;
    bool onCaller = false;
    const std::thread::id caller = std::this_thread::get_id();
    frontend::runOnLargeStacks(
        threads,
        [&](unsigned) {
          std::unique_lock<std::mutex> lock(mutex);
          if (changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; })) ++sawIt;
        },
        frontend::kWorkerStackBytes,
        [&] {
          ++meanwhileCalls;
          onCaller = std::this_thread::get_id() == caller;
          const std::lock_guard<std::mutex> lock(mutex);
          released = true;
          changed.notify_all();
        });
    EXPECT_EQ(meanwhileCalls, 1) << threads << " threads";
    EXPECT_TRUE(onCaller) << threads << " threads";
    EXPECT_EQ(sawIt.load(), threads);
  }
}

}  // namespace
