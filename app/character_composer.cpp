#include "app/character_composer.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/trait_catalogue.h"
#include "imaging/picture.h"
#include "imaging/side_by_side.h"

namespace dollwick {
namespace {

// The file that a trait's value selects, or, when the value has none, what
// reading it would fail with.
struct LayerSource {
    std::string file;
    std::string no_layer;  // the message; empty when there is a file
};

LayerSource source_of(const CharacterTraits& traits, const std::string& key)
{
    const auto found = traits.find(key);
    if (found == traits.end())
        return {{}, "the character has no \"" + key + "\""};
    if (std::optional<std::string> file = layer_file(key, found->second))
        return {*file, {}};
    return {{}, "no layer for " + key + " \"" + found->second + "\""};
}

enum class Mix {
    copy,  // every channel of the layer replaces the base's, alpha included
    blend  // mixed by the layer's own alpha
};

struct Layer {
    std::string file;
    Mix mix;
};

// What one composition reads and what it pastes. The files are read in the
// order the layers are loaded (hair, face, shirt logo, shirt, shorts, body),
// so that a failure is the one that reading them in turn meets first; the
// layers stand in the order they are pasted.
struct CompositionPlan {
    std::vector<LayerSource> reads;
    std::vector<Layer> layers;
};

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

// Each file is decoded once however many layers it draws (without clothes
// the blank layer serves three times), and the files are decoded side by
// side. Reading stops at the first value without a layer, after the files
// before it; a failure is the first in reading order, and no picture is kept.
std::map<std::string, QImage> read_layer_files(const std::vector<LayerSource>& reads)
{
    std::vector<std::string> files;
    std::string no_layer;
    for (const LayerSource& source : reads) {
        if (!source.no_layer.empty()) {
            no_layer = source.no_layer;
            break;
        }
        if (std::find(files.begin(), files.end(), source.file) == files.end())
            files.push_back(source.file);
    }
    const std::vector<QImage> decoded =
        picture::make_side_by_side(files.size(), [&files](std::size_t i) { return picture::load_rgba(files[i]); });
    if (!no_layer.empty())
        throw std::invalid_argument(no_layer);
    std::map<std::string, QImage> pictures;
    for (std::size_t i = 0; i < files.size(); ++i)
        pictures.emplace(files[i], decoded[i]);
    return pictures;
}

}  // namespace

QImage compose_character(const CharacterTraits& traits)
{
    const CompositionPlan plan = plan_composition(traits);
    const std::map<std::string, QImage> pictures = read_layer_files(plan.reads);
    const QImage& body = pictures.at(body_layer_file);
    QImage base = picture::new_rgba(body.width(), body.height(), {0, 0, 0, 255});
    for (const Layer& layer : plan.layers) {
        const QImage& picture = pictures.at(layer.file);
        if (layer.mix == Mix::copy)
            picture::paste(base, picture, 0, 0);
        else
            picture::paste_masked(base, picture, 0, 0);
    }
    return base;
}

}  // namespace dollwick
