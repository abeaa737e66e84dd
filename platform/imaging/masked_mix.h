// How paste_masked mixes one channel, for code that must know what a paste
// gives without making it.
#pragma once

#include <cstdint>

#include "imaging/divide_by_255.h"

namespace imaging {

// The integer nearest to (base * (255 - mask) + layer * mask) / 255. Alpha
// mixes so too, the mask standing as the layer's value.
inline std::uint8_t masked_mix(unsigned base, unsigned layer, unsigned mask)
{
    return detail::divide_by_255(base * (255 - mask) + layer * mask);
}

}  // namespace imaging
