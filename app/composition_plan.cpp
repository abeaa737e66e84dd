#include "app/composition_plan.h"

#include <optional>

#include "app/trait_catalogue.h"

namespace dollwick {
namespace {

LayerSource source_of(const CharacterTraits& traits, const std::string& key)
{
    const auto found = traits.find(key);
    if (found == traits.end())
        return {{}, "the character has no \"" + key + "\""};
    if (std::optional<std::string> file = layer_file(key, found->second))
        return {*file, {}};
    return {{}, "no layer for " + key + " \"" + found->second + "\""};
}

}  // namespace

// Without a shirt there is nothing to print a logo on: the logo layer is
// blank whatever the record holds, and the record keeps the logo for when a
// shirt is chosen again. The logo's own file is read all the same, and a
// logo without one is no error then.
//
// The hair is copied, not blended, so where it is transparent the figure is
// too; hair and face lie under the body, and the shorts over shirt and logo.
CompositionPlan plan_composition(const CharacterTraits& traits)
{
    const LayerSource hair = source_of(traits, "hair");
    const LayerSource face = source_of(traits, "face");
    const LayerSource shirt = source_of(traits, "shirt");
    const LayerSource shorts = source_of(traits, "shorts");
    const LayerSource body{body_layer_file, {}};
    LayerSource logo = source_of(traits, "shirtlogo");
    std::string shown_logo = logo.file;
    if (wears_no_shirt(traits)) {
        if (logo.file.empty())
            logo = {blank_layer_file, {}};
        shown_logo = blank_layer_file;
    }
    return {
        {hair, face, logo, shirt, shorts, body},
        {
            {hair.file, Mix::copy},
            {face.file, Mix::blend},
            {body.file, Mix::blend},
            {shirt.file, Mix::blend},
            {shown_logo, Mix::blend},
            {shorts.file, Mix::blend},
        },
    };
}

}  // namespace dollwick
