// The arena's blocks: what arenas give back is handed to the arenas that
// follow instead of coming from the system again, and the background thread
// that touches large blocks ahead of their use runs only once a compilation
// needs large blocks that nothing has kept.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "frontend/base/arena.h"

namespace frontend {
namespace {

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

TEST(ArenaBlocks, KeptBlocksCanBeGivenBackToTheSystem) {
  { Arena arena; fill(arena, {64, 1 << 20, 1 << 20}); }
  Arena::freeKeptBlocks();
  const std::size_t before = arenaBlockCounts().fromSystem;
  { Arena arena; fill(arena, {64, 1 << 20, 1 << 20}); }
  EXPECT_GT(arenaBlockCounts().fromSystem, before);
}

TEST(BlockSupply, TouchesPagesOnlyWhenLargeBlocksComeFromTheSystem) {
  Arena::freeKeptBlocks();
  const BlockSupply supply;
  Arena arena;
  fill(arena, {64, 4096});  // the first, small block
  EXPECT_FALSE(BlockSupply::touching());
  fill(arena, {200 * 1024, 200 * 1024});  // a large block, none kept
  EXPECT_TRUE(BlockSupply::touching());
}

TEST(BlockSupply, StaysIdleWhileKeptBlocksSuffice) {
  { Arena earlier; fill(earlier, {64, 1 << 20, 1 << 20, 1 << 20}); }
  const BlockSupply supply;
  Arena arena;
  fill(arena, {64, 1 << 20, 1 << 20, 1 << 20});
  EXPECT_FALSE(BlockSupply::touching());
}

}  // namespace
}  // namespace frontend
