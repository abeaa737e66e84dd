// Telling ThreadSanitizer that work handed to a thread of Qt's pool sees
// everything the handing thread wrote before it. The pool orders the two
// through a mutex inside Qt, which is not built with the sanitizer, so the
// sanitizer cannot see that order by itself. Elsewhere these cost nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define DOLLWICK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DOLLWICK_THREAD_SANITIZER 1
#endif
#endif

#if defined(DOLLWICK_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace imaging::detail {

// Called by the handing thread just before it hands `work` over.
inline void handing_over([[maybe_unused]] void* work)
{
#if defined(DOLLWICK_THREAD_SANITIZER)
    __tsan_release(work);
#endif
}

// Called first by the thread that takes `work` over.
inline void taking_over([[maybe_unused]] void* work)
{
#if defined(DOLLWICK_THREAD_SANITIZER)
    __tsan_acquire(work);
#endif
}

}  // namespace imaging::detail
