#include "app/character_composer.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "app/trait_catalogue.h"
#include "imaging/picture.h"
#include "imaging/side_by_side.h"

namespace dollwick {
namespace {

std::string trait_value(const CharacterTraits& traits, const std::string& key)
{
    const auto found = traits.find(key);
    if (found == traits.end())
        throw std::invalid_argument("the character has no \"" + key + "\"");
    return found->second;
}

std::optional<std::string> layer_file_of(const CharacterTraits& traits, const std::string& key)
{
    return layer_file(key, trait_value(traits, key));
}

std::invalid_argument no_layer_for(const CharacterTraits& traits, const std::string& key)
{
    return std::invalid_argument("no layer for " + key + " \"" + trait_value(traits, key) + "\"");
}

std::string required_layer_file(const CharacterTraits& traits, const std::string& key)
{
    if (std::optional<std::string> file = layer_file_of(traits, key))
        return *file;
    throw no_layer_for(traits, key);
}

struct Layers {
    QImage hair, face, shirt_logo, shirt, shorts, body;
};

// The layers in the order they are looked up and read: hair, face, shirt
// logo, shirt, shorts, then the body.
constexpr int layer_count = 6;
constexpr QImage Layers::*layer_order[layer_count] = {&Layers::hair,  &Layers::face,   &Layers::shirt_logo,
                                                      &Layers::shirt, &Layers::shorts, &Layers::body};

// What reading the layers in that order would meet: the file of each layer
// up to the first trait without one, and that trait's error.
struct LayerFiles {
    std::vector<std::string> files;  // each file once, in the order first named
    int file_of_layer[layer_count];  // index into files
    int layers_with_files = 0;
    std::exception_ptr lookup_error;
};

LayerFiles layer_files(const CharacterTraits& traits, const std::optional<std::string>& logo_file)
{
    LayerFiles found;
    const auto add = [&](const std::string& file) {
        const auto known = std::find(found.files.begin(), found.files.end(), file);
        found.file_of_layer[found.layers_with_files++] = int(known - found.files.begin());
        if (known == found.files.end())
            found.files.push_back(file);
    };
    try {
        add(required_layer_file(traits, "hair"));
        add(required_layer_file(traits, "face"));
        add(logo_file.value_or(blank_layer_file));
        add(required_layer_file(traits, "shirt"));
        add(required_layer_file(traits, "shorts"));
        add(body_layer_file);
    } catch (...) {
        found.lookup_error = std::current_exception();
    }
    return found;
}

// Without a shirt there is nothing to print a logo on: the logo layer is
// blank whatever the record holds, and the record keeps the logo for when a
// shirt is chosen again. The logo's own file is read all the same.
//
// Each file is decoded once however many layers it draws (without clothes
// the blank layer serves three times), and the files are decoded side by
// side. A failure is the one that reading them in turn would have met
// first, and no layer is kept.
Layers load_layers(const CharacterTraits& traits)
{
    const bool shirtless = trait_value(traits, "shirt") == "none";
    const std::optional<std::string> logo_file = layer_file_of(traits, "shirtlogo");
    if (!logo_file && !shirtless)
        throw no_layer_for(traits, "shirtlogo");
    const LayerFiles found = layer_files(traits, logo_file);
    const std::vector<QImage> decoded = picture::make_side_by_side(
        found.files.size(), [files = found.files](std::size_t i) { return picture::load_rgba(files[i]); });
    if (found.lookup_error)
        std::rethrow_exception(found.lookup_error);
    Layers layers;
    for (int layer = 0; layer < layer_count; ++layer)
        layers.*layer_order[layer] = decoded[std::size_t(found.file_of_layer[layer])];
    if (shirtless)
        layers.shirt_logo = layers.shirt;  // the shirt "none" is the blank layer
    return layers;
}

}  // namespace

// The hair is copied, not blended, so where it is transparent the figure is
// too; hair and face lie under the body, and the shorts over shirt and logo.
QImage compose_character(const CharacterTraits& traits)
{
    const Layers layers = load_layers(traits);
    QImage base = picture::new_rgba(layers.body.width(), layers.body.height(), {0, 0, 0, 255});
    picture::paste(base, layers.hair, 0, 0);
    for (const QImage* layer : {&layers.face, &layers.body, &layers.shirt, &layers.shirt_logo, &layers.shorts})
        picture::paste_masked(base, *layer, 0, 0);
    return base;
}

}  // namespace dollwick
