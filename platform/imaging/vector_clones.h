// A loop that the compiler vectorises can be given a second clone for AVX2
// machines, chosen when the program loads; the default clone runs on any
// x86-64, so the build needs no -march. Premultiplying is the loop that has
// one; the loops written in intrinsics are chosen at run time (simd_loops.h).
// Sanitizer builds keep to one version: the resolver that picks a clone runs
// while the program loads, before the sanitizers' runtime is set up, and
// under ThreadSanitizer it crashes there. Windows keeps to one too: the
// clones are chosen by an ifunc, which only ELF's loader knows.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) \
    && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
#define DOLLWICK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DOLLWICK_VECTOR_CLONES
#endif
