// Threads through POSIX threads (std::thread cannot set a stack size).
#include "frontend/base/worker_threads.h"

#include <pthread.h>

#include <atomic>
#include <vector>

namespace frontend {

namespace {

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

void runWithLargeStack(const std::function<void()>& f) {
  pthread_t thread;
  if (!start(&thread, kLargeStackBytes, &f, "tavlin-main")) {
    f();
    return;
  }
  pthread_join(thread, nullptr);
}

void runParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const std::function<void()> loop = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<pthread_t> started;
  for (unsigned t = 1; t < threads && t < count; ++t) {
    pthread_t thread;
    if (!start(&thread, kWorkerStackBytes, &loop, "tavlin-worker")) break;
    started.push_back(thread);
  }
  loop();  // the calling thread works too
  for (pthread_t thread : started) pthread_join(thread, nullptr);
}

void runOnLargeStacks(unsigned threads, const std::function<void(unsigned)>& work) {
  std::vector<std::function<void()>> calls;
  calls.reserve(threads);
  for (unsigned k = 0; k < threads; ++k) calls.emplace_back([&work, k] { work(k); });
  std::vector<pthread_t> started;
  std::vector<unsigned> notStarted;
  for (unsigned k = 0; k < threads; ++k) {
    pthread_t thread;
    if (start(&thread, kLargeStackBytes, &calls[k], "tavlin-attrib")) {
      started.push_back(thread);
    } else {
      notStarted.push_back(k);
    }
  }
  for (pthread_t thread : started) pthread_join(thread, nullptr);
  for (unsigned k : notStarted) runWithLargeStack(calls[k]);
}

}  // namespace frontend
