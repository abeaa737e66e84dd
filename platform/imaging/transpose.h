// Turning a picture of four-byte pixels on its side.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture::detail {

// A picture's rows as raw bytes: `width` pixels of four bytes per row, each
// row `bytes_per_line` after the one before.
struct PixelRows {
    std::uint8_t* data;
    std::ptrdiff_t bytes_per_line;
    int width;

    std::uint8_t* row(int y) const { return data + y * bytes_per_line; }
};

// Output rows [first_row, end_row) are the input's columns: pixel x of
// output row y is pixel y of input row x, for x below out.width.
void transpose_pixel_rows(const PixelRows& in, const PixelRows& out, int first_row, int end_row);

}  // namespace picture::detail
