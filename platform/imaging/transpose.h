// Turning a picture of four-byte pixels on its side.
#pragma once

#include "imaging/pixel_rows.h"

namespace imaging::detail {

// Output rows [first_row, end_row) are the input's columns: pixel x of
// output row y is pixel y of input row x, for x below out.width. The pixels
// move in SSE2 on x86-64 unless the portable loops are in use
// (simd_loops.h), in the plain loops elsewhere.
void transpose_pixel_rows(const PixelRows& in, const PixelRows& out, int first_row, int end_row);

}  // namespace imaging::detail
