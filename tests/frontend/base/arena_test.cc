// The arena: allocations of every size, small and larger than a block, are
// aligned as asked, writable over their whole length, and counted.
#include "frontend/base/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace frontend {
namespace {

TEST(Arena, AllocationsOfEverySizeAreAlignedAndWritable) {
  Arena arena;
  // Below, at and above the block sizes, and sizes that are no multiple of
  // them (a span of 200,000 syntax nodes asks for such a size).
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{256 * 1024 + 8},
                                 std::size_t{2 * 1024 * 1024}, std::size_t{0x940000 - 16},
                                 std::size_t{5 * 1024 * 1024 + 3}}) {
    for (const std::size_t align : {std::size_t{1}, std::size_t{8}, std::size_t{64}}) {
      const std::size_t before = arena.bytesAllocated();
      auto* p = static_cast<unsigned char*>(arena.allocate(size, align));
      ASSERT_NE(p, nullptr) << size;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u) << size << " " << align;
      std::memset(p, 0xA5, size);
      EXPECT_EQ(p[size - 1], 0xA5) << size;
      EXPECT_GE(arena.bytesAllocated() - before, size) << size << " " << align;
    }
  }
}

}  // namespace
}  // namespace frontend
