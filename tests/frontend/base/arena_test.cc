// The arena: allocations of every size, small and larger than a block, are
// aligned as asked, writable over their whole length, and counted; large
// blocks reserve only their own size of address space. What arenas give back
// is handed to the arenas that follow instead of coming from the system
// again, and an arena holds at most about as much unused as it uses.
#include "frontend/base/arena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
  Arena::freeKeptBlocks();  // blocks of earlier arenas would serve this one
  const std::size_t before = mappedBytes();
  ASSERT_NE(before, 0u);
  {
    Arena arena;
    for (std::size_t done = 0; done < kTotal; done += 1024 * 1024) ASSERT_NE(arena.allocate(1024 * 1024, 8), nullptr);
    const std::size_t grown = mappedBytes() - before;
    EXPECT_GE(grown, kTotal);
    EXPECT_LT(grown, kTotal + kTotal / 4) << "mapped " << grown << " bytes for " << kTotal;
  }
  Arena::freeKeptBlocks();
  EXPECT_LT(mappedBytes(), before + kTotal / 4) << "the blocks are given back";
}

// Fills an arena with allocations of those sizes.
void fill(Arena& arena, const std::vector<std::size_t>& sizes) {
  for (std::size_t size : sizes) {
    auto* bytes = static_cast<unsigned char*>(arena.allocate(size, 8));
    bytes[0] = 1;
    bytes[size - 1] = 2;
  }
}

TEST(ArenaBlocks, AnArenaLikeOneGoneTakesNoNewBlockFromTheSystem) {
  struct Case {
    const char* name;
    std::vector<std::size_t> sizes;
  };
  const std::vector<Case> cases = {
      {"first block only", {64, 1024, 4096}},
      {"first and one large block", {200 * 1024, 200 * 1024}},
      {"several large blocks", {64, 1 << 20, 1 << 20, 1 << 20, 1 << 20, 1 << 20}},
  };
  for (const Case& c : cases) {
    { Arena first; fill(first, c.sizes); }
    const std::size_t before = arenaBlockCounts().fromSystem;
    { Arena second; fill(second, c.sizes); }
    EXPECT_EQ(arenaBlockCounts().fromSystem, before) << c.name;
  }
}

// A syntax tree of a few hundred kilobytes, or a model of some megabytes,
// holds blocks of at most about twice what it uses: a large block is not
// taken for a small rest.
TEST(ArenaBlocks, BlocksHeldStayWithinTwiceTheBytesUsed) {
  for (const std::size_t total : {std::size_t{300 * 1024}, std::size_t{700 * 1024}, std::size_t{1300 * 1024},
                                  std::size_t{5 * 1024 * 1024}, std::size_t{9 * 1024 * 1024 + 100}}) {
    Arena arena;
    for (std::size_t done = 0; done < total; done += 48) arena.allocate(48, 8);
    EXPECT_LE(arena.bytesReserved(), 2 * arena.bytesAllocated() + 256 * 1024) << total;
    EXPECT_GE(arena.bytesReserved(), arena.bytesAllocated()) << total;
  }
}

TEST(ArenaBlocks, KeptBlocksCanBeGivenBackToTheSystem) {
  { Arena arena; fill(arena, {64, 1 << 20, 1 << 20}); }
  Arena::freeKeptBlocks();
  const std::size_t before = arenaBlockCounts().fromSystem;
  { Arena arena; fill(arena, {64, 1 << 20, 1 << 20}); }
  EXPECT_GT(arenaBlockCounts().fromSystem, before);
}

}  // namespace
}  // namespace frontend
