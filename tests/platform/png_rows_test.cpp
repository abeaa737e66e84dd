// The row filters in each of their loops, the SSE2 ones and their portable
// twins, against the filters as the PNG format defines them, byte by byte:
// the twins are all that other machines run.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/png_rows.h"
#include "tests/platform/simd_loops_choice.h"

namespace {

using picture_test::name_of;
using picture_test::SimdLoops;
using picture_test::use_if_available;
using Bytes = std::vector<std::uint8_t>;

// The predictor as the format states it: of a, b and c the one nearest to
// p = a + b - c, ties going to a, then b.
int paeth_by_definition(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Each byte plus its prediction from the bytes already unfiltered: a to the
// left, b above, c above-left, zero beyond the row's start.
Bytes unfiltered_by_definition(int bytes_per_pixel, std::uint8_t type, const Bytes& filtered, const Bytes& above)
{
    Bytes row(filtered.size());
    const auto bpp = std::size_t(bytes_per_pixel);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
        const int predictions[] = {0, a, b, (a + b) / 2, paeth_by_definition(a, b, c)};
        row[i] = std::uint8_t(filtered[i] + predictions[type]);
    }
    return row;
}

// Mostly the extremes, where sums wrap and 16-bit lanes would show a sign,
// and a few values, so that ties between a, b and c are common; the rest
// from a fixed seed.
Bytes test_bytes(std::size_t length, std::uint32_t seed)
{
    constexpr std::uint8_t few[] = {0, 1, 127, 128, 254, 255};
    Bytes bytes(length);
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = (seed >> 31) != 0 ? few[(seed >> 16) % 6] : std::uint8_t(seed >> 8);
    }
    return bytes;
}

// Where the row is written: into a buffer of its own, over the filtered
// bytes themselves, or starting some bytes before them, as the reader
// unfilters in place.
enum class Layout { apart, in_place, one_before, nine_before };

// The row that unfilter_row writes, laid out as `layout` says.
Bytes unfiltered(Layout layout, int bytes_per_pixel, std::uint8_t type, const Bytes& filtered, const Bytes& above)
{
    if (layout == Layout::apart) {
        Bytes row(filtered.size());
        EXPECT_TRUE(imaging::detail::unfilter_row(bytes_per_pixel, type, filtered.data(), above.data(), row.data(),
                                                  row.size()));
        return row;
    }
    const std::size_t before = layout == Layout::one_before ? 1 : layout == Layout::nine_before ? 9 : 0;
    Bytes buffer(before);
    buffer.insert(buffer.end(), filtered.begin(), filtered.end());
    EXPECT_TRUE(imaging::detail::unfilter_row(bytes_per_pixel, type, buffer.data() + before, above.data(),
                                              buffer.data(), filtered.size()));
    buffer.resize(filtered.size());
    return buffer;
}

class RowFilters : public picture_test::WithSimdLoops<std::tuple<SimdLoops, int>> {};

// Every filter type over rows of one pixel (no left neighbour at all), of
// two, and of odd lengths, below a row of bytes and below the zeros that
// stand above the first row, in every layout.
TEST_P(RowFilters, UndoEveryFilterAsTheFormatDefinesIt)
{
    const auto [loops, bytes_per_pixel] = GetParam();
    if (!use_if_available(loops))
        GTEST_SKIP() << name_of(loops) << " does not run on this machine";
    std::uint32_t seed = 1;
    for (const std::size_t pixels : {1, 2, 7, 33})
        for (const bool first_row : {false, true})
            for (std::uint8_t type = 0; type <= 4; ++type)
                for (const Layout layout : {Layout::apart, Layout::in_place, Layout::one_before, Layout::nine_before}) {
                    const std::size_t length = pixels * std::size_t(bytes_per_pixel);
                    const Bytes filtered = test_bytes(length, ++seed);
                    const Bytes above = first_row ? Bytes(length, 0) : test_bytes(length, ++seed);
                    EXPECT_EQ(unfiltered(layout, bytes_per_pixel, type, filtered, above),
                              unfiltered_by_definition(bytes_per_pixel, type, filtered, above))
                        << "type " << int(type) << ", " << pixels << " pixels, layout " << int(layout)
                        << (first_row ? ", first row" : "");
                }
}

TEST_P(RowFilters, RefuseATypeThatDoesNotExist)
{
    const auto [loops, bytes_per_pixel] = GetParam();
    if (!use_if_available(loops))
        GTEST_SKIP() << name_of(loops) << " does not run on this machine";
    const Bytes filtered(std::size_t(bytes_per_pixel) * 3, 9), above(filtered.size(), 0);
    Bytes row(filtered.size());
    EXPECT_FALSE(imaging::detail::unfilter_row(bytes_per_pixel, 5, filtered.data(), above.data(), row.data(),
                                               row.size()));
}

INSTANTIATE_TEST_SUITE_P(Loops, RowFilters,
    testing::Combine(testing::Values(SimdLoops::sse2, SimdLoops::portable), testing::Values(3, 4)),
    [](const auto& info) {
        return std::string(name_of(std::get<0>(info.param))) + "_" + std::to_string(std::get<1>(info.param))
            + "_bytes_per_pixel";
    });

}  // namespace
