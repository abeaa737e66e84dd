#include "imaging/premultiply.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "imaging/divide_by_255.h"
#include "imaging/simd_loops.h"

namespace imaging::detail {

namespace {

// 255 / alpha in 16.16 fixed point: one multiplication per colour instead of
// a division, which would dominate the cost of an upscaled picture.
constexpr std::array<unsigned, 256> reciprocal_table()
{
    std::array<unsigned, 256> table{};
    for (unsigned alpha = 1; alpha < 256; ++alpha)
        table[alpha] = ((255u << 16) + alpha / 2) / alpha;
    return table;
}

constexpr std::array<unsigned, 256> reciprocal = reciprocal_table();

}  // namespace

// Red and blue share one 32-bit multiplication, each in a 16-bit lane of its
// own (255 * 255 fits), and the same rounding division by 255 works on both
// lanes at once. Without branches, the loop vectorises.
inline std::uint32_t premultiply_pixel(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t red_blue = divide_lanes_by_255((pixel & 0x00ff00ffu) * alpha);
    const std::uint32_t green = divide_by_255(((pixel >> 8) & 0xffu) * alpha);
    return (alpha << 24) | (green << 8) | red_blue;
}

namespace {

// The one loop of both forms below, which the compiler vectorises in the
// widest registers that the form it is inlined into may use.
[[gnu::always_inline]] inline void premultiply_pixels(const std::uint8_t* straight, std::uint8_t* premultiplied,
                                                      int pixels)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (int i = 0; i < pixels; ++i) {
            std::uint32_t pixel;
            std::memcpy(&pixel, straight + 4 * i, 4);
            pixel = premultiply_pixel(pixel);
            std::memcpy(premultiplied + 4 * i, &pixel, 4);
        }
    } else {
        for (int i = 0; i < pixels; ++i) {
            const std::uint8_t* in = straight + 4 * i;
            std::uint8_t* out = premultiplied + 4 * i;
            const unsigned alpha = in[3];
            for (int c = 0; c < 3; ++c)
                out[c] = divide_by_255(in[c] * alpha);
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

using PremultiplyRow = void (*)(const std::uint8_t* straight, std::uint8_t* premultiplied, int pixels);

// On x86-64 the compiler's vectors are SSE2's, which every x86-64 has, so
// the build needs no -march.
void premultiply_row_portable(const std::uint8_t* straight, std::uint8_t* premultiplied, int pixels)
{
    premultiply_pixels(straight, premultiplied, pixels);
}

#if defined(DOLLWICK_AVX2_LOOPS)
// The same loop in AVX2's registers, twice as wide, for the processors that
// have them.
__attribute__((target("avx2"))) void premultiply_row_avx2(const std::uint8_t* straight,
                                                           std::uint8_t* premultiplied, int pixels)
{
    premultiply_pixels(straight, premultiplied, pixels);
}
#endif

}  // namespace

void premultiply_row(const std::uint8_t* straight, std::uint8_t* premultiplied, int pixels)
{
    const auto premultiply = form_in_use<PremultiplyRow>({.portable = premultiply_row_portable,
                                                          .avx2 = DOLLWICK_AVX2_FORM(premultiply_row_avx2)});
    premultiply(straight, premultiplied, pixels);
}

namespace {

void unpremultiply_pixel(std::uint8_t* pixel)
{
    const unsigned alpha = pixel[3];
    const unsigned factor = reciprocal[alpha];
    for (int c = 0; c < 3; ++c) {
        const unsigned colour = (pixel[c] * factor + 0x8000) >> 16;
        pixel[c] = static_cast<std::uint8_t>(colour > 255 ? 255 : colour);
    }
}

// The alpha bytes of two pixels read as one 64-bit word.
constexpr std::uint64_t alpha_bytes =
    std::endian::native == std::endian::little ? 0xff000000ff000000u : 0x000000ff000000ffu;

}  // namespace

// Most pixels of a figure are opaque or fully clear, in long runs: four at a
// time are looked at together, and only where their alphas differ is each
// one worked out. Opaque pixels keep their colour and clear ones become
// black, which is what the reciprocals of 255 and 0 would give them too.
void unpremultiply_row(std::uint8_t* pixels, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint8_t* four = pixels + 4 * i;
        std::uint64_t first, second;
        std::memcpy(&first, four, 8);
        std::memcpy(&second, four + 8, 8);
        if ((first & second & alpha_bytes) == alpha_bytes)
            continue;
        if (((first | second) & alpha_bytes) == 0) {
            std::memset(four, 0, 16);
            continue;
        }
        for (int k = 0; k < 4; ++k)
            unpremultiply_pixel(four + 4 * k);
    }
    for (; i < count; ++i)
        unpremultiply_pixel(pixels + 4 * i);
}

}  // namespace imaging::detail
