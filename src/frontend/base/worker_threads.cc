// Threads through POSIX threads (std::thread cannot set a stack size).
#include "frontend/base/worker_threads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <limits>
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

}  // namespace

std::size_t stackBytesForDepth(std::size_t depth, std::size_t floorBytes) {
  const std::size_t limit = std::numeric_limits<std::size_t>::max() / 2;
  if (depth >= (limit - kMarginBytes) / kBytesPerLevel) return limit;
  return std::max(floorBytes, depth * kBytesPerLevel + kMarginBytes);
}

void runWithStack(std::size_t stackBytes, const std::function<void()>& f) {
  for (std::size_t size = stackBytes;; size /= 2) {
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
  std::atomic<std::size_t> next{0};
  const std::function<void()> loop = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<pthread_t> started;
  for (unsigned t = 1; t < threads && t < count; ++t) {
    pthread_t thread;
    if (!start(&thread, stackBytes, &loop, "tavlin-worker")) break;
    started.push_back(thread);
  }
  loop();  // the calling thread works too
  for (pthread_t thread : started) pthread_join(thread, nullptr);
}

void runOnLargeStacks(unsigned threads, const std::function<void(unsigned)>& work, std::size_t stackBytes) {
  std::vector<std::function<void()>> calls;
  calls.reserve(threads);
  for (unsigned k = 0; k < threads; ++k) calls.emplace_back([&work, k] { work(k); });
  std::vector<pthread_t> started;
  std::vector<unsigned> notStarted;
  for (unsigned k = 0; k < threads; ++k) {
    pthread_t thread;
    if (start(&thread, stackBytes, &calls[k], "tavlin-attrib")) {
      started.push_back(thread);
    } else {
      notStarted.push_back(k);
    }
  }
  for (pthread_t thread : started) pthread_join(thread, nullptr);
  for (unsigned k : notStarted) runWithStack(stackBytes, calls[k]);
}

}  // namespace frontend
