// Huge-page advice and the supply of pre-touched blocks for the arena.
#include "frontend/base/arena.h"

#include <pthread.h>
#include <sys/mman.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace frontend {

namespace {

// Blocks kept ready ahead of their use.
constexpr std::size_t kReadyBlocks = 16;
constexpr std::size_t kSupplyBlockSize = 2 * 1024 * 1024;

struct Supply {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<void*> ready;
  bool running = false;
  std::thread worker;

  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (running) {
      if (ready.size() >= kReadyBlocks) {
        wake.wait(lock);
        continue;
      }
      lock.unlock();
      void* block = Arena::mapLargeBlock(kSupplyBlockSize);
      if (block != nullptr) {
        std::memset(block, 0, kSupplyBlockSize);  // the pages are provided now, not at first use
      }
      lock.lock();
      if (block == nullptr) break;
      ready.push_back(block);
    }
  }
};

Supply& supply() {
  static Supply s;
  return s;
}

}  // namespace

void* Arena::mapLargeBlock(std::size_t size) {
  // Map one alignment more than needed, then give back the unaligned head
  // and the tail beyond the aligned range.
  const std::size_t mapped = size + kBlockSize;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kBlockSize - 1) & ~(std::uintptr_t{kBlockSize} - 1);
  if (aligned > start) (void)munmap(p, aligned - start);
  const std::uintptr_t tail = aligned + size;
  if (start + mapped > tail) (void)munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no huge pages the block works the same.
  (void)madvise(block, size, MADV_HUGEPAGE);
#endif
  return block;
}

void Arena::releaseBlock(std::byte* block, std::size_t size) {
  if (block == nullptr) return;
  if (size >= kBlockSize) {
    (void)munmap(block, size);
  } else {
    std::free(block);
  }
}

void* Arena::takeReadyBlock() {
  Supply& s = supply();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.running || s.ready.empty()) return nullptr;
  void* block = s.ready.front();
  s.ready.pop_front();
  s.wake.notify_one();
  return block;
}

BlockSupply::BlockSupply() {
  Supply& s = supply();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.running) return;
  s.running = true;
  s.worker = std::thread([&s] { s.run(); });
  (void)pthread_setname_np(s.worker.native_handle(), "tavlin-pages");
}

BlockSupply::~BlockSupply() {
  Supply& s = supply();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.running = false;
    s.wake.notify_all();
  }
  if (s.worker.joinable()) s.worker.join();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (void* block : s.ready) Arena::releaseBlock(static_cast<std::byte*>(block), kSupplyBlockSize);
  s.ready.clear();
}

}  // namespace frontend
