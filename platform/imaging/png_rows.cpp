#include "imaging/png_rows.h"

#include <cstring>

#include "imaging/simd_loops.h"

#if defined(DOLLWICK_SSE2_LOOPS)
#include <emmintrin.h>
#endif

namespace imaging::detail {
namespace {

// Each byte is predicted from its left neighbour a (the same channel one
// pixel back), the byte above b and the one above-left c. The channels of
// a pixel do not depend on each other, so the inner loops over the pixel's
// bytes run side by side; only the step from pixel to pixel is serial.
//
// The plain loops, which are all that machines without SSE2 have, carry the
// pixel to the left (and for Paeth the one above it) in small arrays of
// their own rather than reading it back from the row just written: the step
// from pixel to pixel then stays in registers instead of waiting on each
// store to come back from memory. Each pixel is written whole once all its
// bytes are read, which keeps the order the in-place reader relies on. On
// x86-64 these loops undo Paeth on RGB rows half again as fast as loops that
// read the left pixel back from the row, and the other filters as fast.

// On four-byte pixels the compiler makes this one addition of four bytes in
// a vector, at least as fast as widening them to 16 bits as Average and
// Paeth must: Sub has no SSE2 twin.
template <int bpp>
void sub_row(const std::uint8_t* filtered, std::uint8_t* row, std::size_t length)
{
    std::uint8_t left[bpp] = {};
    for (std::size_t i = 0; i < length; i += bpp) {
        for (int k = 0; k < bpp; ++k)
            left[k] = std::uint8_t(filtered[i + k] + left[k]);
        std::memcpy(row + i, left, bpp);
    }
}

void up_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        row[i] = std::uint8_t(filtered[i] + above[i]);
}

template <int bpp>
void average_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    std::uint8_t left[bpp] = {};
    for (std::size_t i = 0; i < length; i += bpp) {
        for (int k = 0; k < bpp; ++k)
            left[k] = std::uint8_t(filtered[i + k] + ((left[k] + above[i + k]) >> 1));
        std::memcpy(row + i, left, bpp);
    }
}

inline std::int16_t absolute_16(int value)
{
    return std::int16_t(value < 0 ? -value : value);
}

// Of a, b and c, the one nearest to a + b - c, ties going to a, then b: in
// 16 bits, as in the SSE2 lanes.
inline std::int16_t paeth_predictor(std::int16_t a, std::int16_t b, std::int16_t c)
{
    const std::int16_t to_a = absolute_16(b - c), to_b = absolute_16(a - c), to_c = absolute_16(a + b - 2 * c);
    const std::int16_t b_or_c = to_b <= to_c ? b : c;
    return to_a <= to_b && to_a <= to_c ? a : b_or_c;
}

// The predictors of all the pixel's channels first, then the bytes they
// make: taken apart so, the compiler interleaves the channels' choices,
// which runs nearly twice as fast as one channel after the other. Left of
// the first pixel a and c are zero, which makes the predictor b there, as it
// should be.
template <int bpp>
void paeth_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    std::int16_t a[bpp] = {}, c[bpp] = {};
    for (std::size_t i = 0; i < length; i += bpp) {
        std::int16_t b[bpp], predictor[bpp];
        for (int k = 0; k < bpp; ++k) {
            b[k] = above[i + k];
            predictor[k] = paeth_predictor(a[k], b[k], c[k]);
        }
        std::uint8_t pixel[bpp];
        for (int k = 0; k < bpp; ++k) {
            pixel[k] = std::uint8_t(filtered[i + k] + predictor[k]);
            a[k] = pixel[k];
            c[k] = b[k];
        }
        std::memcpy(row + i, pixel, bpp);
    }
}

// Undoes one row's filter in one of the loops; false for a filter type that
// does not exist.
using UnfilterRow = bool (*)(std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above,
                             std::uint8_t* row, std::size_t length);

template <int bpp>
bool unfilter_portably(std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row,
                       std::size_t length)
{
    switch (type) {
    case 0:
        std::memmove(row, filtered, length);
        return true;
    case 1:
        sub_row<bpp>(filtered, row, length);
        return true;
    case 2:
        up_row(filtered, above, row, length);
        return true;
    case 3:
        average_row<bpp>(filtered, above, row, length);
        return true;
    case 4:
        paeth_row<bpp>(filtered, above, row, length);
        return true;
    default:
        return false;
    }
}

#if defined(DOLLWICK_SSE2_LOOPS)
// Four-byte pixels, the RGBA files, have their channels worked on side by
// side in the 16-bit lanes of one vector: the step from pixel to pixel that
// Average and Paeth must take one at a time then costs a handful of vector
// operations instead of a dozen per byte, about twice as fast as the plain
// loops.

inline __m128i channels_at(const std::uint8_t* bytes)
{
    std::int32_t pixel;
    std::memcpy(&pixel, bytes, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(pixel), _mm_setzero_si128());
}

// Sums of two bytes, kept to their low byte as the filters' arithmetic is.
inline void store_low_bytes(__m128i sums, std::uint8_t* bytes)
{
    const __m128i low = _mm_and_si128(sums, _mm_set1_epi16(0xff));
    const std::int32_t pixel = _mm_cvtsi128_si32(_mm_packus_epi16(low, low));
    std::memcpy(bytes, &pixel, 4);
}

inline __m128i absolute(__m128i value)
{
    return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

inline __m128i low_bytes(__m128i sums)
{
    return _mm_and_si128(sums, _mm_set1_epi16(0xff));
}

void average_row_of_four(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < length; i += 4) {
        const __m128i mean = _mm_srli_epi16(_mm_add_epi16(left, channels_at(above + i)), 1);
        left = low_bytes(_mm_add_epi16(channels_at(filtered + i), mean));
        store_low_bytes(left, row + i);
    }
}

// The same choice as paeth_predictor, lane by lane.
void paeth_row_of_four(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (std::size_t i = 0; i < length; i += 4) {
        const __m128i b = channels_at(above + i);
        const __m128i b_minus_c = _mm_sub_epi16(b, c), a_minus_c = _mm_sub_epi16(a, c);
        const __m128i to_a = absolute(b_minus_c), to_b = absolute(a_minus_c);
        const __m128i to_c = absolute(_mm_add_epi16(b_minus_c, a_minus_c));
        // Lanes where c is nearer than b; where b or c is nearer than a.
        const __m128i c_over_b = _mm_cmpgt_epi16(to_b, to_c);
        const __m128i not_a = _mm_cmpgt_epi16(to_a, _mm_min_epi16(to_b, to_c));
        const __m128i b_or_c = _mm_or_si128(_mm_and_si128(c_over_b, c), _mm_andnot_si128(c_over_b, b));
        const __m128i predictor = _mm_or_si128(_mm_and_si128(not_a, b_or_c), _mm_andnot_si128(not_a, a));
        a = low_bytes(_mm_add_epi16(channels_at(filtered + i), predictor));
        store_low_bytes(a, row + i);
        c = b;
    }
}

// None and Up need no step from pixel to pixel, and the compiler vectorises
// them well; Sub is as fast in the plain loop.
bool unfilter_four_in_sse2(std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above,
                           std::uint8_t* row, std::size_t length)
{
    switch (type) {
    case 3:
        average_row_of_four(filtered, above, row, length);
        return true;
    case 4:
        paeth_row_of_four(filtered, above, row, length);
        return true;
    default:
        return unfilter_portably<4>(type, filtered, above, row, length);
    }
}
#endif

}  // namespace

bool unfilter_row(int bytes_per_pixel, std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above,
                  std::uint8_t* row, std::size_t length)
{
    if (bytes_per_pixel != 4)
        return unfilter_portably<3>(type, filtered, above, row, length);
    const auto unfilter = form_in_use<UnfilterRow>({.portable = unfilter_portably<4>,
                                                    .sse2 = DOLLWICK_SSE2_FORM(unfilter_four_in_sse2)});
    return unfilter(type, filtered, above, row, length);
}

}  // namespace imaging::detail
