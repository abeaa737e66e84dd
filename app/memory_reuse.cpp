#include "app/memory_reuse.h"

// The C library's own headers say which one it is: __GLIBC__ is defined
// only once one of them has been included.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dollwick {

void keep_freed_memory_for_reuse()
{
#if defined(__GLIBC__)
    constexpr int mapped_from = 64 << 20;    // blocks below this come from the heap
    constexpr int trimmed_above = 128 << 20;  // free heap kept before any goes back
    mallopt(M_MMAP_THRESHOLD, mapped_from);
    mallopt(M_TRIM_THRESHOLD, trimmed_above);
    // Each thread allocates from an arena of its own, which grows by heaps
    // of at most twice the largest default mmap threshold: 1 MB on a 32-bit
    // machine, too small for a layer, which would then come from a mapping
    // of its own and go back to the system when freed. The main arena grows
    // as far as it needs; the threads that decode a composition's layers
    // take it too, allocating little but their pictures.
    if constexpr (sizeof(void*) == 4)
        mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace dollwick
