// The arenas' blocks: how they are mapped, and those kept for reuse.
#include "frontend/base/arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace frontend {

namespace {

constexpr std::size_t kFirstSize = 256 * 1024;
constexpr std::size_t kLargeSize = 2 * 1024 * 1024;

// Large blocks are mapped from the system aligned to kLargeSize, so that a
// system that backs all memory by huge pages can do so for them: one
// alignment more is mapped, then the unaligned head and the tail beyond the
// aligned range are given back, so that only the block's own size stays
// reserved (aligned_alloc keeps twice its size of address space). They are
// not advised to be backed by huge pages: where the system does so only on
// advice, faulting in and clearing 2 MB pages (and compacting memory for
// them) cost more than the small pages they save.
void* mapLargeBlock(std::size_t size) {
  const std::size_t mapped = size + kLargeSize;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kLargeSize - 1) & ~(std::uintptr_t{kLargeSize} - 1);
  if (aligned > start) (void)munmap(p, aligned - start);
  const std::uintptr_t tail = aligned + size;
  if (start + mapped > tail) (void)munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
  return reinterpret_cast<void*>(aligned);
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

// The blocks arenas gave back, kept for later arenas, under one mutex: one
// list for each size an arena grows through (256 KB to 2 MB).
struct Blocks {
  static constexpr std::size_t kSizes = 4;
  std::mutex mutex;
  std::vector<void*> kept[kSizes];
  ArenaBlockCounts counts;

  std::vector<void*>* keptOf(std::size_t size) {
    for (std::size_t i = 0, s = kFirstSize; i < kSizes; ++i, s *= 2) {
      if (size == s) return &kept[i];
    }
    return nullptr;
  }

  // Blocks kept of one size, at most: 16 MB of each.
  static std::size_t bound(std::size_t size) { return 16 * 1024 * 1024 / size; }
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
  std::vector<void*> kept[Blocks::kSizes];
  {
    const std::lock_guard<std::mutex> lock(b.mutex);
    for (std::size_t i = 0; i < Blocks::kSizes; ++i) kept[i].swap(b.kept[i]);
  }
  for (std::size_t i = 0, size = kFirstSize; i < Blocks::kSizes; ++i, size *= 2) {
    for (void* block : kept[i]) freeBlock(block, size);
  }
}

}  // namespace frontend
