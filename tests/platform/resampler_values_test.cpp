// The resampler's output values against a reference computed in double
// precision from the same kernel table: a shifted window, a swapped lane or a
// wrong tail of a row moves values by many levels, while rounding to eight
// bits between the passes moves them by two or three at most.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "imaging/kernels.h"
#include "imaging/picture.h"
#include "imaging/resampler.h"
#include "imaging/row_bands.h"
#include "tests/platform/pixels.h"
#include "tests/platform/reference_scaling.h"
#include "tests/platform/simd_loops_choice.h"

namespace {

using imaging::Filter;
using picture_test::gradient;
using picture_test::pixel_at;
using picture_test::Plane;
using picture_test::reference_scaling;
using picture_test::SimdLoops;
using picture_test::use_if_available;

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

class ResamplerValues : public picture_test::WithSimdLoops<std::tuple<ScaleCase, Filter, SimdLoops>> {};

TEST_P(ResamplerValues, MatchTheDoublePrecisionReference)
{
    const auto& [c, filter, kind] = GetParam();
    if (!use_if_available(kind))
        GTEST_SKIP() << name_of(kind) << " does not run on this machine";
    if (c.banded && imaging::detail::core_count() < 2)
        GTEST_SKIP() << "one core: nothing is shared between threads";

    const QImage input = gradient(c.from_width, c.from_height);
    const long banded_before = imaging::detail::banded_jobs();
    const QImage scaled = imaging::resize(input, c.to_width, c.to_height, filter);
    if (c.banded) {
        EXPECT_GT(imaging::detail::banded_jobs(), banded_before) << "the scaling ran in one band";
    }
    ASSERT_EQ(scaled.size(), QSize(c.to_width, c.to_height));
    ASSERT_EQ(scaled.format(), QImage::Format_RGBA8888);

    const Plane wanted = reference_scaling(input, c.to_width, c.to_height, imaging::detail::kernel_for(filter));
    double worst = 0;
    int wrong = 0;
    for (int y = 0; y < c.to_height; ++y)
        for (int x = 0; x < c.to_width; ++x) {
            const imaging::Rgba got = pixel_at(scaled, x, y);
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
                     testing::Values(SimdLoops::sse2, SimdLoops::avx2, SimdLoops::portable)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + name_of(std::get<1>(info.param)) + "_"
            + name_of(std::get<2>(info.param));
    });

}  // namespace
