// Reports the see-through pixels (see see_through.h) of every figure the
// traits can make, so that the art can be checked at a glance after a change.
//
//   see_through_report [--all] [--worst N] [--map FILE.png]
//   see_through_report --show HAIR FACE SHIRT LOGO SHORTS
//
// By default: the worst N figures (10), the median and worst counts, how many
// figures have any; the worst three are composed again by the program's own
// compositor and must give the same counts. --all lists every figure's count.
// --map writes a picture of the body's size, white where no figure sees
// through, and the redder the more figures do at that pixel, over a faint
// grey of the body's outline.
// --show lists one figure's see-through pixels with the alpha of each layer.
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/character_composer.h"
#include "app/trait_catalogue.h"
#include "imaging/picture.h"
#include "support/see_through.h"

namespace {

namespace st = support::see_through;

std::array<std::vector<std::uint8_t>, 6> layer_alphas(const st::Figure& figure)
{
    std::array<std::vector<std::uint8_t>, 6> alphas;
    const auto files = st::layer_files(figure);
    for (std::size_t i = 0; i < files.size(); ++i)
        alphas[i] = st::alpha_of(imaging::to_rgba(imaging::load(files[i])));
    return alphas;
}

int show(const st::Figure& figure)
{
    const QImage composite = imaging::to_rgba(dollwick::compose_character(figure.traits()));
    const auto layers = layer_alphas(figure);
    const std::vector<std::uint8_t> alpha = st::alpha_of(composite);
    std::printf("%s\n   x    y  hair face body shirt logo shorts -> alpha\n", figure.name().c_str());
    int count = 0;
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        std::uint64_t uncovered = 1;
        for (const auto& layer : layers)
            uncovered *= 255u - layer[i];
        if (uncovered > st::max_uncovered || alpha[i] >= st::see_through_alpha)
            continue;
        ++count;
        std::printf("%4d %4d  %4d %4d %4d %5d %4d %6d -> %d\n", int(i % composite.width()), int(i / composite.width()),
                    layers[0][i], layers[1][i], layers[2][i], layers[3][i], layers[4][i], layers[5][i], alpha[i]);
    }
    std::printf("%d see-through pixels\n", count);
    return 0;
}

void save_map(const std::vector<int>& per_pixel, const std::string& file)
{
    const QImage body = imaging::to_rgba(imaging::load(dollwick::body_layer_file));
    const int most = std::max(1, *std::max_element(per_pixel.begin(), per_pixel.end()));
    QImage map(body.size(), QImage::Format_RGBA8888);
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            const int n = per_pixel[std::size_t(y) * map.width() + x];
            const int grey = 255 - qAlpha(body.pixel(x, y)) / 6;
            const int fade = n == 0 ? 0 : 80 + 175 * n / most;
            map.setPixel(x, y, qRgba(grey, grey * (255 - fade) / 255, grey * (255 - fade) / 255, 255));
        }
    imaging::save_png(map, file);
}

int report(bool all, int worst, const std::string& map_file)
{
    std::vector<int> per_pixel;
    std::vector<st::Figure> figures = st::count_every_figure(map_file.empty() ? nullptr : &per_pixel);
    if (!map_file.empty())
        save_map(per_pixel, map_file);
    if (all)
        for (const st::Figure& f : figures)
            std::printf("%4d  %s\n", f.count, f.name().c_str());
    const int median = st::median_count(figures);
    const auto with_any = std::count_if(figures.begin(), figures.end(), [](const st::Figure& f) { return f.count > 0; });
    std::stable_sort(figures.begin(), figures.end(), [](const st::Figure& a, const st::Figure& b) { return a.count > b.count; });
    std::printf("The %d worst figures:\n", worst);
    for (int i = 0; i < worst && i < int(figures.size()); ++i)
        std::printf("%4d  %s\n", figures[i].count, figures[i].name().c_str());
    std::printf("%zu figures: worst %d, median %d see-through pixels; %ld have any\n", figures.size(),
                figures.empty() ? 0 : figures.front().count, median, long(with_any));

    int status = 0;
    for (int i = 0; i < 3 && i < int(figures.size()); ++i) {
        const int composed = st::count_in_composite(dollwick::compose_character(figures[i].traits()), layer_alphas(figures[i]));
        if (composed != figures[i].count) {
            std::fprintf(stderr, "see_through_report: the compositor gives %d for %s\n", composed, figures[i].name().c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool show_one = argc == 7 && std::strcmp(argv[1], "--show") == 0;
    bool all = false;
    int worst = 10;
    std::string map_file;
    for (int i = 1; i < argc && !show_one; ++i) {
        if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else if (std::strcmp(argv[i], "--worst") == 0 && i + 1 < argc) {
            worst = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--map") == 0 && i + 1 < argc) {
            map_file = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath().toStdString();
        } else {
            std::fprintf(stderr, "usage: see_through_report [--all] [--worst N] [--map FILE.png]\n"
                                 "       see_through_report --show HAIR FACE SHIRT LOGO SHORTS\n");
            return 2;
        }
    }
    if (!QDir::setCurrent(QStringLiteral(DOLLWICK_RUN_DIR))) {
        std::fprintf(stderr, "see_through_report: cannot enter %s\n", DOLLWICK_RUN_DIR);
        return 1;
    }
    try {
        if (show_one)
            return show({argv[2], argv[3], argv[4], argv[6], argv[5]});
        return report(all, worst, map_file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "see_through_report: %s\n", e.what());
        return 1;
    }
}
