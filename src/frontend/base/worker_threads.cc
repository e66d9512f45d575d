// Threads through POSIX threads (std::thread cannot set a stack size).
#include "frontend/base/worker_threads.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <vector>

namespace frontend {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Bytes of stack per level of a tree's depth: about twice the most that any
// walk was measured to use per level (chains of method calls in
// attribution: some 1 KB per level, over 7 KB with the address sanitizer;
// the metrics and producer walks use less than 1 KB with it).
constexpr std::size_t kBytesPerLevel = kSanitized ? 16384 : 2048;
// Room for what is on the stack below the walk itself.
constexpr std::size_t kMarginBytes = 16ul * 1024ul * 1024ul;

// The stacks of large-stack threads take at most this share of a finite
// address-space limit: the rest is for the heap, the malloc arenas of the
// threads and the program itself. A stack reserves its whole size of address
// space even though only the pages touched are used.
constexpr std::size_t kStackShareOfLimit = 4;

// Each malloc arena reserves address space in 64 MB heaps however little of
// them is used, and keeps heaps its threads have left half empty: a run on
// 10,001 small files had 30 such heaps (1.9 GB) at 128 MB resident. Malloc
// makes up to eight arenas per CPU as threads come.
constexpr std::size_t kAddressSpacePerArena = 4ul * 1024ul * 1024ul * 1024ul;
constexpr std::size_t kMostArenasUnderALimit = 8;

void* trampoline(void* argument) {
  (*static_cast<const std::function<void()>*>(argument))();
  return nullptr;
}

// Starts f on a new thread with that stack size; false when none could be made.
// The name shows in profilers and debuggers.
bool start(pthread_t* thread, std::size_t stackBytes, const std::function<void()>* f, const char* name) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                       pthread_create(thread, &attributes, trampoline, const_cast<std::function<void()>*>(f)) == 0;
  pthread_attr_destroy(&attributes);
  if (started) (void)pthread_setname_np(*thread, name);
  return started;
}

// Under a finite address-space limit, bounds the malloc arenas before the
// first threads are made (once), so that the arenas of many threads do not
// take the address space the heap needs.
void fitMallocToAddressSpaceLimit() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::size_t arenas = mallocArenasWithin(addressSpaceLimit());
    if (arenas != 0) (void)mallopt(M_ARENA_MAX, static_cast<int>(arenas));
  });
}

// How many threads, the calling one included, may work at once with
// stackBytes of stack each, at least one: under an address-space limit, the
// workers' stacks stay within its share for stacks.
unsigned threadsWithin(unsigned threads, std::size_t stackBytes) {
  threads = std::max(1u, threads);
  const std::size_t limit = addressSpaceLimit();
  if (limit == 0) return threads;
  const std::size_t fitting = limit / kStackShareOfLimit / std::max<std::size_t>(stackBytes, 1);
  return static_cast<unsigned>(std::clamp<std::size_t>(fitting + 1, 1, threads));
}

// Starts up to wanted threads running loop; returns those started.
std::vector<pthread_t> startWorkers(std::size_t wanted, std::size_t stackBytes, const std::function<void()>* loop) {
  std::vector<pthread_t> started;
  for (std::size_t t = 0; t < wanted; ++t) {
    pthread_t thread;
    if (!start(&thread, stackBytes, loop, "tavlin-worker")) break;
    started.push_back(thread);
  }
  return started;
}

// The items of a pipeline: which are taken, which are done, and whether to
// stop. Items are taken in order through `next`; `done` is read and written
// under the mutex, so that what work(i) wrote is seen by consume(i).
class Pipeline {
 public:
  Pipeline(std::size_t count, const std::function<void(std::size_t)>& work)
      : _count(count), _work(work), _done(count, 0) {}

  // A worker's loop: the next item not taken, until there are none or the
  // pipeline stops.
  void workUntilEmpty() {
    for (std::size_t i = _next++; i < _count && !_stop; i = _next++) {
      _work(i);
      markDone(i);
    }
  }

  // Item i done, by the calling thread when no worker has taken it yet,
  // else by waiting for the worker that has. Items before i are taken.
  void complete(std::size_t i) {
    std::size_t expected = i;
    if (_next.compare_exchange_strong(expected, i + 1)) {
      _work(i);
      return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _ready.wait(lock, [&] { return _done[i] != 0; });
  }

  void stop() { _stop = true; }

 private:
  void markDone(std::size_t i) {
    {
      const std::lock_guard<std::mutex> lock(_mutex);
      _done[i] = 1;
    }
    _ready.notify_one();  // only the consuming thread waits
  }

  const std::size_t _count;
  const std::function<void(std::size_t)>& _work;
  std::atomic<std::size_t> _next{0};
  std::atomic<bool> _stop{false};
  std::mutex _mutex;
  std::condition_variable _ready;
  std::vector<unsigned char> _done;  // by item, under _mutex
};

}  // namespace

std::size_t stackBytesForDepth(std::size_t depth, std::size_t floorBytes) {
  const std::size_t limit = std::numeric_limits<std::size_t>::max() / 2;
  if (depth >= (limit - kMarginBytes) / kBytesPerLevel) return limit;
  return std::max(floorBytes, depth * kBytesPerLevel + kMarginBytes);
}

std::size_t mallocArenasWithin(std::size_t limitBytes) {
  if (limitBytes == 0) return 0;
  return std::clamp<std::size_t>(limitBytes / kAddressSpacePerArena, 1, kMostArenasUnderALimit);
}

LargeStacks largeStacksWithin(std::size_t limitBytes, unsigned wanted, std::size_t bytesWanted) {
  wanted = std::max(1u, wanted);
  if (limitBytes == 0) return {bytesWanted, wanted};
  const std::size_t budget = limitBytes / kStackShareOfLimit;
  const std::size_t bytes = std::min(bytesWanted, budget);
  const std::size_t fitting = bytes == 0 ? 1 : budget / bytes;
  return {bytes, static_cast<unsigned>(std::clamp<std::size_t>(fitting, 1, wanted))};
}

std::size_t addressSpaceLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<std::size_t>(limit.rlim_cur);
}

void runWithStack(std::size_t stackBytes, const std::function<void()>& f) {
  fitMallocToAddressSpaceLimit();
  for (std::size_t size = largeStacksWithin(addressSpaceLimit(), 1, stackBytes).bytes;; size /= 2) {
    pthread_t thread;
    if (start(&thread, size, &f, "tavlin-main")) {
      pthread_join(thread, nullptr);
      return;
    }
    if (size / 2 < kWorkerStackBytes) break;
  }
  f();
}

void runWithLargeStack(const std::function<void()>& f) { runWithStack(kLargeStackBytes, f); }

void runParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                 std::size_t stackBytes) {
  fitMallocToAddressSpaceLimit();
  std::atomic<std::size_t> next{0};
  const std::function<void()> loop = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  threads = threadsWithin(threads, stackBytes);
  const std::size_t workers = count == 0 ? 0 : std::min<std::size_t>(threads, count) - 1;
  const std::vector<pthread_t> started = startWorkers(workers, stackBytes, &loop);
  loop();  // the calling thread works too
  for (pthread_t thread : started) pthread_join(thread, nullptr);
}

bool runPipelined(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                  const std::function<bool(std::size_t)>& consume, std::size_t stackBytes) {
  fitMallocToAddressSpaceLimit();
  Pipeline pipeline(count, work);
  const std::function<void()> loop = [&pipeline] { pipeline.workUntilEmpty(); };
  // The calling thread consumes, and works when the workers are behind.
  threads = threadsWithin(threads, stackBytes);
  const std::size_t workers = count == 0 ? 0 : std::min<std::size_t>(threads, count) - 1;
  const std::vector<pthread_t> started = startWorkers(workers, stackBytes, &loop);
  bool all = true;
  for (std::size_t i = 0; i < count && all; ++i) {
    pipeline.complete(i);
    all = consume(i);
  }
  if (!all) pipeline.stop();
  for (pthread_t thread : started) pthread_join(thread, nullptr);
  return all;
}

unsigned workersFor(std::size_t items, unsigned threads) {
  return items < threads ? static_cast<unsigned>(items) : threads;
}

void runOnLargeStacks(unsigned threads, const std::function<void(unsigned)>& work, std::size_t stackBytes,
                      const std::function<void()>& meanwhile) {
  if (threads == 0 && meanwhile) meanwhile();
  std::vector<std::function<void()>> calls;
  calls.reserve(threads);
  for (unsigned k = 0; k < threads; ++k) calls.emplace_back([&work, k] { work(k); });
  fitMallocToAddressSpaceLimit();
  const LargeStacks stacks = largeStacksWithin(addressSpaceLimit(), threads, stackBytes);
  std::vector<unsigned> notStarted;
  // The calls run in waves of as many threads as the stacks allow.
  for (unsigned first = 0; first < threads; first += stacks.threads) {
    std::vector<pthread_t> started;
    for (unsigned k = first; k < std::min(threads, first + stacks.threads); ++k) {
      pthread_t thread;
      if (start(&thread, stacks.bytes, &calls[k], "tavlin-attrib")) {
        started.push_back(thread);
      } else {
        notStarted.push_back(k);
      }
    }
    if (first == 0 && meanwhile) meanwhile();
    for (pthread_t thread : started) pthread_join(thread, nullptr);
  }
  for (unsigned k : notStarted) runWithStack(stackBytes, calls[k]);
}

}  // namespace frontend
