// A thread with a large stack, through POSIX threads (std::thread cannot
// set a stack size).
#include "frontend/big_stack.h"

#include <pthread.h>

namespace frontend {

namespace {

void* trampoline(void* argument) {
  (*static_cast<const std::function<void()>*>(argument))();
  return nullptr;
}

}  // namespace

void runWithLargeStack(const std::function<void()>& f) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    f();
    return;
  }
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, kLargeStackBytes) == 0 &&
                       pthread_create(&thread, &attributes, trampoline, const_cast<std::function<void()>*>(&f)) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    f();
    return;
  }
  pthread_join(thread, nullptr);
}

}  // namespace frontend
