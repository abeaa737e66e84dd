// The resampler's inner loop: one output row as the weighted sum of a window
// of consecutive input rows. That is all a pass down the columns does, row
// by row, so it is the one place worth writing in vector instructions.
#pragma once

#include <cstdint>

#include <QtGlobal>

namespace picture::detail {

// Writes `bytes` bytes of output, each the sum of the bytes at the same
// place in `taps` input rows, the first at `first_row` and each
// `bytes_per_line` after the one before, times their fixed-point weights.
using RowSum = void (*)(const std::uint8_t* first_row, qsizetype bytes_per_line, int bytes, int taps,
                        const std::int16_t* weights, std::uint8_t* out);

// The loops that make the sums. By default the widest that the processor
// has runs (AVX2 or SSE2 on x86-64, the plain loops elsewhere); tests choose
// each in turn, since a machine runs only one of them otherwise.
enum class RowSumLoops { chosen_by_processor, sse2, avx2, portable };

bool row_sum_loops_available(RowSumLoops loops);
// Every later scaling, on any thread, uses `loops`, which must be available.
void use_row_sum_loops(RowSumLoops loops);

// The loops that scalings use now.
RowSum current_row_sum();

}  // namespace picture::detail
