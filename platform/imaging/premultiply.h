// Straight and premultiplied alpha for rows of RGBA8888 pixels. The
// resampler filters premultiplied colour so that transparent pixels, whatever
// colour they store, lend none of it to their neighbours.
#pragma once

#include <cstdint>

namespace imaging::detail {

// Each colour becomes the integer nearest to colour * alpha / 255, exactly.
void premultiply_row(const std::uint8_t* straight, std::uint8_t* premultiplied, int pixels);

// Undoes premultiply_row in place. Pixels of alpha 255 keep their colour
// exactly, transparent pixels become transparent black, and colour that
// filtering pushed above its alpha is held at 255.
void unpremultiply_row(std::uint8_t* pixels, int count);

}  // namespace imaging::detail
