#include <cstdint>
#include <iterator>

#include <gtest/gtest.h>

#include "imaging/picture.h"
#include "tests/platform/pixels.h"

namespace {

using imaging::Rgba;
using picture_test::pixel_at;
using picture_test::rgba_picture;

// One base pixel, one layer pixel pasted on it with its own alpha, and the
// result worked out by hand from round((base * (255 - m) + layer * m) / 255).
struct MaskCase {
    const char* name;
    QImage::Format base_format;
    Rgba base;
    Rgba layer;
    Rgba expected;
};

class MaskedPaste : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskedPaste, MixesEveryChannelByTheLayersAlpha)
{
    const MaskCase& c = GetParam();
    // Converted from a named picture, which Qt must copy: on a temporary it
    // converts in place, and its in-place RGBA8888 to RGBX8888 conversion
    // is wrong on big-endian machines.
    const QImage straight = rgba_picture(1, 1, {c.base});
    QImage base = straight.convertToFormat(c.base_format);
    imaging::paste_masked(base, rgba_picture(1, 1, {c.layer}), 0, 0);
    EXPECT_EQ(base.format(), c.base_format);
    EXPECT_EQ(pixel_at(base, 0, 0), c.expected);
}

constexpr Rgba opaque{10, 200, 30, 255};
constexpr Rgba empty{0, 0, 0, 0};
constexpr Rgba half_covering{250, 0, 100, 128};

INSTANTIATE_TEST_SUITE_P(Cases, MaskedPaste, testing::Values(
    // red 33270/255 = 130.47, green 25400/255 = 99.6, blue 16610/255 = 65.1,
    // alpha (255*127 + 128*128)/255 = 191.3; over empty: 125.49, 0, 50.2, 64.3
    MaskCase{"half_over_opaque", QImage::Format_RGBA8888, opaque, half_covering, {130, 100, 65, 191}},
    MaskCase{"half_over_empty", QImage::Format_RGBA8888, empty, half_covering, {125, 0, 50, 64}},
    MaskCase{"clear_over_opaque", QImage::Format_RGBA8888, opaque, {250, 0, 100, 0}, opaque},
    MaskCase{"clear_over_empty", QImage::Format_RGBA8888, empty, {250, 0, 100, 0}, empty},
    MaskCase{"full_over_opaque", QImage::Format_RGBA8888, opaque, {250, 0, 100, 255}, {250, 0, 100, 255}},
    MaskCase{"full_over_empty", QImage::Format_RGBA8888, empty, {250, 0, 100, 255}, {250, 0, 100, 255}},
    MaskCase{"half_over_argb32", QImage::Format_ARGB32, opaque, half_covering, {130, 100, 65, 191}},
    // A base without alpha mixes only its colour.
    MaskCase{"half_over_rgb32", QImage::Format_RGB32, opaque, half_covering, {130, 100, 65, 255}},
    MaskCase{"half_over_rgbx8888", QImage::Format_RGBX8888, opaque, half_covering, {130, 100, 65, 255}}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// A row long enough to hold runs of clear, opaque and mixed masks, each
// pixel checked against the formula.
TEST(MaskedPasteRow, EveryPixelMixesAsTheFormulaSays)
{
    const unsigned masks[] = {0, 0, 0, 0, 255, 255, 255, 255, 0, 255, 128, 1, 254, 255, 0};
    constexpr int width = int(std::size(masks));
    QImage base(width, 1, QImage::Format_RGBA8888);
    QImage layer(width, 1, QImage::Format_RGBA8888);
    for (int x = 0; x < width; ++x) {
        base.setPixel(x, 0, qRgba(17 * x, 250 - 9 * x, 3 * x, 100 + 10 * x));
        layer.setPixel(x, 0, qRgba(255 - 13 * x, 7 * x, 200, int(masks[x])));
    }
    const QImage before = base.copy();
    imaging::paste_masked(base, layer, 0, 0);
    const auto mixed = [](unsigned b, unsigned l, unsigned m) { return std::uint8_t((2 * (b * (255 - m) + l * m) + 255) / 510); };
    for (int x = 0; x < width; ++x) {
        const Rgba b = pixel_at(before, x, 0), l = pixel_at(layer, x, 0);
        const unsigned m = masks[x];
        EXPECT_EQ(pixel_at(base, x, 0), (Rgba{mixed(b.red, l.red, m), mixed(b.green, l.green, m), mixed(b.blue, l.blue, m),
                                              mixed(b.alpha, m, m)}))
            << "at " << x;
    }
}

// A palette base stays a palette picture: the mixed colour, (130, 100, 65)
// as over RGBA, becomes the nearest entry of its table.
TEST(MaskedPasteBase, PaletteBaseKeepsItsPalette)
{
    const QList<QRgb> table{qRgb(10, 200, 30), qRgb(0, 0, 0), qRgb(140, 90, 60), qRgb(255, 255, 255)};
    QImage base = picture_test::palette_picture(table);
    imaging::paste_masked(base, rgba_picture(1, 1, {half_covering}), 0, 0);
    EXPECT_EQ(base.format(), QImage::Format_Indexed8);
    EXPECT_EQ(base.colorTable(), table);
    EXPECT_EQ(base.pixelIndex(0, 0), 2);
    EXPECT_EQ(base.pixelIndex(1, 0), 1) << "outside the layer";
}

// Nothing to paste is an error for both pastes alike.
TEST(PasteLayer, EmptyIsRefusedByBothPastes)
{
    QImage base = imaging::new_rgba(2, 2, opaque);
    EXPECT_THROW(imaging::paste(base, QImage(), 0, 0), imaging::PictureError);
    EXPECT_THROW(imaging::paste_masked(base, QImage(), 0, 0), imaging::PictureError);
    EXPECT_EQ(pixel_at(base, 0, 0), opaque);
}

TEST(MaskedPasteLayer, WithoutAlphaIsRefused)
{
    QImage base = imaging::new_rgba(2, 2, empty);
    const QImage layer = rgba_picture(1, 1, {opaque}).convertToFormat(QImage::Format_RGB32);
    EXPECT_THROW(imaging::paste_masked(base, layer, 0, 0), imaging::PictureError);
}

// Where an opaque layer of w x h lands at (x, y) on a 4 x 3 base.
struct ClipCase {
    const char* name;
    int width, height, x, y;
};

// Layer pixel (i, j) is (10 i, 10 j, 7, 255), so every base pixel shows
// which layer pixel reached it.
QImage coordinate_layer(int width, int height)
{
    QImage layer(width, height, QImage::Format_RGBA8888);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            layer.setPixel(i, j, qRgba(10 * i, 10 * j, 7, 255));
    return layer;
}

class Clipping : public testing::TestWithParam<std::tuple<ClipCase, bool>> {};

TEST_P(Clipping, TouchesOnlyTheOverlap)
{
    const auto& [c, masked] = GetParam();
    constexpr Rgba background{1, 2, 3, 4};
    QImage base = imaging::new_rgba(4, 3, background);
    const QImage layer = coordinate_layer(c.width, c.height);
    if (masked)
        imaging::paste_masked(base, layer, c.x, c.y);
    else
        imaging::paste(base, layer, c.x, c.y);

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const int i = x - c.x, j = y - c.y;
            const bool covered = i >= 0 && i < c.width && j >= 0 && j < c.height;
            const Rgba expected = covered ? Rgba{std::uint8_t(10 * i), std::uint8_t(10 * j), 7, 255} : background;
            EXPECT_EQ(pixel_at(base, x, y), expected) << "at " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, Clipping, testing::Combine(testing::Values(
    ClipCase{"smaller_inside", 2, 1, 1, 1},
    ClipCase{"larger", 6, 5, 0, 0},
    ClipCase{"larger_at_negative_offset", 7, 6, -2, -1},
    ClipCase{"smaller_at_negative_offset", 3, 2, -2, -1},
    ClipCase{"over_the_bottom_right", 3, 3, 3, 2},
    ClipCase{"beyond_the_right", 2, 2, 4, 0},
    ClipCase{"beyond_the_top", 2, 2, 0, -2},
    ClipCase{"far_away", 2, 2, 2147483000, -2147483000}),
    testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_masked" : "_copied");
    });

TEST(Paste, CopiesTransparencyToo)
{
    QImage base = imaging::new_rgba(2, 1, opaque);
    imaging::paste(base, rgba_picture(1, 1, {{250, 0, 100, 0}}), 1, 0);
    EXPECT_EQ(pixel_at(base, 0, 0), opaque);
    EXPECT_EQ(pixel_at(base, 1, 0), (Rgba{250, 0, 100, 0}));
}

TEST(Paste, PictureOntoItselfShifted)
{
    QImage base = rgba_picture(3, 1, {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}});
    imaging::paste(base, base, 1, 0);
    EXPECT_EQ(pixel_at(base, 1, 0).red, 1);
    EXPECT_EQ(pixel_at(base, 2, 0).red, 2);
}

}  // namespace
