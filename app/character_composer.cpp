#include "app/character_composer.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/composition_plan.h"
#include "app/trait_catalogue.h"
#include "imaging/picture.h"
#include "imaging/side_by_side.h"

namespace dollwick {
namespace {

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
        imaging::make_side_by_side(files.size(), [&files](std::size_t i) { return imaging::load_rgba(files[i]); });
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
    QImage base = imaging::new_rgba(body.width(), body.height(), composition_base);
    for (const Layer& layer : plan.layers) {
        const QImage& picture = pictures.at(layer.file);
        if (layer.mix == Mix::copy)
            imaging::paste(base, picture, 0, 0);
        else
            imaging::paste_masked(base, picture, 0, 0);
    }
    return base;
}

}  // namespace dollwick
