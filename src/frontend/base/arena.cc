// The arenas' blocks: those kept for reuse, huge-page advice, and the supply
// of pre-touched large blocks.
#include "frontend/base/arena.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace frontend {

namespace {

constexpr std::size_t kFirstSize = 256 * 1024;
constexpr std::size_t kLargeSize = 2 * 1024 * 1024;
// Blocks kept ready ahead of their use, at most.
constexpr std::size_t kReadyBlocks = 16;
// Blocks of arenas gone kept for later arenas, at most, of each size.
constexpr std::size_t kKeptFirstBlocks = 32;  // 8 MB
constexpr std::size_t kKeptLargeBlocks = 32;  // 64 MB

void adviseHugePages(void* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no huge pages the block works the same.
  (void)madvise(block, size, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

// Large blocks are mapped from the system aligned to kLargeSize: one
// alignment more is mapped, then the unaligned head and the tail beyond the
// aligned range are given back, so that only the block's own size stays
// reserved (aligned_alloc keeps twice its size of address space).
void* mapLargeBlock(std::size_t size) {
  const std::size_t mapped = size + kLargeSize;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kLargeSize - 1) & ~(std::uintptr_t{kLargeSize} - 1);
  if (aligned > start) (void)munmap(p, aligned - start);
  const std::uintptr_t tail = aligned + size;
  if (start + mapped > tail) (void)munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
  void* block = reinterpret_cast<void*>(aligned);
  adviseHugePages(block, size);
  return block;
}

void* allocateBlock(std::size_t size) {
  return size >= kLargeSize ? mapLargeBlock(size) : std::aligned_alloc(64, size);
}

// Gives a block back to the system: mapped ones by unmapping, smaller ones
// to malloc.
void freeBlock(void* block, std::size_t size) {
  if (size >= kLargeSize) {
    (void)munmap(block, size);
  } else {
    std::free(block);
  }
}

// The blocks of the process and the supply thread, under one mutex.
struct Blocks {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<void*> keptFirst;
  std::vector<void*> keptLarge;
  std::deque<void*> ready;  // touched by the thread, not handed out yet
  unsigned scopes = 0;      // BlockSupply objects alive
  bool running = false;     // the thread is to run
  bool alive = false;       // the thread exists and has not been joined
  std::size_t asked = 0;    // large blocks asked for while a scope is alive
  ArenaBlockCounts counts;
  std::thread worker;

  std::vector<void*>* keptOf(std::size_t size) {
    if (size == kFirstSize) return &keptFirst;
    if (size == kLargeSize) return &keptLarge;
    return nullptr;
  }

  static std::size_t bound(std::size_t size) { return size == kFirstSize ? kKeptFirstBlocks : kKeptLargeBlocks; }

  // The thread: keeps as many blocks ready as were asked for, at most
  // kReadyBlocks, until it is stopped.
  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (running) {
      if (ready.size() >= std::min(asked, kReadyBlocks)) {
        wake.wait(lock);
        continue;
      }
      lock.unlock();
      void* block = allocateBlock(kLargeSize);
      if (block != nullptr) std::memset(block, 0, kLargeSize);  // the pages are provided now, not at first use
      lock.lock();
      if (block == nullptr) break;
      ++counts.fromSystem;
      ++counts.touched;
      ready.push_back(block);
    }
  }

  // Starts the thread unless one that was stopped is still being joined;
  // the mutex is held.
  void start() {
    if (alive) return;
    alive = true;
    running = true;
    worker = std::thread([this] { run(); });
    (void)pthread_setname_np(worker.native_handle(), "tavlin-pages");
  }
};

// Never destroyed: arenas of static objects give their blocks back during
// the process's exit.
Blocks& blocks() {
  alignas(Blocks) static std::byte storage[sizeof(Blocks)];
  static Blocks* const made = ::new (storage) Blocks();
  return *made;
}

}  // namespace

ArenaBlockCounts arenaBlockCounts() {
  Blocks& b = blocks();
  const std::lock_guard<std::mutex> lock(b.mutex);
  return b.counts;
}

void* Arena::obtainBlock(std::size_t size) {
  static_assert(kFirstSize == kFirstBlockSize && kLargeSize == kBlockSize, "the sizes kept are the arena's own");
  Blocks& b = blocks();
  {
    const std::lock_guard<std::mutex> lock(b.mutex);
    if (std::vector<void*>* kept = b.keptOf(size); kept != nullptr && !kept->empty()) {
      void* block = kept->back();
      kept->pop_back();
      ++b.counts.reused;
      return block;
    }
    if (size == kLargeSize && b.scopes > 0) {
      ++b.asked;
      if (!b.ready.empty()) {
        void* block = b.ready.front();
        b.ready.pop_front();
        b.wake.notify_one();
        return block;
      }
      if (!b.running) {
        b.start();
      } else {
        b.wake.notify_one();
      }
    }
    ++b.counts.fromSystem;
  }
  return allocateBlock(size);
}

void Arena::releaseBlock(std::byte* block, std::size_t size) {
  Blocks& b = blocks();
  {
    const std::lock_guard<std::mutex> lock(b.mutex);
    if (std::vector<void*>* kept = b.keptOf(size); kept != nullptr && kept->size() < Blocks::bound(size)) {
      kept->push_back(block);
      return;
    }
  }
  freeBlock(block, size);
}

void Arena::freeKeptBlocks() {
  Blocks& b = blocks();
  std::vector<void*> first;
  std::vector<void*> large;
  {
    const std::lock_guard<std::mutex> lock(b.mutex);
    first.swap(b.keptFirst);
    large.swap(b.keptLarge);
  }
  for (void* block : first) freeBlock(block, kFirstSize);
  for (void* block : large) freeBlock(block, kLargeSize);
}

BlockSupply::BlockSupply() {
  Blocks& b = blocks();
  const std::lock_guard<std::mutex> lock(b.mutex);
  if (b.scopes++ == 0) b.asked = 0;
}

BlockSupply::~BlockSupply() {
  Blocks& b = blocks();
  {
    const std::lock_guard<std::mutex> lock(b.mutex);
    if (--b.scopes > 0) return;
    b.running = false;
    b.wake.notify_all();
  }
  if (b.worker.joinable()) b.worker.join();
  std::vector<void*> surplus;
  {
    const std::lock_guard<std::mutex> lock(b.mutex);
    b.alive = false;
    for (void* block : b.ready) {
      if (b.keptLarge.size() < kKeptLargeBlocks) {
        b.keptLarge.push_back(block);
      } else {
        surplus.push_back(block);
      }
    }
    b.ready.clear();
  }
  for (void* block : surplus) freeBlock(block, kLargeSize);
}

bool BlockSupply::touching() {
  Blocks& b = blocks();
  const std::lock_guard<std::mutex> lock(b.mutex);
  return b.running;
}

}  // namespace frontend
