#include "app/character_composer.h"

#include <stdexcept>
#include <vector>

#include "app/layer_catalog.h"
#include "platform/picture.h"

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

std::string required_layer_file(const CharacterTraits& traits, const std::string& key)
{
    if (std::optional<std::string> file = layer_file_of(traits, key))
        return *file;
    throw std::invalid_argument("no layer for " + key + " \"" + trait_value(traits, key) + "\"");
}

struct Layers {
    QImage hair, face, shirt_logo, shirt, shorts, body;
};

// Without a shirt there is nothing to print a logo on: the logo layer is
// blank whatever the record holds, and the record keeps the logo for when a
// shirt is chosen again. The logo's own file is read all the same, so a
// broken one shows as soon as it is chosen.
Layers load_layers(const CharacterTraits& traits)
{
    const bool shirtless = trait_value(traits, "shirt") == "none";
    const std::optional<std::string> logo_file = layer_file_of(traits, "shirtlogo");
    std::vector<std::string> files{required_layer_file(traits, "hair"), required_layer_file(traits, "face")};
    if (logo_file)
        files.push_back(*logo_file);
    else if (!shirtless)
        required_layer_file(traits, "shirtlogo");  // throws: the logo has no layer
    files.push_back(required_layer_file(traits, "shirt"));
    files.push_back(required_layer_file(traits, "shorts"));
    files.push_back(body_layer_file);
    if (shirtless)
        files.push_back(blank_layer_file);  // read once however often it is named

    std::vector<QImage> decoded = picture::load_all(files);
    for (QImage& layer : decoded)
        layer = picture::to_rgba(std::move(layer));
    Layers layers;
    std::size_t next = 0;
    layers.hair = decoded[next++];
    layers.face = decoded[next++];
    if (logo_file)
        layers.shirt_logo = decoded[next++];
    layers.shirt = decoded[next++];
    layers.shorts = decoded[next++];
    layers.body = decoded[next++];
    if (shirtless)
        layers.shirt_logo = decoded[next++];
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
