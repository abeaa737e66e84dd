// Undoing the per-row filters of a PNG file's pixel data (None, Sub, Up,
// Average, Paeth) for 8-bit pixels of three or four bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imaging::detail {

// Writes the `length` bytes of one row, given the filter type that starts
// it in the file, the bytes that follow that type, and the row above as
// already unfiltered (all zeros for the first row). Returns false for a
// filter type that does not exist. Unless the portable loops are in use
// (simd_loops.h), SSE2 works Average and Paeth on four-byte pixels on
// x86-64; the plain loops do the rest, and everything elsewhere.
//
// The row is worked from its first byte to its last, and the bytes of
// `filtered` at an index are read before the bytes of `row` at that index
// are written. So `row` may be `filtered` itself, or start before it and
// overlap it, and is then unfiltered in place; the reader relies on both.
// A `row` that starts after `filtered` and overlaps it would overwrite
// bytes still to be read. `above` must lie apart from `row`: Paeth reads the
// byte above-left of each byte, which an overlapping `row` has overwritten.
bool unfilter_row(int bytes_per_pixel, std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above,
                  std::uint8_t* row, std::size_t length);

}  // namespace imaging::detail
