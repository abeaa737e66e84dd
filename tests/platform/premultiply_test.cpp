// Premultiplying in each of its loops, the AVX2 ones and their portable
// twin, against what it is: each colour becomes the integer nearest to
// colour * alpha / 255. The twin is all that other machines run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/premultiply.h"
#include "tests/platform/simd_loops_choice.h"

namespace {

using picture_test::name_of;
using picture_test::SimdLoops;
using picture_test::use_if_available;
using Bytes = std::vector<std::uint8_t>;

std::uint8_t premultiplied_by_definition(int colour, int alpha)
{
    return std::uint8_t(std::lround(colour * alpha / 255.0));
}

class Premultiply : public picture_test::WithSimdLoops<SimdLoops> {
protected:
    void SetUp() override
    {
        if (!use_if_available(GetParam()))
            GTEST_SKIP() << name_of(GetParam()) << " does not run on this machine";
    }
};

// Every colour at every alpha, in one row: red, green and blue each hold a
// different colour, so a channel that takes another's place shows.
TEST_P(Premultiply, GivesEveryColourAtEveryAlphaItsNearestInteger)
{
    constexpr int pixels = 256 * 256;
    Bytes straight(4 * pixels), premultiplied(straight.size());
    for (int i = 0; i < pixels; ++i) {
        const int colour = i % 256, alpha = i / 256;
        const std::uint8_t pixel[4] = {std::uint8_t(colour), std::uint8_t(255 - colour), std::uint8_t(colour * 7),
                                       std::uint8_t(alpha)};
        std::copy(pixel, pixel + 4, straight.begin() + 4 * i);
    }
    imaging::detail::premultiply_row(straight.data(), premultiplied.data(), pixels);
    int wrong = 0;
    for (std::size_t byte = 0; byte < straight.size(); ++byte) {
        const int alpha = straight[byte | 3];
        const std::uint8_t expected = byte % 4 == 3 ? std::uint8_t(alpha)
                                                    : premultiplied_by_definition(straight[byte], alpha);
        if (premultiplied[byte] != expected && ++wrong <= 5)
            ADD_FAILURE() << "byte " << byte % 4 << " of " << int(straight[byte]) << " at alpha " << alpha << ": "
                          << int(premultiplied[byte]) << " instead of " << int(expected);
    }
    EXPECT_EQ(wrong, 0);
}

// Rows of every length up to a few vectors, so that every remainder that a
// vector loop leaves is met: each pixel of the row is worked, and not one
// byte after it.
TEST_P(Premultiply, WorksEveryPixelOfAnyLengthAndNoMore)
{
    for (int pixels = 0; pixels <= 40; ++pixels) {
        Bytes straight(4 * (pixels + 1)), premultiplied(straight.size(), 0xee);
        for (std::size_t byte = 0; byte < straight.size(); ++byte)
            straight[byte] = std::uint8_t(37 * byte + 11);
        imaging::detail::premultiply_row(straight.data(), premultiplied.data(), pixels);
        for (std::size_t byte = 0; byte < straight.size(); ++byte) {
            const int alpha = straight[byte | 3];
            const bool written = byte < std::size_t(4 * pixels);
            const std::uint8_t expected = !written         ? 0xee
                                          : byte % 4 == 3 ? std::uint8_t(alpha)
                                                          : premultiplied_by_definition(straight[byte], alpha);
            ASSERT_EQ(premultiplied[byte], expected) << "byte " << byte << " of a row of " << pixels;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, Premultiply, testing::Values(SimdLoops::avx2, SimdLoops::portable),
                         [](const testing::TestParamInfo<SimdLoops>& info) { return std::string(name_of(info.param)); });

}  // namespace
