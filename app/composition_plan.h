// What a composition of the character reads and pastes, worked out from its
// traits before any file is read: the compositor follows it, and so does
// anything that must know what the compositor would make of a figure.
#pragma once

#include <string>
#include <vector>

#include "app/character_traits.h"
#include "imaging/picture.h"

namespace dollwick {

// The file that a trait's value selects, or, when the value has none, what
// reading it would fail with.
struct LayerSource {
    std::string file;
    std::string no_layer;  // the message; empty when there is a file
};

enum class Mix {
    copy,  // every channel of the layer replaces the base's, alpha included
    blend  // mixed by the layer's own alpha (imaging::paste_masked)
};

struct Layer {
    std::string file;
    Mix mix;
};

// What the layers are pasted onto: a picture of the body layer's size in
// this colour.
inline constexpr imaging::Rgba composition_base{0, 0, 0, 255};

// The files are read in the order the layers are loaded (hair, face, shirt
// logo, shirt, shorts, body), so that a failure is the one that reading them
// in turn meets first; the layers stand in the order they are pasted.
struct CompositionPlan {
    std::vector<LayerSource> reads;
    std::vector<Layer> layers;
};

CompositionPlan plan_composition(const CharacterTraits& traits);

}  // namespace dollwick
