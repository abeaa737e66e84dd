// Turning a picture of four-byte pixels on its side.
#pragma once

#include "imaging/pixel_rows.h"

namespace picture::detail {

// The loops that move the pixels: SSE2 on x86-64 by default, the plain loops
// elsewhere; tests choose each in turn, since a machine runs only one of
// them otherwise.
enum class TransposeLoops { chosen_by_processor, sse2, portable };

bool transpose_loops_available(TransposeLoops loops);

// Output rows [first_row, end_row) are the input's columns: pixel x of
// output row y is pixel y of input row x, for x below out.width. `loops`
// must be available, or PictureError is thrown.
void transpose_pixel_rows(const PixelRows& in, const PixelRows& out, int first_row, int end_row,
                          TransposeLoops loops = TransposeLoops::chosen_by_processor);

}  // namespace picture::detail
