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

namespace test_support {

inline constexpr bool under_sanitizers = DOLLWICK_UNDER_SANITIZERS;

}  // namespace test_support
