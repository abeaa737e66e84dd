// The loops written in vector instructions beside their portable twins, and
// which of them run. The row sums have SSE2 and AVX2 loops, the row filters
// and the transpose SSE2 ones; one choice holds for all three.
#pragma once

// SSE2 loops are built wherever the compiler targets SSE2, as on every
// x86-64; AVX2 ones where it can also compile a single function for AVX2 and
// ask the processor whether it has it. Other machines have only the twins.
#if defined(__SSE2__)
#define DOLLWICK_SSE2_LOOPS 1
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DOLLWICK_AVX2_LOOPS 1
#endif
#endif

namespace imaging::detail {

// The widest instructions that the loops may use. By default they are the
// widest that the processor has: AVX2 or SSE2 on x86-64, the portable loops
// elsewhere. Tests and benchmarks choose each in turn, since a machine runs
// only one of them otherwise. A routine without loops that wide runs its
// next narrower ones: under avx2, the row filters and the transpose run
// their SSE2 loops. The benchmarks name the loops by these numbers.
enum class SimdLoops { chosen_by_processor = 0, sse2 = 1, portable = 2, avx2 = 3 };

// Whether `loops` run in this build on this processor.
bool simd_loops_available(SimdLoops loops);

// Every later row sum, row filter and transpose, on any thread, uses
// `loops`; PictureError when they are not available.
void use_simd_loops(SimdLoops loops);

// The loops in use now: sse2, avx2 or portable, never chosen_by_processor.
SimdLoops simd_loops_in_use();

}  // namespace imaging::detail
