// Composes the character's picture from its traits: hair, face, body, shirt,
// shirt logo and shorts, read afresh from the asset folder every time.
#pragma once

#include <QImage>

#include "app/character_traits.h"

namespace dollwick {

// An RGBA picture of the body layer's size. Throws imaging::PictureError when
// a layer file does not load, and std::invalid_argument when a trait has a
// value without a layer.
QImage compose_character(const CharacterTraits& traits);

}  // namespace dollwick
