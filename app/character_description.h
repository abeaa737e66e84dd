// The figure in words, for those who cannot see the preview: each trait in
// the words of the button or menu entry that chose it.
#pragma once

#include <string>

#include "app/character_traits.h"

namespace dollwick {

// "Hair: Blonde (Spiky), Face: Happy, Shirt: Rainbow Shirt, Shirt Logo:
// Smile, Shorts: Gray". Throws std::invalid_argument for a trait that is
// missing or has a value the catalogue does not know.
std::string describe_character(const CharacterTraits& traits);

}  // namespace dollwick
