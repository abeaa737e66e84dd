// The loops written in vector instructions beside their portable twins, and
// which of them run. The row sums have SSE2 and AVX2 loops, the row filters
// and the transpose SSE2 ones, premultiplying an AVX2 one; one choice holds
// for all four.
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

#if defined(DOLLWICK_SSE2_LOOPS)
#define DOLLWICK_SSE2_FORM(routine) routine
#else
#define DOLLWICK_SSE2_FORM(routine) nullptr
#endif
#if defined(DOLLWICK_AVX2_LOOPS)
#define DOLLWICK_AVX2_FORM(routine) routine
#else
#define DOLLWICK_AVX2_FORM(routine) nullptr
#endif

namespace imaging::detail {

// The widest instructions that the loops may use. By default they are the
// widest that the processor has: AVX2 or SSE2 on x86-64, the portable loops
// elsewhere. Tests and benchmarks choose each in turn, since a machine runs
// only one of them otherwise. A routine without loops that wide runs its
// next narrower ones: under avx2, the row filters and the transpose run
// their SSE2 loops; under sse2, premultiplying runs its portable one, which
// on x86-64 the compiler vectorises in SSE2. The benchmarks name the loops by
// these numbers.
enum class SimdLoops { chosen_by_processor = 0, sse2 = 1, portable = 2, avx2 = 3 };

// Whether `loops` run in this build on this processor.
bool simd_loops_available(SimdLoops loops);

// Every later row sum, row filter, transpose and premultiplying, on any
// thread, uses `loops`; PictureError when they are not available.
void use_simd_loops(SimdLoops loops);

// The loops in use now: sse2, avx2 or portable, never chosen_by_processor.
SimdLoops simd_loops_in_use();

// One routine in each of the loops that it has. Only the portable form is
// there on every machine; DOLLWICK_SSE2_FORM and DOLLWICK_AVX2_FORM name
// the others where this build compiles them, and nothing elsewhere.
template <class Routine>
struct SimdForms {
    Routine portable;
    Routine sse2 = nullptr;
    Routine avx2 = nullptr;
};

// The form that the loops in use run: the widest of them that the routine
// has, down to its portable one.
template <class Routine>
Routine form_in_use(const SimdForms<Routine>& forms)
{
    switch (simd_loops_in_use()) {
    case SimdLoops::avx2:
        if (forms.avx2)
            return forms.avx2;
        [[fallthrough]];
    case SimdLoops::sse2:
        if (forms.sse2)
            return forms.sse2;
        [[fallthrough]];
    default:
        return forms.portable;
    }
}

}  // namespace imaging::detail
