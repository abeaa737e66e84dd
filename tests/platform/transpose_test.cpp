#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/transpose.h"
#include "tests/platform/simd_loops_choice.h"

namespace {

using imaging::detail::PixelRows;
using picture_test::name_of;
using picture_test::SimdLoops;

// Each loops in turn, the SSE2 ones and their portable twin, against what a
// transpose is: the twin is the only one that other machines run.
class Transpose : public picture_test::WithSimdLoops<SimdLoops> {};

// Every pixel different, so that any one out of place shows; rows padded,
// as a picture's may be.
TEST_P(Transpose, TurnsEveryPixelOfAnySizeAndStretchOfRows)
{
    const SimdLoops loops = GetParam();
    if (!picture_test::use_if_available(loops))
        GTEST_SKIP() << name_of(loops) << " does not run on this machine";
    const struct {
        int width, height, first_row, end_row;  // of the input; rows of the output
    } cases[] = {
        {1, 1, 0, 1}, {3, 5, 0, 3}, {4, 4, 0, 4}, {17, 9, 0, 17}, {21, 35, 0, 21}, {21, 35, 2, 19}, {40, 6, 16, 33},
    };
    for (const auto& c : cases) {
        const std::ptrdiff_t in_line = 4 * c.width + 8, out_line = 4 * c.height + 12;
        std::vector<std::uint8_t> in(std::size_t(in_line * c.height)), out(std::size_t(out_line * c.width), 0xee);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < 4; ++k)
                    in[std::size_t(y * in_line + 4 * x + k)] = std::uint8_t(7 * x + 13 * y + 64 * k);
        imaging::detail::transpose_pixel_rows(PixelRows{in.data(), in_line, c.width, c.height},
                                              PixelRows{out.data(), out_line, c.height, c.width}, c.first_row,
                                              c.end_row);
        for (int y = 0; y < c.width; ++y)
            for (int x = 0; x < out_line; ++x) {
                const bool written = y >= c.first_row && y < c.end_row && x < 4 * c.height;
                const std::uint8_t expected = written ? in[std::size_t((x / 4) * in_line + 4 * y + x % 4)] : 0xee;
                ASSERT_EQ(out[std::size_t(y * out_line + x)], expected)
                    << c.width << " x " << c.height << ", output byte " << x << " of row " << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, Transpose, testing::Values(SimdLoops::sse2, SimdLoops::portable),
                         [](const testing::TestParamInfo<SimdLoops>& info) { return std::string(name_of(info.param)); });

}  // namespace
