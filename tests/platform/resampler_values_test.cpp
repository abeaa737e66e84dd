// The resampler's output values against a reference computed in double
// precision from the same kernel table: a shifted window, a swapped lane or a
// wrong tail of a row moves values by many levels, while rounding to eight
// bits between the passes moves them by two or three at most.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/kernels.h"
#include "imaging/picture.h"
#include "imaging/resampler.h"
#include "imaging/row_bands.h"
#include "imaging/row_sums.h"
#include "tests/platform/pixels.h"

namespace {

using picture::Filter;
using picture::detail::RowSumLoops;
using picture_test::pixel_at;

// Every channel varies in both directions, each in its own way, quickly
// enough that an output one input pixel off is far off, slowly enough on the
// second term that shrinking keeps some of it. Colours stay within 33 .. 223,
// so no filter's ringing reaches 0 or 255 and nothing is clamped.
double channel_value(int channel, double x, double y)
{
    switch (channel) {
    case 0: return 128 + 55 * std::sin(0.7 * x + 0.3 * y) + 40 * std::sin(0.05 * x + 0.02 * y);
    case 1: return 128 + 55 * std::cos(0.5 * y - 0.4 * x) + 40 * std::sin(0.04 * y + 1.0);
    case 2: return 128 + 55 * std::sin(0.9 * x * y / 8.0 + 0.2) + 40 * std::cos(0.03 * (x + y));
    default: return 180 + 25 * std::sin(0.45 * x + 0.6 * y + 1.0) + 18 * std::sin(0.02 * x - 0.03 * y);
    }
}

QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* pixel = picture.scanLine(y) + 4 * x;
            for (int c = 0; c < 4; ++c)
                pixel[c] = static_cast<uchar>(std::lround(channel_value(c, x, y)));
        }
    return picture;
}

// Output sample i of an axis: its centre (i + 0.5) * in / out in input
// pixels, the kernel widened by the ratio when shrinking, the window cut off
// at the picture's edges and its weights scaled to add up to one.
struct ReferenceWindow {
    int first;
    std::vector<double> weights;
};

std::vector<ReferenceWindow> reference_axis(int in, int out, const picture::detail::Kernel& kernel)
{
    const double scale = double(in) / out;
    const double widening = std::max(scale, 1.0);
    const double reach = kernel.support * widening;
    std::vector<ReferenceWindow> axis;
    for (int i = 0; i < out; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - reach)));
        const int end = std::min(in, int(std::ceil(centre + reach)));
        ReferenceWindow window{first, {}};
        double sum = 0;
        for (int j = first; j < end; ++j) {
            window.weights.push_back(kernel.weight((j + 0.5 - centre) / widening));
            sum += window.weights.back();
        }
        for (double& weight : window.weights)
            weight /= sum;
        axis.push_back(window);
    }
    return axis;
}

// Premultiplied red, green, blue and alpha, in doubles, row by row.
using Plane = std::vector<std::array<double, 4>>;

Plane reference_scaling(const QImage& input, int width, int height, const picture::detail::Kernel& kernel)
{
    const int in_width = input.width(), in_height = input.height();
    Plane premultiplied(std::size_t(in_width) * in_height);
    for (int y = 0; y < in_height; ++y)
        for (int x = 0; x < in_width; ++x) {
            const uchar* pixel = input.constScanLine(y) + 4 * x;
            auto& out = premultiplied[std::size_t(y) * in_width + x];
            for (int c = 0; c < 3; ++c)
                out[c] = pixel[c] * pixel[3] / 255.0;
            out[3] = pixel[3];
        }
    const auto columns = reference_axis(in_width, width, kernel);
    const auto rows = reference_axis(in_height, height, kernel);
    Plane across(std::size_t(width) * in_height, {0, 0, 0, 0});
    for (int y = 0; y < in_height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::size_t k = 0; k < columns[x].weights.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    across[std::size_t(y) * width + x][c] +=
                        columns[x].weights[k] * premultiplied[std::size_t(y) * in_width + columns[x].first + k][c];
    Plane scaled(std::size_t(width) * height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::size_t k = 0; k < rows[y].weights.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    scaled[std::size_t(y) * width + x][c] +=
                        rows[y].weights[k] * across[(rows[y].first + k) * width + x][c];
    return scaled;
}

// Eight-bit rounding of the input's premultiplied colour, between the passes
// and of the result, and the 14-bit weights, add up to about two levels;
// three leave room. Alpha is never premultiplied, so it keeps closer.
constexpr double colour_tolerance = 3.0;
constexpr double alpha_tolerance = 2.0;

struct ScaleCase {
    const char* name;
    int from_width, from_height;
    int to_width, to_height;
    bool banded;  // large enough to be shared between threads
};

using picture_test::name_of;

const char* name_of(RowSumLoops kind)
{
    switch (kind) {
    case RowSumLoops::sse2: return "sse2";
    case RowSumLoops::avx2: return "avx2";
    case RowSumLoops::portable: return "portable";
    default: return "chosen";
    }
}

class ResamplerValues : public testing::TestWithParam<std::tuple<ScaleCase, Filter, RowSumLoops>> {
protected:
    void TearDown() override { picture::detail::use_row_sum_loops(RowSumLoops::chosen_by_processor); }
};

TEST_P(ResamplerValues, MatchTheDoublePrecisionReference)
{
    const auto& [c, filter, kind] = GetParam();
    if (!picture::detail::row_sum_loops_available(kind))
        GTEST_SKIP() << name_of(kind) << " does not run on this machine";
    if (c.banded && picture::detail::core_count() < 2)
        GTEST_SKIP() << "one core: nothing is shared between threads";
    picture::detail::use_row_sum_loops(kind);

    const QImage input = gradient(c.from_width, c.from_height);
    const long banded_before = picture::detail::banded_jobs();
    const QImage scaled = picture::resize(input, c.to_width, c.to_height, filter);
    if (c.banded) {
        EXPECT_GT(picture::detail::banded_jobs(), banded_before) << "the scaling ran in one band";
    }
    ASSERT_EQ(scaled.size(), QSize(c.to_width, c.to_height));
    ASSERT_EQ(scaled.format(), QImage::Format_RGBA8888);

    const Plane wanted = reference_scaling(input, c.to_width, c.to_height, picture::detail::kernel_for(filter));
    double worst = 0;
    int wrong = 0;
    for (int y = 0; y < c.to_height; ++y)
        for (int x = 0; x < c.to_width; ++x) {
            const picture::Rgba got = pixel_at(scaled, x, y);
            const auto& reference = wanted[std::size_t(y) * c.to_width + x];
            const double premultiplied[4] = {got.red * got.alpha / 255.0, got.green * got.alpha / 255.0,
                                             got.blue * got.alpha / 255.0, double(got.alpha)};
            for (int channel = 0; channel < 4; ++channel) {
                const double off = std::abs(premultiplied[channel] - reference[channel]);
                worst = std::max(worst, off);
                if (off > (channel == 3 ? alpha_tolerance : colour_tolerance) && ++wrong <= 5)
                    ADD_FAILURE() << "channel " << channel << " at " << x << ", " << y << ": " << premultiplied[channel]
                                  << " instead of " << reference[channel];
            }
        }
    EXPECT_EQ(wrong, 0) << "worst difference " << worst;
}

constexpr ScaleCase scale_cases[] = {
    {"up_4x", 13, 11, 52, 44, false},
    {"up_3_25x", 13, 11, 42, 35, false},
    {"up_1_25x", 13, 11, 16, 13, false},
    {"down_half", 13, 11, 6, 5, false},
    {"down_to_three_tenths", 13, 11, 4, 3, false},
    {"wider_and_lower", 13, 11, 29, 7, false},
    {"narrower_and_higher", 13, 11, 9, 23, false},
    {"thumbnail_of_a_long_one", 37, 50, 11, 8, false},
    {"banded_zoom_4x", 150, 120, 600, 480, true},
    {"banded_shrink_to_a_quarter", 600, 480, 150, 120, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResamplerValues,
    testing::Combine(testing::ValuesIn(scale_cases), testing::Values(Filter::bicubic, Filter::lanczos),
                     testing::Values(RowSumLoops::sse2, RowSumLoops::avx2, RowSumLoops::portable)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + name_of(std::get<1>(info.param)) + "_"
            + name_of(std::get<2>(info.param));
    });

}  // namespace
