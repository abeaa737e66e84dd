// The resampler's inner loop: one output row as the weighted sum of a window
// of consecutive input rows. That is all a pass down the columns does, row
// by row, so it is the one place worth writing in vector instructions.
#pragma once

#include <cstdint>

#include <QtGlobal>

namespace imaging::detail {

// Writes `bytes` bytes of output, each the sum of the bytes at the same
// place in `taps` input rows, the first at `first_row` and each
// `bytes_per_line` after the one before, times their fixed-point weights.
using RowSum = void (*)(const std::uint8_t* first_row, qsizetype bytes_per_line, int bytes, int taps,
                        const std::int16_t* weights, std::uint8_t* out);

// The loops that make the sums, as simd_loops_in_use() says: AVX2, SSE2 or
// the portable ones.
RowSum current_row_sum();

}  // namespace imaging::detail
