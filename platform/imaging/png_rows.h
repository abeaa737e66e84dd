// Undoing the per-row filters of a PNG file's pixel data (None, Sub, Up,
// Average, Paeth) for 8-bit pixels of three or four bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture::detail {

// Writes the `length` bytes of one row, given the filter type that starts
// it in the file, the bytes that follow that type, and the row above as
// already unfiltered (all zeros for the first row). `row` may be `filtered`
// itself. Returns false for a filter type that does not exist.
bool unfilter_row(int bytes_per_pixel, std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above,
                  std::uint8_t* row, std::size_t length);

}  // namespace picture::detail
