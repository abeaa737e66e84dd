/*
 * Counts the pixels that a figure's layers together cover, by the max_uncovered limit, but whose
 * composed alpha still stays below see_through_alpha. count_in_composite applies this test to a
 * finished composite, while count_every_figure works out the alpha itself with mixed_alpha for
 * every combination of traits. The two agree only as long as they share the test, the layer order
 * of layer_files and the compositor's rounding, so a change to one of these has to reach both.
 */
#include "tools/see_through.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/trait_catalogue.h"
#include "imaging/picture.h"

namespace dollwick::see_through {

namespace {

std::string file_of(const std::string& key, const std::string& value)
{
    if (const auto file = layer_file(key, value))
        return *file;
    throw std::invalid_argument("no layer for " + key + " \"" + value + "\"");
}

// The compositor's alpha for one layer pixel m over alpha a.
std::uint32_t mixed_alpha(std::uint32_t a, std::uint32_t m)
{
    // Adding 127 rounds to the nearest value. A layer pixel of 0 leaves a as it was and one of 255
    // gives 255, but a soft one can lower the alpha: m = 128 over a = 255 gives (32385 + 16384 +
    // 127) / 255 = 191.
    return (a * (255 - m) + m * m + 127) / 255;
}

}  // namespace

// Expects four bytes a pixel with alpha last, as to_rgba is used to provide. Rows are fetched one
// by one because an image may pad them; the result has no padding, so pixel (x, y) is at y * width
// + x.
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

// Listed from the bottom layer to the top, the order in which count_every_figure mixes them.
// Without a shirt the blank layer takes the logo's place and f.logo is not looked up at all.
std::array<std::string, 6> layer_files(const Figure& f)
{
    const std::string logo = f.shirt == "none" ? std::string(blank_layer_file) : file_of("shirtlogo", f.logo);
    return {file_of("hair", f.hair), file_of("face", f.face), std::string(body_layer_file),
            file_of("shirt", f.shirt), logo, file_of("shorts", f.shorts)};
}

int count_in_composite(const QImage& composite, const std::array<std::vector<std::uint8_t>, 6>& layers)
{
    const std::vector<std::uint8_t> alpha = alpha_of(picture::to_rgba(composite));
    int count = 0;
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // The product of what each layer leaves open, out of 255: one opaque layer makes it 0, and
        // several soft ones can bring it under the limit together. Six factors reach 255^6 at
        // most, which needs the 64 bits.
        std::uint64_t uncovered = 1;
        for (const auto& layer : layers)
            uncovered *= 255u - layer.at(i);
        count += uncovered <= max_uncovered && alpha[i] < see_through_alpha;
    }
    return count;
}

// Every figure with its count, in the order of the value lists. Each layer
// file is decoded once; only pixels where some layer file is soft can count
// (where every layer is 0 or 255 the composite is opaque exactly where the
// layers cover), and the stages shared by many figures are mixed once. With
// `per_pixel`, also how many figures see through at each pixel, row by row.
std::vector<Figure> count_every_figure(std::vector<int>* per_pixel)
{
    std::map<std::string, std::vector<std::uint8_t>> alphas;
    int width = 0, height = 0;
    // Loads a file on first use and returns the stored plane afterwards. The first file sets the
    // size that all others must match, since one index has to mean the same pixel in every plane.
    // The references stay valid while more files are added, because a std::map does not move its
    // elements.
    auto alpha_plane = [&](const std::string& file) -> const std::vector<std::uint8_t>& {
        auto found = alphas.find(file);
        if (found == alphas.end()) {
            const QImage image = picture::to_rgba(picture::load(file));
            if (alphas.empty()) {
                width = image.width();
                height = image.height();
            } else if (image.width() != width || image.height() != height) {
                throw std::runtime_error(file + ": not the size of the other layers");
            }
            found = alphas.emplace(file, alpha_of(image)).first;
        }
        return found->second;
    };
    auto planes = [&](const std::string& key, const std::vector<std::string>& values) {
        std::vector<const std::vector<std::uint8_t>*> list;
        for (const std::string& v : values)
            list.push_back(&alpha_plane(file_of(key, v)));
        return list;
    };
    // Every value of every trait, in the catalogue's order, which is the order
    // the figures are listed in.
    const std::vector<std::string> hairs = values_of("hair"), faces = values_of("face");
    const std::vector<std::string> shirts = values_of("shirt"), shorts = values_of("shorts");
    const std::vector<std::string> logos = values_of("shirtlogo");
    const auto& body = alpha_plane(body_layer_file);
    const auto& blank = alpha_plane(blank_layer_file);
    const auto hair_planes = planes("hair", hairs), face_planes = planes("face", faces);
    const auto shirt_planes = planes("shirt", shirts), shorts_planes = planes("shorts", shorts);
    const auto logo_planes = planes("shirtlogo", logos);

    // Goes through every plane in the map, so all layers must be loaded before this point. The
    // break enters a pixel once, however many files are soft there.
    std::vector<std::uint32_t> soft;  // pixel indices
    for (std::size_t i = 0; i < body.size(); ++i)
        for (const auto& [file, plane] : alphas)
            if (plane[i] != 0 && plane[i] != 255) {
                soft.push_back(std::uint32_t(i));
                break;
            }
    // Packs a plane down to the soft pixels: entry k of each packed plane belongs to pixel
    // soft[k].
    auto gather = [&](const std::vector<std::uint8_t>& plane) {
        std::vector<std::uint8_t> out(soft.size());
        for (std::size_t k = 0; k < soft.size(); ++k)
            out[k] = plane[soft[k]];
        return out;
    };
    auto gather_all = [&](const std::vector<const std::vector<std::uint8_t>*>& list) {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto* plane : list)
            out.push_back(gather(*plane));
        return out;
    };
    const auto hair_s = gather_all(hair_planes), face_s = gather_all(face_planes);
    const auto shirt_s = gather_all(shirt_planes), shorts_s = gather_all(shorts_planes);
    const auto logo_s = gather_all(logo_planes);
    const auto body_s = gather(body), blank_s = gather(blank);
    if (per_pixel)
        per_pixel->assign(body.size(), 0);

    // The layers mixed so far, at the soft pixels: their composed alpha, and the running product
    // of 255 minus each layer's alpha.
    struct Stage {
        std::vector<std::uint32_t> alpha;
        std::vector<std::uint64_t> uncovered;
    };
    auto next = [&](const Stage& below, const std::vector<std::uint8_t>& layer, Stage& out) {
        out.alpha.resize(soft.size());
        out.uncovered.resize(soft.size());
        for (std::size_t k = 0; k < soft.size(); ++k) {
            out.alpha[k] = mixed_alpha(below.alpha[k], layer[k]);
            out.uncovered[k] = below.uncovered[k] * (255u - layer[k]);
        }
    };

    std::vector<Figure> figures;
    figures.reserve(hairs.size() * faces.size() * shirts.size() * shorts.size() * logos.size());
    // One buffer for each depth of the loops below, overwritten on every pass. A stage depends
    // only on the choices of the loops around it, so hair, face and body are mixed once for each
    // pair of hair and face, not again for each shirt.
    Stage hair, face, with_body, shirt, logo;
    hair.alpha.resize(soft.size());
    hair.uncovered.resize(soft.size());
    for (std::size_t h = 0; h < hairs.size(); ++h) {
        for (std::size_t k = 0; k < soft.size(); ++k) {
            // Mixing over an empty alpha of 0 would square the value: 128 would become (16384 +
            // 127) / 255 = 64.
            hair.alpha[k] = hair_s[h][k];  // copied, not mixed
            hair.uncovered[k] = 255u - hair_s[h][k];
        }
        for (std::size_t f = 0; f < faces.size(); ++f) {
            next(hair, face_s[f], face);
            next(face, body_s, with_body);
            for (std::size_t s = 0; s < shirts.size(); ++s) {
                next(with_body, shirt_s[s], shirt);
                for (std::size_t l = 0; l < logos.size(); ++l) {
                    // The same substitution as in layer_files. Shirtless figures are still listed
                    // once for each logo, with equal counts.
                    next(shirt, shirts[s] == "none" ? blank_s : logo_s[l], logo);
                    for (std::size_t p = 0; p < shorts.size(); ++p) {
                        const std::vector<std::uint8_t>& layer = shorts_s[p];
                        int count = 0;
                        for (std::size_t k = 0; k < soft.size(); ++k) {
                            const std::uint32_t m = layer[k];
                            // The shorts are the last layer, so their result is tested at once and
                            // not kept as a stage.
                            const bool seen = logo.uncovered[k] * (255u - m) <= max_uncovered
                                              && mixed_alpha(logo.alpha[k], m) < see_through_alpha;
                            count += seen;
                            if (per_pixel && seen)
                                ++(*per_pixel)[soft[k]];
                        }
                        // Figure takes the shorts before the logo, unlike the loops and the layer
                        // order; both are strings, so a swap would compile unnoticed.
                        figures.push_back({hairs[h], faces[f], shirts[s], shorts[p], logos[l], count});
                    }
                }
            }
        }
    }
    return figures;
}

// Takes its own copy because nth_element reorders the figures. For an even number it gives the
// upper of the two middle counts: 1, 2, 5, 9 gives 5.
int median_count(std::vector<Figure> figures)
{
    if (figures.empty())
        return 0;
    auto middle = figures.begin() + figures.size() / 2;
    std::nth_element(figures.begin(), middle, figures.end(), [](const Figure& a, const Figure& b) { return a.count < b.count; });
    return middle->count;
}

}  // namespace dollwick::see_through
