// Huge-page advice for the arena's large blocks.
#include "frontend/arena.h"

#include <sys/mman.h>

namespace frontend {

void Arena::adviseHugePages(void* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no huge pages the block works the same.
  (void)madvise(block, size, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace frontend
