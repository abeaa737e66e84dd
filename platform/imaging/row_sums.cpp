#include "imaging/row_sums.h"

#include <algorithm>

#include "imaging/axis_weights.h"
#include "imaging/simd_loops.h"

#if defined(DOLLWICK_AVX2_LOOPS)
#include <immintrin.h>
#elif defined(DOLLWICK_SSE2_LOOPS)
#include <emmintrin.h>
#endif

namespace imaging::detail {

namespace {

constexpr int bytes_per_pixel = 4;
constexpr int fraction_bits = AxisWeights::fraction_bits;
constexpr std::int32_t rounding = 1 << (fraction_bits - 1);

inline std::uint8_t to_byte(std::int32_t accumulated)
{
    return static_cast<std::uint8_t>(std::clamp(accumulated >> fraction_bits, 0, 255));
}

// A stretch of one output row as the weighted sum of the same stretch of
// whole input rows. Every channel of every pixel is treated alike, so the
// loop runs along the row in the widest vectors the machine has, and the
// sums of a stretch this short stay in registers through all the taps.
template <int count>
inline void sum_stretch(const std::uint8_t* first_input, qsizetype bytes_per_line, int taps,
                        const std::int16_t* weights, std::uint8_t* out)
{
    std::int32_t sums[count];
    for (int i = 0; i < count; ++i)
        sums[i] = rounding;
    for (int j = 0; j < taps; ++j) {
        const std::uint8_t* row = first_input + j * bytes_per_line;
        const std::int16_t weight = weights[j];
        for (int i = 0; i < count; ++i)
            sums[i] += row[i] * weight;
    }
    for (int i = 0; i < count; ++i)
        out[i] = to_byte(sums[i]);
}

#if defined(DOLLWICK_SSE2_LOOPS)
// Two taps at once: the bytes of two input rows are interleaved into pairs
// of 16-bit numbers, and one pmaddwd multiplies both by their weights and
// adds them, giving 32-bit sums. That is half the instructions of widening
// every byte to 32 bits and multiplying each on its own, which the compiler
// does when left to itself. Both weights of a pair go in one 32-bit lane,
// the first in the low half, as the interleaving puts the first row's byte
// there.
inline std::int32_t weight_pair(const std::int16_t* weights, int j, int taps)
{
    const std::uint16_t first = static_cast<std::uint16_t>(weights[j]);
    const std::uint16_t second = j + 1 < taps ? static_cast<std::uint16_t>(weights[j + 1]) : 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(first) | (static_cast<std::uint32_t>(second) << 16));
}

// 16 bytes of output with SSE2, which every x86-64 has.
inline void sum_stretch_sse2(const std::uint8_t* first_input, qsizetype bytes_per_line, int taps,
                             const std::int16_t* weights, std::uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i sum0 = _mm_set1_epi32(rounding), sum1 = sum0, sum2 = sum0, sum3 = sum0;
    for (int j = 0; j < taps; j += 2) {
        const std::uint8_t* row = first_input + j * bytes_per_line;
        // With an odd number of taps the last one pairs with itself at weight zero.
        const std::uint8_t* next = j + 1 < taps ? row + bytes_per_line : row;
        const __m128i pair = _mm_set1_epi32(weight_pair(weights, j, taps));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
        const __m128i low = _mm_unpacklo_epi8(a, b);
        const __m128i high = _mm_unpackhi_epi8(a, b);
        sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), pair));
        sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), pair));
        sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), pair));
        sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), pair));
    }
    // The saturating packs clamp to 0 .. 255 as to_byte does.
    const __m128i low = _mm_packs_epi32(_mm_srai_epi32(sum0, fraction_bits), _mm_srai_epi32(sum1, fraction_bits));
    const __m128i high = _mm_packs_epi32(_mm_srai_epi32(sum2, fraction_bits), _mm_srai_epi32(sum3, fraction_bits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
}

void row_sum_sse2(const std::uint8_t* first_row, qsizetype bytes_per_line, int bytes, int taps,
                  const std::int16_t* weights, std::uint8_t* out)
{
    constexpr int width = 16;
    if (bytes < width) {
        for (int i = 0; i < bytes; i += bytes_per_pixel)
            sum_stretch<bytes_per_pixel>(first_row + i, bytes_per_line, taps, weights, out + i);
        return;
    }
    for (int i = 0; i + width <= bytes; i += width)
        sum_stretch_sse2(first_row + i, bytes_per_line, taps, weights, out + i);
    // The rest of the row as one more stretch that ends with the row: the
    // bytes it shares with the one before come out the same again.
    if (bytes % width != 0)
        sum_stretch_sse2(first_row + bytes - width, bytes_per_line, taps, weights, out + bytes - width);
}
#endif

#if defined(DOLLWICK_AVX2_LOOPS)
// 32 bytes of output with AVX2. The 256-bit unpacks and packs work within
// each 128-bit half, so the packs undo the unpacks' order exactly.
__attribute__((target("avx2"))) inline void sum_stretch_avx2(const std::uint8_t* first_input,
                                                              qsizetype bytes_per_line, int taps,
                                                              const std::int16_t* weights, std::uint8_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i sum0 = _mm256_set1_epi32(rounding), sum1 = sum0, sum2 = sum0, sum3 = sum0;
    for (int j = 0; j < taps; j += 2) {
        const std::uint8_t* row = first_input + j * bytes_per_line;
        const std::uint8_t* next = j + 1 < taps ? row + bytes_per_line : row;
        const __m256i pair = _mm256_set1_epi32(weight_pair(weights, j, taps));
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next));
        const __m256i low = _mm256_unpacklo_epi8(a, b);
        const __m256i high = _mm256_unpackhi_epi8(a, b);
        sum0 = _mm256_add_epi32(sum0, _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), pair));
        sum1 = _mm256_add_epi32(sum1, _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), pair));
        sum2 = _mm256_add_epi32(sum2, _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), pair));
        sum3 = _mm256_add_epi32(sum3, _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), pair));
    }
    const __m256i low = _mm256_packs_epi32(_mm256_srai_epi32(sum0, fraction_bits), _mm256_srai_epi32(sum1, fraction_bits));
    const __m256i high = _mm256_packs_epi32(_mm256_srai_epi32(sum2, fraction_bits), _mm256_srai_epi32(sum3, fraction_bits));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(low, high));
}

__attribute__((target("avx2"))) void row_sum_avx2(const std::uint8_t* first_row, qsizetype bytes_per_line,
                                                   int bytes, int taps, const std::int16_t* weights,
                                                   std::uint8_t* out)
{
    constexpr int width = 32;
    if (bytes < width) {
        row_sum_sse2(first_row, bytes_per_line, bytes, taps, weights, out);
        return;
    }
    for (int i = 0; i + width <= bytes; i += width)
        sum_stretch_avx2(first_row + i, bytes_per_line, taps, weights, out + i);
    if (bytes % width != 0)
        sum_stretch_avx2(first_row + bytes - width, bytes_per_line, taps, weights, out + bytes - width);
}

#endif

// Elsewhere the compiler vectorises the plain loops, which stay available on
// x86-64 too.
constexpr int stretch = 32;

void row_sum_portable(const std::uint8_t* first_row, qsizetype bytes_per_line, int bytes, int taps,
                      const std::int16_t* weights, std::uint8_t* out)
{
    int i = 0;
    for (; i + stretch <= bytes; i += stretch)
        sum_stretch<stretch>(first_row + i, bytes_per_line, taps, weights, out + i);
    // Rows are whole pixels, so what is left is a multiple of four bytes.
    for (; i < bytes; i += bytes_per_pixel)
        sum_stretch<bytes_per_pixel>(first_row + i, bytes_per_line, taps, weights, out + i);
}

}  // namespace

RowSum current_row_sum()
{
    return form_in_use<RowSum>({.portable = row_sum_portable,
                                .sse2 = DOLLWICK_SSE2_FORM(row_sum_sse2),
                                .avx2 = DOLLWICK_AVX2_FORM(row_sum_avx2)});
}

}  // namespace imaging::detail
