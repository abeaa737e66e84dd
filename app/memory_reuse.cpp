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
#endif
}

}  // namespace dollwick
