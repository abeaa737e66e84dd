// The rounding division that premultiplying and blending both need.
#pragma once

#include <cstdint>

namespace picture::detail {

// The integer nearest to value / 255 for value up to 255 * 255, without a
// division; the odd divisor means there is never a tie to break.
inline std::uint8_t divide_by_255(unsigned value)
{
    const unsigned t = value + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace picture::detail
