// The front end's base (src/frontend/base), below every stage: takes in
// nothing of the other stages; gives them arenas, hash maps and name tables,
// mapped files, character classes, worker threads, binary names and the
// numbered diagnostics with their message table.
//
// A bump allocator for the syntax tree and the program model. Records are
// plain data with trivial destructors; they are allocated in large blocks and
// freed all at once when the arena goes away, never one by one.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace frontend {

// Counts of the arenas' blocks in this process, for measurements and tests.
struct ArenaBlockCounts {
  std::size_t fromSystem = 0;  // blocks allocated from the system
  std::size_t reused = 0;      // blocks an arena gave back, handed out again
};
ArenaBlockCounts arenaBlockCounts();

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  Arena(Arena&&) = default;
  Arena& operator=(Arena&&) = default;

  // Raw storage of size bytes aligned to align (a power of two).
  void* allocate(std::size_t size, std::size_t align) {
    std::size_t offset = (_used + align - 1) & ~(align - 1);
    if (_current == nullptr || offset + size > _capacity) {
      newBlock(size + align);
      offset = (_used + align - 1) & ~(align - 1);
    }
    _used = offset + size;
    _bytes += size;
    return _current + offset;
  }

  // A T built from args; T must not need its destructor run.
  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "arena records are never destroyed");
    return ::new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  // An array of n value-initialised Ts.
  template <class T>
  T* makeArray(std::size_t n) {
    static_assert(std::is_trivially_destructible_v<T>, "arena records are never destroyed");
    if (n == 0) return nullptr;
    T* items = static_cast<T*>(allocate(sizeof(T) * n, alignof(T)));
    for (std::size_t i = 0; i < n; ++i) ::new (items + i) T();
    return items;
  }

  // A copy of items that lives as long as the arena.
  template <class T>
  std::span<T> copy(std::span<const T> items) {
    static_assert(std::is_trivially_copyable_v<T>, "copied arena arrays hold plain values");
    if (items.empty()) return {};
    T* out = static_cast<T*>(allocate(sizeof(T) * items.size(), alignof(T)));
    std::memcpy(static_cast<void*>(out), items.data(), sizeof(T) * items.size());
    return {out, items.size()};
  }

  // Bytes handed out so far (for measurements).
  std::size_t bytesAllocated() const { return _bytes; }
  // Bytes of the blocks held (for measurements).
  std::size_t bytesReserved() const { return _reserved; }

  // Arenas give their blocks of the usual sizes back to the process, up to a
  // bound, and later arenas take them before asking the system: a process
  // that runs compilation after compilation then reuses the same memory.
  // This frees the blocks kept so far.
  static void freeKeptBlocks();

 private:
  // The first block is small (many arenas stay small, a syntax tree of a
  // few kilobytes has one of its own); each later one doubles up to the
  // large size, so that what an arena holds unused stays below half of what
  // it uses. Large blocks are mapped from the system and given back to it.
  static constexpr std::size_t kFirstBlockSize = 256 * 1024;
  static constexpr std::size_t kBlockSize = 2 * 1024 * 1024;

  struct ReleaseBlock {
    std::size_t size;
    void operator()(std::byte* p) const { releaseBlock(p, size); }
  };

  void newBlock(std::size_t atLeast) {
    std::size_t preferred = kFirstBlockSize;
    if (!_blocks.empty()) preferred = _capacity >= kBlockSize / 2 ? kBlockSize : _capacity * 2;
    // Up to the large size, a block is one of the sizes kept for reuse.
    std::size_t size = preferred;
    while (size < atLeast && size < kBlockSize) size *= 2;
    if (size < atLeast) size = (atLeast + kFirstBlockSize - 1) / kFirstBlockSize * kFirstBlockSize;
    void* block = obtainBlock(size);
    if (block == nullptr) throw std::bad_alloc();
    _blocks.emplace_back(static_cast<std::byte*>(block), ReleaseBlock{size});
    _current = _blocks.back().get();
    _capacity = size;
    _used = 0;
    _reserved += size;
  }

  // A block of size bytes: one kept from an arena gone, or a new one; null
  // when the system has no memory.
  static void* obtainBlock(std::size_t size);
  // Keeps a block of an arena gone for later arenas, or frees it.
  static void releaseBlock(std::byte* block, std::size_t size);

  std::vector<std::unique_ptr<std::byte, ReleaseBlock>> _blocks;
  std::byte* _current = nullptr;
  std::size_t _capacity = 0;
  std::size_t _used = 0;
  std::size_t _bytes = 0;
  std::size_t _reserved = 0;
};

}  // namespace frontend
