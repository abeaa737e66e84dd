// Where a composed figure turns see-through although its layers cover it.
//
// The compositor mixes each layer's alpha into the picture's own: a layer
// pixel of alpha m over an opaque pixel leaves round((255 * (255 - m) + m * m)
// / 255), 191 for m = 128. Wherever a soft edge of one layer lies over opaque
// paint of the layers beneath, the preview's blue shows through. A pixel
// counts as such a "see-through pixel" when the six layers' ordinary coverage
// 1 - prod(1 - a_i / 255) over hair, face, body, shirt, shirt logo and shorts
// is at least 250/255 while the composite's alpha is below 230.
//
// Everything here reads the rendered layer files relative to the working
// directory, as the program does. The traits' values come from the
// program's trait catalogue; the layers of a figure, their order and how
// each is mixed, from the compositor's own plan (app/composition_plan.h).
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/character_traits.h"

namespace support::see_through {

inline constexpr int opaque_coverage = 250;  // out of 255, "looks opaque"
inline constexpr int see_through_alpha = 230;  // a composite alpha below this shows the background

struct Figure {
    std::string hair, face, shirt, shorts, logo;
    int count = 0;  // its see-through pixels

    dollwick::CharacterTraits traits() const
    {
        return {{"hair", hair}, {"face", face}, {"shirt", shirt}, {"shorts", shorts}, {"shirtlogo", logo}};
    }
    std::string name() const { return hair + " / " + face + " / " + shirt + " shirt / " + logo + " logo / " + shorts + " shorts"; }
};

// The alpha channel of a layer file, row by row.
std::vector<std::uint8_t> alpha_of(const QImage& rgba);

// The layer files that the compositor pastes for a figure, in its order.
std::array<std::string, 6> layer_files(const Figure& f);

// prod(255 - a_i) over the six layers at most this: coverage >= 250/255.
inline constexpr std::uint64_t max_uncovered = 5ull * 255 * 255 * 255 * 255 * 255;

// The see-through pixels of a composite (from the real compositor) whose
// layer alphas are `layers`, in the compositor's order.
int count_in_composite(const QImage& composite, const std::array<std::vector<std::uint8_t>, 6>& layers);

// Every figure with its count, in the catalogue's order of the traits'
// values. With `per_pixel`, also how many figures see through at each pixel,
// row by row.
std::vector<Figure> count_every_figure(std::vector<int>* per_pixel = nullptr);

// The upper median of the counts.
int median_count(std::vector<Figure> figures);

}  // namespace support::see_through
