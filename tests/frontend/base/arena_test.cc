// The arena: allocations of every size, small and larger than a block, are
// aligned as asked, writable over their whole length, and counted.
#include "frontend/base/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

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


// The address space this process has mapped, in bytes.
std::size_t mappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

// A model of 128 MB reserves about that much address space, not twice as
// much, so that it fits an address-space limit it should fit.
TEST(Arena, LargeBlocksReserveOnlyTheirSize) {
  constexpr std::size_t kTotal = 128ul * 1024 * 1024;
  const std::size_t before = mappedBytes();
  ASSERT_NE(before, 0u);
  {
    Arena arena;
    for (std::size_t done = 0; done < kTotal; done += 1024 * 1024) ASSERT_NE(arena.allocate(1024 * 1024, 8), nullptr);
    const std::size_t grown = mappedBytes() - before;
    EXPECT_GE(grown, kTotal);
    EXPECT_LT(grown, kTotal + kTotal / 4) << "mapped " << grown << " bytes for " << kTotal;
    // The blocks are aligned for huge pages.
    auto* p = static_cast<std::byte*>(Arena::mapLargeBlock(4 * 1024 * 1024));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (2 * 1024 * 1024), 0u);
    std::memset(p, 1, 4 * 1024 * 1024);
    Arena::releaseBlock(p, 4 * 1024 * 1024);
  }
  EXPECT_LT(mappedBytes(), before + kTotal / 4) << "the blocks are given back";
}

}  // namespace
}  // namespace frontend
