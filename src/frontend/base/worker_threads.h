// Threads with large stacks for the front end's deep recursions: one to
// run a function on and wait for, or a few that share the items of a task.
#pragma once

#include <cstddef>
#include <functional>

namespace frontend {

// The stack size of the attribution thread; only the pages touched are used.
inline constexpr std::size_t kLargeStackBytes = 1024ul * 1024ul * 1024ul;
// The stack size of each parallel worker.
inline constexpr std::size_t kWorkerStackBytes = 64ul * 1024ul * 1024ul;

// How large the stacks of large-stack threads are and how many of them run
// at once.
struct LargeStacks {
  std::size_t bytes;
  unsigned threads;
};

// The large stacks for up to `wanted` threads under an address-space limit
// of limitBytes (0: none): kLargeStackBytes each, all wanted at once, unless
// that would take more than a quarter of the limit; then fewer threads
// (at least one) and, when even one would not fit, a smaller stack.
LargeStacks largeStacksWithin(std::size_t limitBytes, unsigned wanted);

// How many malloc arenas the threads may share under an address-space limit
// of limitBytes (0: none, then malloc's own choice, returned as 0): one for
// each 512 MB of it, at least one, at most 8.
std::size_t mallocArenasWithin(std::size_t limitBytes);

// The address-space limit of this process (RLIMIT_AS) in bytes, 0 for none.
std::size_t addressSpaceLimit();

// Runs f on a thread with the large stack that the address-space limit
// allows (largeStacksWithin), or on the calling thread when no such thread
// can be made.
void runWithLargeStack(const std::function<void()>& f);

// Calls work(i) for every i below count, on up to `threads` threads with
// kWorkerStackBytes of stack each (or on the calling thread); returns when
// all calls have returned. work must be safe to call concurrently.
void runParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// Calls work(k) for every k below threads, each on a new thread with a
// large stack, as many at once as the address-space limit allows, and
// returns when all calls have returned. A call whose thread cannot be made
// runs afterwards on a large stack too.
void runOnLargeStacks(unsigned threads, const std::function<void(unsigned)>& work);

}  // namespace frontend
