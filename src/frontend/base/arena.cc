// Huge-page advice and the supply of pre-touched blocks for the arena.
#include "frontend/base/arena.h"

#include <pthread.h>
#include <sys/mman.h>

#include <condition_variable>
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
      void* block = std::aligned_alloc(kSupplyBlockSize, kSupplyBlockSize);
      if (block != nullptr) {
#ifdef MADV_HUGEPAGE
        (void)madvise(block, kSupplyBlockSize, MADV_HUGEPAGE);
#endif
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

void Arena::adviseHugePages(void* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no huge pages the block works the same.
  (void)madvise(block, size, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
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
  for (void* block : s.ready) std::free(block);
  s.ready.clear();
}

}  // namespace frontend
