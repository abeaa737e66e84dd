#include "support/see_through.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/composition_plan.h"
#include "app/trait_catalogue.h"
#include "imaging/masked_mix.h"
#include "imaging/picture.h"

namespace support::see_through {

// The compositor's names for what it plans.
using dollwick::composition_base;
using dollwick::CompositionPlan;
using dollwick::Layer;
using dollwick::LayerSource;
using dollwick::Mix;
using dollwick::plan_composition;
using dollwick::values_of;

namespace {

// The compositor's plan for the figure, whose every trait value has a layer.
CompositionPlan plan_of(const Figure& f)
{
    CompositionPlan plan = plan_composition(f.traits());
    for (const LayerSource& read : plan.reads)
        if (!read.no_layer.empty())
            throw std::invalid_argument(read.no_layer);
    return plan;
}

// The composite's alpha once a layer pixel of alpha m is pasted over alpha a.
std::uint32_t alpha_after(Mix mix, std::uint32_t a, std::uint32_t m)
{
    return mix == Mix::copy ? m : imaging::masked_mix(a, m, m);
}

// Every figure the traits can make, in the catalogue's order of their
// values, with the layers its composition pastes.
struct PlannedFigure {
    Figure figure;
    std::vector<Layer> layers;
};

std::vector<PlannedFigure> every_figure()
{
    const std::vector<std::string> hairs = values_of("hair"), faces = values_of("face");
    const std::vector<std::string> shirts = values_of("shirt"), pairs_of_shorts = values_of("shorts");
    const std::vector<std::string> logos = values_of("shirtlogo");
    std::vector<PlannedFigure> figures;
    figures.reserve(hairs.size() * faces.size() * shirts.size() * pairs_of_shorts.size() * logos.size());
    for (const std::string& hair : hairs)
        for (const std::string& face : faces)
            for (const std::string& shirt : shirts)
                for (const std::string& logo : logos)
                    for (const std::string& shorts : pairs_of_shorts) {
                        const Figure figure{hair, face, shirt, shorts, logo};
                        figures.push_back({figure, plan_of(figure).layers});
                    }
    return figures;
}

// The alpha planes of the layer files, each decoded once, and the pixels
// where any of them is soft: only those can count, for where every layer is
// 0 or 255 the composite is opaque exactly where the layers cover.
class LayerAlphas {
public:
    explicit LayerAlphas(const std::vector<PlannedFigure>& figures)
    {
        std::map<std::string, std::vector<std::uint8_t>> planes;
        for (const PlannedFigure& planned : figures)
            for (const Layer& layer : planned.layers)
                if (!planes.contains(layer.file))
                    planes.emplace(layer.file, decoded(layer.file));
        for (std::size_t i = 0; i < pixels_; ++i)
            for (const auto& [file, plane] : planes)
                if (plane[i] != 0 && plane[i] != 255) {
                    soft_.push_back(std::uint32_t(i));
                    break;
                }
        for (const auto& [file, plane] : planes) {
            std::vector<std::uint8_t>& gathered = at_soft_pixels_[file];
            for (const std::uint32_t i : soft_)
                gathered.push_back(plane[i]);
        }
    }

    std::size_t pixels() const { return pixels_; }
    // The pixel indices of the soft pixels, row by row.
    const std::vector<std::uint32_t>& soft() const { return soft_; }
    // A layer file's alphas at the soft pixels.
    const std::vector<std::uint8_t>& of(const std::string& file) const { return at_soft_pixels_.at(file); }

private:
    std::vector<std::uint8_t> decoded(const std::string& file)
    {
        const QImage image = imaging::to_rgba(imaging::load(file));
        if (pixels_ == 0) {
            width_ = image.width();
            height_ = image.height();
            pixels_ = std::size_t(width_) * std::size_t(height_);
        } else if (image.width() != width_ || image.height() != height_) {
            throw std::runtime_error(file + ": not the size of the other layers");
        }
        return alpha_of(image);
    }

    int width_ = 0, height_ = 0;
    std::size_t pixels_ = 0;
    std::vector<std::uint32_t> soft_;
    std::map<std::string, std::vector<std::uint8_t>> at_soft_pixels_;
};

// The composite at the soft pixels after some of a figure's layers: its
// alpha, and prod(255 - a_i) over the layers pasted so far.
struct Stage {
    std::vector<std::uint32_t> alpha;
    std::vector<std::uint64_t> uncovered;
};

Stage base_stage(std::size_t pixels)
{
    return {std::vector<std::uint32_t>(pixels, composition_base.alpha), std::vector<std::uint64_t>(pixels, 1)};
}

void paste_onto(const Stage& below, const std::vector<std::uint8_t>& layer, Mix mix, Stage& out)
{
    out.alpha.resize(layer.size());
    out.uncovered.resize(layer.size());
    for (std::size_t k = 0; k < layer.size(); ++k) {
        out.alpha[k] = alpha_after(mix, below.alpha[k], layer[k]);
        out.uncovered[k] = below.uncovered[k] * (255u - layer[k]);
    }
}

// The see-through pixels once the last layer is pasted over `below`; each
// one also counted at its pixel in `per_pixel`, if there is one.
int count_after(const Stage& below, const std::vector<std::uint8_t>& layer, Mix mix,
                const std::vector<std::uint32_t>& soft, std::vector<int>* per_pixel)
{
    int count = 0;
    for (std::size_t k = 0; k < layer.size(); ++k) {
        const std::uint32_t m = layer[k];
        const bool seen = below.uncovered[k] * (255u - m) <= max_uncovered
                          && alpha_after(mix, below.alpha[k], m) < see_through_alpha;
        count += seen;
        if (per_pixel && seen)
            ++(*per_pixel)[soft[k]];
    }
    return count;
}

bool same_layer(const Layer& a, const Layer& b)
{
    return a.file == b.file && a.mix == b.mix;
}

}  // namespace

std::vector<std::uint8_t> alpha_of(const QImage& rgba)
{
    std::vector<std::uint8_t> alpha(std::size_t(rgba.width()) * rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        const std::uint8_t* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            alpha[std::size_t(y) * rgba.width() + x] = row[4 * x + 3];
    }
    return alpha;
}

std::array<std::string, 6> layer_files(const Figure& f)
{
    const std::vector<Layer> layers = plan_of(f).layers;
    std::array<std::string, 6> files;
    if (layers.size() != files.size())
        throw std::logic_error("the compositor pastes " + std::to_string(layers.size()) + " layers, not 6");
    std::transform(layers.begin(), layers.end(), files.begin(), [](const Layer& layer) { return layer.file; });
    return files;
}

int count_in_composite(const QImage& composite, const std::array<std::vector<std::uint8_t>, 6>& layers)
{
    const std::vector<std::uint8_t> alpha = alpha_of(imaging::to_rgba(composite));
    int count = 0;
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        std::uint64_t uncovered = 1;
        for (const auto& layer : layers)
            uncovered *= 255u - layer.at(i);
        count += uncovered <= max_uncovered && alpha[i] < see_through_alpha;
    }
    return count;
}

// The figures follow one another in the order of the layers they paste, so
// each shares the first of its stages with the figure before it, and only
// the stages from its first other layer on are mixed again.
std::vector<Figure> count_every_figure(std::vector<int>* per_pixel)
{
    std::vector<PlannedFigure> planned = every_figure();
    const LayerAlphas alphas(planned);
    if (per_pixel)
        per_pixel->assign(alphas.pixels(), 0);

    const std::size_t soft = alphas.soft().size();
    std::vector<Stage> stages{base_stage(soft)};  // stages[i]: after the first i layers
    const std::vector<Layer>* before = nullptr;
    std::vector<Figure> figures;
    figures.reserve(planned.size());
    for (PlannedFigure& figure : planned) {
        const std::vector<Layer>& layers = figure.layers;
        std::size_t shared = 0;
        while (before && shared + 1 < layers.size() && shared < before->size()
               && same_layer(layers[shared], (*before)[shared]))
            ++shared;
        stages.resize(layers.size());
        for (std::size_t i = shared; i + 1 < layers.size(); ++i)
            paste_onto(stages[i], alphas.of(layers[i].file), layers[i].mix, stages[i + 1]);
        const Layer& last = layers.back();
        figure.figure.count = count_after(stages[layers.size() - 1], alphas.of(last.file), last.mix, alphas.soft(), per_pixel);
        figures.push_back(std::move(figure.figure));
        before = &layers;
    }
    return figures;
}

int median_count(std::vector<Figure> figures)
{
    if (figures.empty())
        return 0;
    auto middle = figures.begin() + figures.size() / 2;
    std::nth_element(figures.begin(), middle, figures.end(), [](const Figure& a, const Figure& b) { return a.count < b.count; });
    return middle->count;
}

}  // namespace support::see_through
