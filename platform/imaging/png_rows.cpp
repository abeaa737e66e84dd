#include "imaging/png_rows.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace picture::detail {
namespace {

// Each byte is predicted from its left neighbour a (the same channel one
// pixel back), the byte above b and the one above-left c. The channels of
// a pixel do not depend on each other, so the inner loops over the pixel's
// bytes run side by side; only the step from pixel to pixel is serial.

template <int bpp>
void sub_row(const std::uint8_t* filtered, std::uint8_t* row, std::size_t length)
{
    std::memmove(row, filtered, bpp);
    for (std::size_t i = bpp; i < length; i += bpp)
        for (int k = 0; k < bpp; ++k)
            row[i + k] = std::uint8_t(filtered[i + k] + row[i + k - bpp]);
}

void up_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        row[i] = std::uint8_t(filtered[i] + above[i]);
}

template <int bpp>
void average_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    for (int k = 0; k < bpp; ++k)
        row[k] = std::uint8_t(filtered[k] + (above[k] >> 1));
    for (std::size_t i = bpp; i < length; i += bpp)
        for (int k = 0; k < bpp; ++k)
            row[i + k] = std::uint8_t(filtered[i + k] + ((row[i + k - bpp] + above[i + k]) >> 1));
}

// Of a, b and c, the one nearest to a + b - c, ties going to a, then b.
inline int paeth_predictor(int a, int b, int c)
{
    const int to_a = std::abs(b - c);
    const int to_b = std::abs(a - c);
    const int to_c = std::abs(a + b - 2 * c);
    const int a_or_c = to_a <= to_c ? a : c;
    const int b_or_c = to_b <= to_c ? b : c;
    return to_a <= to_b ? a_or_c : b_or_c;
}

template <int bpp>
void paeth_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    // Without a left neighbour the predictor is the byte above.
    for (int k = 0; k < bpp; ++k)
        row[k] = std::uint8_t(filtered[k] + above[k]);
    for (std::size_t i = bpp; i < length; i += bpp)
        for (int k = 0; k < bpp; ++k)
            row[i + k] = std::uint8_t(filtered[i + k] + paeth_predictor(row[i + k - bpp], above[i + k], above[i + k - bpp]));
}

#if defined(__SSE2__)
// Four-byte pixels, the RGBA files, have their channels worked on side by
// side in the 16-bit lanes of one vector: the step from pixel to pixel that
// Sub, Average and Paeth must take one at a time then costs a handful of
// vector operations instead of a dozen per byte.
constexpr bool channels_side_by_side = true;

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

void sub_row_of_four(const std::uint8_t* filtered, std::uint8_t* row, std::size_t length)
{
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < length; i += 4) {
        left = low_bytes(_mm_add_epi16(channels_at(filtered + i), left));
        store_low_bytes(left, row + i);
    }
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

// The same choice as paeth_predictor, lane by lane. Left of the first pixel
// a and c are zero, which makes the predictor b there, as it should be.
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
#else
constexpr bool channels_side_by_side = false;
void sub_row_of_four(const std::uint8_t*, std::uint8_t*, std::size_t) {}
void average_row_of_four(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t) {}
void paeth_row_of_four(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t) {}
#endif

template <int bpp>
bool unfilter(std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row,
              std::size_t length)
{
    switch (type) {
    case 0:
        std::memmove(row, filtered, length);
        return true;
    case 1:
        if constexpr (bpp == 4 && channels_side_by_side)
            sub_row_of_four(filtered, row, length);
        else
            sub_row<bpp>(filtered, row, length);
        return true;
    case 2:
        up_row(filtered, above, row, length);
        return true;
    case 3:
        if constexpr (bpp == 4 && channels_side_by_side)
            average_row_of_four(filtered, above, row, length);
        else
            average_row<bpp>(filtered, above, row, length);
        return true;
    case 4:
        if constexpr (bpp == 4 && channels_side_by_side)
            paeth_row_of_four(filtered, above, row, length);
        else
            paeth_row<bpp>(filtered, above, row, length);
        return true;
    default:
        return false;
    }
}

}  // namespace

bool unfilter_row(int bytes_per_pixel, std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above,
                  std::uint8_t* row, std::size_t length)
{
    return bytes_per_pixel == 4 ? unfilter<4>(type, filtered, above, row, length)
                                : unfilter<3>(type, filtered, above, row, length);
}

}  // namespace picture::detail
