// Whether this program was built with AddressSanitizer, whose allocator
// brings its own rules: it maps far more address space than the program
// uses, takes no settings from mallopt, and can be capped per allocation.
// GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define DOLLWICK_UNDER_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOLLWICK_UNDER_SANITIZERS 1
#endif
#endif
#if !defined(DOLLWICK_UNDER_SANITIZERS)
#define DOLLWICK_UNDER_SANITIZERS 0
#endif

// ThreadSanitizer maps its shadow of all memory and allocates through its
// own allocator too, so what a test counts of the memory that the program
// maps and faults in is the sanitizer's.
#if defined(__SANITIZE_THREAD__)
#define DOLLWICK_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DOLLWICK_UNDER_THREAD_SANITIZER 1
#endif
#endif
#if !defined(DOLLWICK_UNDER_THREAD_SANITIZER)
#define DOLLWICK_UNDER_THREAD_SANITIZER 0
#endif

namespace test_support {

inline constexpr bool under_sanitizers = DOLLWICK_UNDER_SANITIZERS;
inline constexpr bool under_thread_sanitizer = DOLLWICK_UNDER_THREAD_SANITIZER;

}  // namespace test_support
