// The vector loops that a test runs, chosen for it alone: each kind is
// tested on a machine that would otherwise run only the widest it has.
#pragma once

#include <gtest/gtest.h>

#include "imaging/simd_loops.h"

namespace picture_test {

using imaging::detail::SimdLoops;

// The loops' name in test names and messages.
inline const char* name_of(SimdLoops loops)
{
    switch (loops) {
    case SimdLoops::sse2: return "sse2";
    case SimdLoops::avx2: return "avx2";
    case SimdLoops::portable: return "portable";
    default: return "chosen";
    }
}

// Puts `loops` in use where they run; false, changing nothing, where they
// do not.
inline bool use_if_available(SimdLoops loops)
{
    if (!imaging::detail::simd_loops_available(loops))
        return false;
    imaging::detail::use_simd_loops(loops);
    return true;
}

// A test whose parameter names loops that it puts in use: the processor's
// own are in use again after it.
template <class Parameter>
class WithSimdLoops : public testing::TestWithParam<Parameter> {
protected:
    void TearDown() override { imaging::detail::use_simd_loops(SimdLoops::chosen_by_processor); }
};

}  // namespace picture_test
