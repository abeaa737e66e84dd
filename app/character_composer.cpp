#include "app/character_composer.h"

#include <map>
#include <stdexcept>

#include "app/layer_catalog.h"
#include "imaging/picture.h"

namespace dollwick {
namespace {

// The layers of one composition, each file decoded once however many layers
// it draws: without clothes, the blank layer serves three times.
class LayerReader {
public:
    QImage operator()(const std::string& file)
    {
        auto found = decoded_.find(file);
        if (found == decoded_.end())
            found = decoded_.emplace(file, picture::to_rgba(picture::load(file))).first;
        return found->second;
    }

private:
    std::map<std::string, QImage> decoded_;
};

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

// Without a shirt there is nothing to print a logo on: the logo layer is
// blank whatever the record holds, and the record keeps the logo for when a
// shirt is chosen again. The logo's own file is read all the same.
Layers load_layers(const CharacterTraits& traits)
{
    const bool shirtless = trait_value(traits, "shirt") == "none";
    const std::optional<std::string> logo_file = layer_file_of(traits, "shirtlogo");
    if (!logo_file && !shirtless)
        throw no_layer_for(traits, "shirtlogo");
    LayerReader load_layer;
    Layers layers;
    layers.hair = load_layer(required_layer_file(traits, "hair"));
    layers.face = load_layer(required_layer_file(traits, "face"));
    layers.shirt_logo = load_layer(logo_file.value_or(blank_layer_file));
    layers.shirt = load_layer(required_layer_file(traits, "shirt"));
    layers.shorts = load_layer(required_layer_file(traits, "shorts"));
    layers.body = load_layer(body_layer_file);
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
