/*
 * Checks the resizing of pictures from outside, through the size, format and pixels that come
 * back, and from inside, through the weight windows computed for one axis. Small synthetic
 * pictures are built whose right result can be worked out by hand: a checkerboard, a picture of
 * varied alpha, one plain colour and a four-entry palette. Two parameterised suites cross their
 * cases with both filters, and most of the plain tests loop over the same filter list. The tests
 * share no mutable state, so they can run in any order.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/axis_weights.h"
#include "imaging/picture.h"
#include "tests/platform/pixels.h"

namespace {

using imaging::Filter;
using imaging::Rgba;
using picture_test::pixel_at;
using picture_test::rgba_picture;

// The parameterised suites and the filter loops below both read this list, so a filter added here
// is tested in all of them.
constexpr Filter filters[] = {Filter::bicubic, Filter::lanczos};

using picture_test::name_of;

// Opaque black where x + y is even, opaque white where it is odd, so (0, 0) is black and direct
// neighbours differ.
QImage checkerboard(int width, int height)
{
    // QImage leaves new pixels uninitialised; the loops below set each one.
    QImage board(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255));
    return board;
}

// Pixels of every alpha, so that premultiplication would show if the
// same-size copy went through it.
QImage varied_picture()
{
    QImage varied(5, 4, QImage::Format_RGBA8888);
    // The factors keep each channel within 0 to 255: at (4, 3) red is 148 + 33 = 181, blue is 183
    // and alpha is 255 - 180 - 4 = 71, the lowest. No two pixels share an alpha.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            varied.setPixel(x, y, qRgba(37 * x + 11 * y, 200 - 13 * x, 61 * y, 255 - 60 * y - x));
    return varied;
}

struct SizeCase {
    const char* name;
    QImage::Format format;
    int width, height;            // of the input
    int target_width, target_height;
    // Differs from the input's format only in the ARGB32 case, which is expected back as RGBA8888.
    QImage::Format expected_format;
};

class ExactSize : public testing::TestWithParam<std::tuple<SizeCase, Filter>> {};

TEST_P(ExactSize, IsTheTargetSizeInTheInputsForm)
{
    const auto& [c, filter] = GetParam();
    // For the palette and one-bit formats this conversion also makes the colour table.
    const QImage input = checkerboard(c.width, c.height).convertToFormat(c.format);
    const QImage scaled = imaging::resize(input, c.target_width, c.target_height, filter);
    EXPECT_EQ(scaled.size(), QSize(c.target_width, c.target_height));
    EXPECT_EQ(scaled.format(), c.expected_format);
}

// Ten sizes and two filters make twenty tests. The case name and the filter's name are joined
// because gtest requires each test name in a suite to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, ExactSize, testing::Combine(testing::Values(
    SizeCase{"rgba_to_thumbnail", QImage::Format_RGBA8888, 240, 340, 75, 56, QImage::Format_RGBA8888},
    SizeCase{"rgba_by_one_and_a_quarter", QImage::Format_RGBA8888, 7, 9, 8, 11, QImage::Format_RGBA8888},  // 1.25 x, truncated
    SizeCase{"rgba_to_one_pixel", QImage::Format_RGBA8888, 7, 9, 1, 1, QImage::Format_RGBA8888},
    SizeCase{"rgba_wider_only", QImage::Format_RGBA8888, 3, 2, 12, 2, QImage::Format_RGBA8888},
    SizeCase{"argb32_to_thumbnail", QImage::Format_ARGB32, 20, 10, 75, 56, QImage::Format_RGBA8888},
    SizeCase{"rgb32_to_thumbnail", QImage::Format_RGB32, 20, 10, 75, 56, QImage::Format_RGB32},
    SizeCase{"rgb888_smaller", QImage::Format_RGB888, 20, 10, 5, 3, QImage::Format_RGB888},
    SizeCase{"grey_to_thumbnail", QImage::Format_Grayscale8, 20, 10, 75, 56, QImage::Format_Grayscale8},
    SizeCase{"palette_to_thumbnail", QImage::Format_Indexed8, 20, 10, 75, 56, QImage::Format_Indexed8},
    SizeCase{"one_bit_to_thumbnail", QImage::Format_Mono, 20, 10, 75, 56, QImage::Format_Mono}),
    testing::ValuesIn(filters)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + name_of(std::get<1>(info.param)); });

TEST(Resize, BelowOnePixelIsAnError)
{
    const QImage input = checkerboard(4, 4);
    // Each side is zero once by itself, so checking only one of them would not pass.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{0, 4}, {4, 0}, {-1, -1}})
        EXPECT_THROW(imaging::resize(input, width, height, Filter::bicubic), imaging::PictureError) << width << " x " << height;
}

TEST(Resize, SameSizeIsAnExactCopy)
{
    const QImage input = varied_picture();
    // QImage's == compares format and pixels, so a single channel off by one fails.
    for (const Filter filter : filters)
        EXPECT_EQ(imaging::resize(input, input.width(), input.height(), filter), input) << name_of(filter);
}

// A transparent red pixel stores red; weighted by its alpha it adds none.
TEST(Resize, TransparentPixelsLendNoColour)
{
    // Blended without regard to alpha, the two pixels would give a red near 128 at 1 x 1; the
    // expected red is exactly 0.
    const QImage input = rgba_picture(2, 1, {{255, 0, 0, 0}, {0, 0, 255, 255}});
    for (const Filter filter : filters)
        for (const QSize size : {QSize(8, 3), QSize(1, 1), QSize(3, 1)}) {
            const QImage scaled = imaging::resize(input, size.width(), size.height(), filter);
            for (int y = 0; y < scaled.height(); ++y)
                for (int x = 0; x < scaled.width(); ++x)
                    EXPECT_EQ(pixel_at(scaled, x, y).red, 0) << name_of(filter) << " at " << x << ", " << y;
        }
}

// Shrinking without widening the kernel would pick samples from a
// one-pixel pattern and keep a pattern.
TEST(Resize, FinePatternShrinksToFlatGrey)
{
    for (const Filter filter : filters) {
        // Both sides shrink by 8, so an output pixel stands for an 8 x 8 block with 32 black and
        // 32 white pixels, whose mean is 127.5.
        const QImage scaled = imaging::resize(checkerboard(64, 48), 8, 6, filter);
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x) {
                const Rgba pixel = pixel_at(scaled, x, y);
                EXPECT_NEAR(pixel.green, 127.5, 2.0) << name_of(filter) << " at " << x << ", " << y;
                EXPECT_EQ(pixel.alpha, 255);
            }
    }
}

struct ConstantCase {
    const char* name;
    Rgba colour;
    int width, height;
};

class ConstantPicture : public testing::TestWithParam<std::tuple<ConstantCase, Filter>> {};

// Opaque colour comes back exactly; translucent colour the same everywhere,
// within what eight-bit premultiplication keeps.
TEST_P(ConstantPicture, StaysConstant)
{
    const auto& [c, filter] = GetParam();
    const QImage input = imaging::new_rgba(9, 7, c.colour);
    const QImage scaled = imaging::resize(input, c.width, c.height, filter);
    // The first pixel is checked against the wanted colour, and the others against the first. A
    // translucent result may thus be off by one, but must be off by the same amount everywhere.
    const Rgba first = pixel_at(scaled, 0, 0);
    EXPECT_EQ(first.alpha, c.colour.alpha);
    // With rounding at alpha 200, red 30 is stored as 24 and comes back as 30.6, so 31: hence the
    // tolerance of 1. At alpha 255 nothing is lost.
    for (const auto& [got, wanted] : {std::pair{first.red, c.colour.red}, {first.green, c.colour.green}, {first.blue, c.colour.blue}})
        EXPECT_NEAR(got, wanted, c.colour.alpha == 255 ? 0 : 1);
    // ASSERT stops at the first mismatch, which spares the 1100 x 900 case up to 990,000 messages.
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            ASSERT_EQ(pixel_at(scaled, x, y), first) << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConstantPicture, testing::Combine(testing::Values(
    ConstantCase{"opaque_wider_and_lower", {30, 140, 220, 255}, 23, 4},
    ConstantCase{"opaque_to_two_pixels", {30, 140, 220, 255}, 2, 1},
    ConstantCase{"translucent_wider_and_lower", {30, 140, 221, 200}, 23, 4},
    ConstantCase{"translucent_narrower_and_higher", {30, 140, 221, 200}, 3, 30},
    ConstantCase{"opaque_large", {255, 255, 255, 255}, 1100, 900}),  // large enough to be shared between threads
    testing::ValuesIn(filters)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + name_of(std::get<1>(info.param)); });

TEST(Resize, PaletteScalesByNearestNeighbour)
{
    QImage palette(2, 2, QImage::Format_Indexed8);
    // The table comes before the pixels, since setPixel refuses an index that has no entry.
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgba(9, 9, 9, 0)});
    for (int i = 0; i < 4; ++i)
        palette.setPixel(i % 2, i / 2, i);
    // Indices are names, not amounts, so they must be copied and not blended, even with lanczos
    // asked for. Each input pixel becomes a block 3 wide and 2 high: at (4, 3) the index is 4 / 3
    // + 2 * (3 / 2) = 3.
    const QImage scaled = imaging::resize(palette, 6, 4, Filter::lanczos);
    EXPECT_EQ(scaled.colorTable(), palette.colorTable());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(scaled.pixelIndex(x, y), x / 3 + 2 * (y / 2)) << "at " << x << ", " << y;
}

// Every output sample reads a window inside the input whose weights add up to
// exactly one, in both directions and for both kernels.
TEST(AxisWeights, WindowsLieInsideAndWeighExactlyOne)
{
    for (const Filter filter : filters)
        for (const auto& [from, to] : std::vector<std::pair<int, int>>{{240, 960}, {240, 30}, {340, 56}, {1, 5}, {5, 1}, {7, 8}}) {
            const auto axis = imaging::detail::compute_axis_weights(from, to, imaging::detail::kernel_for(filter));
            // ASSERT, because the loop below indexes up to to - 1.
            ASSERT_EQ(axis.start.size(), std::size_t(to));
            for (int i = 0; i < to; ++i) {
                EXPECT_GE(axis.start[i], 0);
                EXPECT_LE(axis.start[i] + axis.length[i], from);
                int sum = 0;
                for (int k = 0; k < axis.length[i]; ++k)
                    sum += axis.weights_of(i)[k];
                // Weights are fixed-point integers, so the sum can be compared exactly. Rounding
                // them one by one could leave it a unit off, and a plain opaque colour might then
                // no longer come back exactly.
                EXPECT_EQ(sum, 1 << imaging::detail::AxisWeights::fraction_bits) << from << " -> " << to << " at " << i;
            }
        }
}

}  // namespace
