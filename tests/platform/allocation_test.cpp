#include <gtest/gtest.h>

#include "imaging/allocation.h"
#include "tests/platform/pixels.h"

namespace {

using imaging::Rgba;
using picture_test::pixel_at;
using picture_test::rgba_picture;

// The pair that Qt 6.4 converts wrongly in place on big-endian machines
// (a blue of 30 comes out 31): the colours stay as they are, and alpha,
// which RGBX8888 holds no more, becomes 255.
TEST(ConvertInPlace, RgbaToRgbxKeepsEveryColour)
{
    QImage picture = rgba_picture(2, 1, {{10, 200, 30, 255}, {250, 0, 100, 128}});
    imaging::convert_in_place(picture, QImage::Format_RGBX8888, "test");
    ASSERT_EQ(picture.format(), QImage::Format_RGBX8888);
    EXPECT_EQ(pixel_at(picture, 0, 0), (Rgba{10, 200, 30, 255}));
    EXPECT_EQ(pixel_at(picture, 1, 0), (Rgba{250, 0, 100, 255}));
}

}  // namespace
