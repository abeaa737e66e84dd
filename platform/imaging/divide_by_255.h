// The rounding division that premultiplying and blending both need.
#pragma once

#include <cstdint>

namespace imaging::detail {

// The integer nearest to value / 255 for value up to 255 * 255, without a
// division; the odd divisor means there is never a tie to break.
inline std::uint8_t divide_by_255(unsigned value)
{
    const unsigned t = value + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// The same for two values at once, each up to 255 * 255 in a 16-bit lane of
// a 32-bit number (bits 0 to 15 and 16 to 31): the quotients come back in
// the low bytes of the lanes. No lane carries into the other.
inline std::uint32_t divide_lanes_by_255(std::uint32_t values)
{
    const std::uint32_t t = values + 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

}  // namespace imaging::detail
