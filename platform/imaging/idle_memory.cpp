#include "imaging/idle_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "imaging/pixel_pool.h"
#include "imaging/resampler.h"

namespace imaging {

void hand_back_idle_memory()
{
    detail::release_kept_pixels();
    detail::release_resampling_buffers();
#if defined(__GLIBC__)
    // glibc keeps freed memory in its heaps, one a thread that allocated,
    // resident until it is reused; this returns the whole pages among it.
    malloc_trim(0);
#endif
}

}  // namespace imaging
