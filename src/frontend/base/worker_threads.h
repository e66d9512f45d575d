// Threads with large stacks for the deep recursions of the front end and of
// the walks over the model: one to run a function on and wait for, or a few
// that share the items of a task. Stacks are reserved address space whose
// pages are used only when touched, so a generous size costs little, except
// under an address-space limit (RLIMIT_AS), which the sizes then respect.
#pragma once

#include <cstddef>
#include <functional>

namespace frontend {

// The stack size of the attribution thread; only the pages touched are used.
inline constexpr std::size_t kLargeStackBytes = 1024ul * 1024ul * 1024ul;
// The stack size of each parallel worker.
inline constexpr std::size_t kWorkerStackBytes = 64ul * 1024ul * 1024ul;

// The stack that a recursive walk needs over trees with a longest path of
// depth nodes: floorBytes, or a budget per level above what any walk of the
// model measured (larger in sanitizer builds, whose frames are larger),
// whichever is more.
std::size_t stackBytesForDepth(std::size_t depth, std::size_t floorBytes);

// How large the stacks of large-stack threads are and how many of them run
// at once.
struct LargeStacks {
  std::size_t bytes;
  unsigned threads;
};

// The stacks for up to `wanted` threads of bytesWanted each under an
// address-space limit of limitBytes (0: none): all wanted at once, unless
// that would take more than a quarter of the limit; then fewer threads (at
// least one) and, when even one would not fit, a smaller stack.
LargeStacks largeStacksWithin(std::size_t limitBytes, unsigned wanted, std::size_t bytesWanted = kLargeStackBytes);

// How many malloc arenas the threads may share under an address-space limit
// of limitBytes (0: none, then malloc's own choice, returned as 0): one for
// each 4 GB of it, at least one, at most 8.
std::size_t mallocArenasWithin(std::size_t limitBytes);

// The address-space limit of this process (RLIMIT_AS) in bytes, 0 for none.
std::size_t addressSpaceLimit();

// Runs f on a thread with stackBytes of stack (or what the address-space
// limit allows) and waits for it. When no such thread can be made, smaller
// stacks down to kWorkerStackBytes are tried, and f runs on the calling
// thread last.
void runWithStack(std::size_t stackBytes, const std::function<void()>& f);

// runWithStack with kLargeStackBytes.
void runWithLargeStack(const std::function<void()>& f);

// Calls work(i) for every i below count, on up to `threads` threads with
// stackBytes of stack each (or on the calling thread, which works too and
// must have as much); returns when all calls have returned. Under an
// address-space limit fewer threads are made. work must be safe to call
// concurrently.
void runParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                 std::size_t stackBytes = kWorkerStackBytes);

// Calls work(i) for every i below count on up to `threads` threads with
// stackBytes of stack each, and consume(i) on the calling thread in order of
// i, each as soon as work(i) has returned, while later items are still being
// worked on. The calling thread works on an item itself when no worker has
// taken it yet (on one thread it does them all, each just before it is
// consumed). When consume returns false, no item is started after it and
// none is consumed; returns whether every item was consumed. work must be
// safe to call concurrently with itself and with consume of earlier items.
bool runPipelined(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                  const std::function<bool(std::size_t)>& consume, std::size_t stackBytes = kWorkerStackBytes);

// How many workers to start for items handed out one at a time, with up to
// threads available: no more than there are items, since each costs a thread
// and its own state; none for no items.
unsigned workersFor(std::size_t items, unsigned threads);

// Calls work(k) for every k below threads, each on a new thread with
// stackBytes of stack, as many at once as the address-space limit allows,
// and returns when all calls have returned. A call whose thread cannot be
// made runs afterwards through runWithStack. meanwhile, when given, is
// called once on the calling thread (and its stack) while the first of
// them run.
void runOnLargeStacks(unsigned threads, const std::function<void(unsigned)>& work,
                      std::size_t stackBytes = kLargeStackBytes, const std::function<void()>& meanwhile = {});

}  // namespace frontend
