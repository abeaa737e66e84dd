// The picture layer's costs at the size of the character art: zooming the
// composite, scaling the menu thumbnails, and composing from layer files,
// synthetic ones and the shipped art.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/character_composer.h"
#include "bench/benchmark_report.h"
#include "app/trait_catalogue.h"
#include "support/headless_session.h"
#include "imaging/picture.h"
#include "imaging/png_rows.h"
#include "imaging/premultiply.h"
#include "imaging/simd_loops.h"
#include "imaging/transpose.h"

namespace {

// Medians as asked for, and the fastest run, which shows the cost when other
// work on the machine does not get in the way.
void repeated(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(15)->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); });
}

constexpr int art_width = 240;
constexpr int art_height = 340;

// A figure-like picture: a soft-edged ellipse with colour gradients on a
// transparent background, so that every alpha from 0 to 255 occurs.
QImage synthetic_figure(int width, int height, int variant = 0)
{
    QImage figure(width, height, QImage::Format_RGBA8888);
    const double cx = width / 2.0, cy = height / 2.0;
    const double rx = width * (0.30 + 0.01 * variant), ry = height * 0.42;
    for (int y = 0; y < height; ++y) {
        uchar* row = figure.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
            const double coverage = std::clamp((1.0 - d) * 20.0, 0.0, 1.0);
            row[4 * x] = uchar(255 * x / width);
            row[4 * x + 1] = uchar((37 * variant + 255 * y / height) % 256);
            row[4 * x + 2] = uchar(((x / 7 + y / 5) % 2) ? 200 : 40);
            row[4 * x + 3] = uchar(std::lround(255 * coverage));
        }
    }
    return figure;
}

// One layer of a cartoon figure as the art has them: a flat-coloured part
// with a dark outline, somewhere on a transparent sheet of the full size.
QImage synthetic_layer(int index)
{
    struct Part { double cx, cy, rx, ry; QRgb fill; };
    static const Part parts[] = {
        {0.50, 0.18, 0.30, 0.16, qRgb(120, 70, 30)},    // hair
        {0.50, 0.22, 0.22, 0.12, qRgb(250, 210, 180)},  // face
        {0.50, 0.55, 0.28, 0.42, qRgb(240, 200, 170)},  // body
        {0.50, 0.50, 0.30, 0.16, qRgb(200, 40, 60)},    // shirt
        {0.50, 0.50, 0.08, 0.05, qRgb(230, 230, 40)},   // logo
        {0.50, 0.68, 0.26, 0.10, qRgb(40, 60, 200)},    // shorts
    };
    const Part& part = parts[index % 6];
    QImage layer(art_width, art_height, QImage::Format_RGBA8888);
    for (int y = 0; y < art_height; ++y)
        for (int x = 0; x < art_width; ++x) {
            const double d = std::hypot((x + 0.5) / art_width - part.cx, ((y + 0.5) / art_height - part.cy) * part.rx / part.ry) / part.rx;
            const int alpha = int(std::lround(255 * std::clamp((1.0 - d) * 40.0, 0.0, 1.0)));
            const QRgb colour = d > 0.93 ? qRgb(20, 20, 20) : part.fill;
            layer.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    return layer;
}

void run_bicubic_zoom(benchmark::State& state)
{
    const double factor = state.range(0) / 1000.0;
    const QImage composite = synthetic_figure(art_width, art_height);
    const int width = int(art_width * factor), height = int(art_height * factor);
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::resize(composite, width, height, imaging::Filter::bicubic));
    state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}
BENCHMARK(run_bicubic_zoom)->Name("bicubic_zoom/factor_x1000")->Arg(4000)->Arg(125)->Arg(2000)->Arg(500)->Apply(repeated);

void run_lanczos_zoom(benchmark::State& state)
{
    const QImage composite = synthetic_figure(art_width, art_height);
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::resize(composite, art_width * 4, art_height * 4, imaging::Filter::lanczos));
}
BENCHMARK(run_lanczos_zoom)->Name("lanczos_zoom/factor_x1000:4000")->Apply(repeated);

void run_menu_thumbnails(benchmark::State& state)
{
    std::vector<QImage> thumbnails;
    for (int i = 0; i < 14; ++i)
        thumbnails.push_back(synthetic_figure(art_width, art_height, i));
    for (auto _ : state)
        for (const QImage& thumbnail : thumbnails)
            benchmark::DoNotOptimize(imaging::resize(thumbnail, 75, 56, imaging::Filter::lanczos));
}
BENCHMARK(run_menu_thumbnails)->Name("lanczos_14_thumbnails_to_75x56")->Apply(repeated);

// What one composition does: decode six layer files, copy the first onto an
// opaque base and blend the other five with their own alpha.
void run_composition(benchmark::State& state)
{
    QTemporaryDir folder;
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(folder.filePath(QString("layer-%1.png").arg(i)).toStdString());
        imaging::save_png(synthetic_layer(i), files.back());
    }
    for (auto _ : state) {
        QImage base = imaging::new_rgba(art_width, art_height, {0, 0, 0, 255});
        imaging::paste(base, imaging::to_rgba(imaging::load(files[0])), 0, 0);
        for (int i = 1; i < 6; ++i)
            imaging::paste_masked(base, imaging::to_rgba(imaging::load(files[i])), 0, 0);
        benchmark::DoNotOptimize(base);
    }
}
BENCHMARK(run_composition)->Name("decode_6_layers_and_paste")->Apply(repeated);

// compose_character itself on the shipped art: the bare figure, whose three
// blank layers are one file, and the full outfit, six files that all draw.
void run_compose_character(benchmark::State& state)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(DOLLWICK_RUN_DIR);
    dollwick::CharacterTraits traits = dollwick::default_character_traits();
    if (state.range(0) == 1)
        traits = {{"hair", "blonde-lcurled"}, {"face", "worry"}, {"shirt", "rainbow"}, {"shirtlogo", "smile"}, {"shorts", "blue"}};
    for (auto _ : state)
        benchmark::DoNotOptimize(dollwick::compose_character(traits));
    QDir::setCurrent(previous);
    state.SetLabel(state.range(0) == 1 ? "full outfit" : "bare figure");
}
BENCHMARK(run_compose_character)->Name("compose_character/full_outfit")->Arg(0)->Arg(1)->Apply(repeated);

void run_masked_pastes(benchmark::State& state)
{
    std::vector<QImage> layers;
    for (int i = 1; i < 6; ++i)
        layers.push_back(synthetic_layer(i));
    for (auto _ : state) {
        QImage base = imaging::new_rgba(art_width, art_height, {0, 0, 0, 255});
        for (const QImage& layer : layers)
            imaging::paste_masked(base, layer, 0, 0);
        benchmark::DoNotOptimize(base);
    }
}
BENCHMARK(run_masked_pastes)->Name("5_masked_pastes_only")->Apply(repeated);

// Twice the zoom of pictures with 1, 4 and 16 times the art's pixels: the
// time should grow by the same ratios.
void run_scaling_series(benchmark::State& state)
{
    const int side_factor = int(state.range(0));
    const QImage source = synthetic_figure(art_width * side_factor, art_height * side_factor);
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::resize(source, source.width() * 2, source.height() * 2, imaging::Filter::bicubic));
    state.SetComplexityN(static_cast<benchmark::IterationCount>(source.width()) * source.height());
}
BENCHMARK(run_scaling_series)->Name("bicubic_2x_series/side_multiple")->Arg(1)->Arg(2)->Arg(4)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);

void run_displayable(benchmark::State& state)
{
    const QImage zoomed = imaging::resize(synthetic_figure(art_width, art_height), art_width * 4, art_height * 4,
                                          imaging::Filter::bicubic);
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::displayable(zoomed));
}
BENCHMARK(run_displayable)->Name("displayable_of_4x_zoom")->Apply(repeated);

// The vector loops that a benchmark names by their number, in use while it
// runs; the processor's own afterwards.
class LoopsInUse {
public:
    explicit LoopsInUse(std::int64_t number) { imaging::detail::use_simd_loops(imaging::detail::SimdLoops(number)); }
    ~LoopsInUse() { imaging::detail::use_simd_loops(imaging::detail::SimdLoops::chosen_by_processor); }
    LoopsInUse(const LoopsInUse&) = delete;
    LoopsInUse& operator=(const LoopsInUse&) = delete;
};

// The pass across the 4x zoom turns its 960 x 1360 picture on its side and
// back; this is the second of the two turns, on its own, in the loops the
// processor chooses (0) and in the plain loops (2).
void run_transpose(benchmark::State& state)
{
    const LoopsInUse loops(state.range(0));
    const int width = art_height * 4, height = art_width * 4;
    std::vector<std::uint8_t> in(std::size_t(width) * height * 4), out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::uint8_t(i * 7);
    const imaging::detail::PixelRows input{in.data(), 4 * width, width, height};
    const imaging::detail::PixelRows output{out.data(), 4 * height, height, width};
    for (auto _ : state) {
        imaging::detail::transpose_pixel_rows(input, output, 0, width);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(run_transpose)->Name("transpose_of_4x_zoom/loops")->Arg(0)->Arg(2)->Apply(repeated);

// Premultiplying, the first step of every scaling, on its own, over the
// rows of a figure of the art's size, in the loops the processor chooses (0)
// and in the plain loops (2).
void run_premultiply(benchmark::State& state)
{
    const LoopsInUse loops(state.range(0));
    const QImage figure = synthetic_figure(art_width, art_height);
    std::vector<std::uint8_t> premultiplied(std::size_t(figure.sizeInBytes()));
    for (auto _ : state) {
        for (int y = 0; y < figure.height(); ++y)
            imaging::detail::premultiply_row(figure.constScanLine(y),
                                             premultiplied.data() + std::size_t(y) * std::size_t(figure.bytesPerLine()),
                                             figure.width());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(run_premultiply)->Name("premultiply_art_rows/loops")->Arg(0)->Arg(2)->Apply(repeated)
    ->Unit(benchmark::kMicrosecond);

// The PNG reader's row filters on their own, over rows of the art's width
// and height: Sub, Up, Average and Paeth, of RGB and of RGBA files, in the
// loops the processor chooses (0) and in the plain loops (2).
void run_unfilter(benchmark::State& state)
{
    const auto type = std::uint8_t(state.range(0));
    const int bytes_per_pixel = int(state.range(1));
    const LoopsInUse loops(state.range(2));
    const std::size_t length = std::size_t(art_width) * std::size_t(bytes_per_pixel);
    std::vector<std::uint8_t> filtered(length * art_height), rows(filtered.size());
    std::uint32_t seed = 1;
    for (std::uint8_t& byte : filtered) {
        seed = seed * 1664525u + 1013904223u;
        byte = std::uint8_t(seed >> 24);
    }
    const std::vector<std::uint8_t> zeros(length, 0);
    for (auto _ : state) {
        const std::uint8_t* above = zeros.data();
        for (std::size_t y = 0; y < std::size_t(art_height); ++y) {
            std::uint8_t* const row = rows.data() + y * length;
            imaging::detail::unfilter_row(bytes_per_pixel, type, filtered.data() + y * length, above, row, length);
            above = row;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(run_unfilter)->Name("unfilter_art_rows/type/bytes_per_pixel/loops")->ArgsProduct({{1, 2, 3, 4}, {3, 4}, {0, 2}})
    ->Apply(repeated)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    support::HeadlessSession headless_session;
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    run_benchmarks_reporting_on_stdout();
    benchmark::Shutdown();
    return 0;
}
