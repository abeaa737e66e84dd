// Whether this build has the loops written in SSE2 intrinsics beside their
// portable twins: every x86-64 build does, other machines have only the
// twins.
#pragma once

namespace picture::detail {

inline constexpr bool sse2_loops_built =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

}  // namespace picture::detail
