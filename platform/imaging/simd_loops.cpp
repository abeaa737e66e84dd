/*
 * Settles which vector loops run: the widest that both the build and the processor offer, unless a
 * caller has picked others. The pick is one atomic shared by all threads, checked before it is
 * stored and read afresh on each query.
 */
#include "imaging/simd_loops.h"

#include <atomic>

#include "imaging/picture.h"

namespace imaging::detail {
namespace {

SimdLoops widest_on_this_processor()
{
#if defined(DOLLWICK_AVX2_LOOPS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return SimdLoops::avx2;
#endif
#if defined(DOLLWICK_SSE2_LOOPS)
    return SimdLoops::sse2;
#else
    return SimdLoops::portable;
#endif
}

// Asked once: the answer never changes while the program runs.
SimdLoops processor_choice()
{
    static const SimdLoops widest = widest_on_this_processor();
    return widest;
}

// chosen_by_processor, unless use_simd_loops picked others.
std::atomic<SimdLoops> chosen_loops{SimdLoops::chosen_by_processor};

}  // namespace

bool simd_loops_available(SimdLoops loops)
{
    switch (loops) {
    case SimdLoops::sse2:
#if defined(DOLLWICK_SSE2_LOOPS)
        return true;
#else
        return false;
#endif
    case SimdLoops::avx2:
        // The widest choice is avx2 only when the build has those loops and the processor runs
        // them, so one comparison tests both.
        return processor_choice() == SimdLoops::avx2;
    default:
        return true;
    }
}

void use_simd_loops(SimdLoops loops)
{
    // A refused choice throws before the store, so the earlier one stays in force.
    if (!simd_loops_available(loops))
        throw PictureError("the vector loops asked for do not run on this processor");
    chosen_loops.store(loops, std::memory_order_relaxed);
}

SimdLoops simd_loops_in_use()
{
    // Loaded once, so the test and the result agree even if another thread stores in between.
    const SimdLoops loops = chosen_loops.load(std::memory_order_relaxed);
    return loops == SimdLoops::chosen_by_processor ? processor_choice() : loops;
}

}  // namespace imaging::detail
