#include "imaging/transpose.h"

#include <algorithm>
#include <cstring>

#include "imaging/simd_loops.h"

#if defined(DOLLWICK_SSE2_LOOPS)
#include <emmintrin.h>
#endif

namespace imaging::detail {
namespace {

// Pixels are moved whole, four bytes at a time, so byte order never matters.
void transpose_pixel(PixelRows in, PixelRows out, int x, int y)
{
    std::memcpy(out.row(y) + 4 * x, in.row(x) + 4 * y, 4);
}

constexpr int block_side = 4;

// Four pixels of four input rows become four pixels of four output rows.
// The block passes through an array of its own, read whole before any of it
// is written, so the compiler need not fear that the rows written are the
// rows read: it gathers each output row of four pixels into one vector.
void transpose_block_portably(PixelRows in, PixelRows out, int x, int y)
{
    std::uint32_t block[block_side][block_side];
    for (int row = 0; row < block_side; ++row)
        std::memcpy(block[row], in.row(x + row) + 4 * y, sizeof block[row]);
    for (int row = 0; row < block_side; ++row) {
        std::uint32_t column[block_side];
        for (int k = 0; k < block_side; ++k)
            column[k] = block[k][row];
        std::memcpy(out.row(y + row) + 4 * x, column, sizeof column);
    }
}

#if defined(DOLLWICK_SSE2_LOOPS)
// The same 4 x 4 block of 32-bit pixels, transposed in registers.
void transpose_block_in_sse2(PixelRows in, PixelRows out, int x, int y)
{
    const auto load = [&](int row) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.row(x + row) + 4 * y)); };
    const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
    const auto store = [&](int row, __m128i pixels) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.row(y + row) + 4 * x), pixels);
    };
    store(0, _mm_unpacklo_epi64(t0, t1));
    store(1, _mm_unpackhi_epi64(t0, t1));
    store(2, _mm_unpacklo_epi64(t2, t3));
    store(3, _mm_unpackhi_epi64(t2, t3));
}
#endif

using TurnBlock = void (*)(PixelRows, PixelRows, int, int);
// Turns the output rows from first_row to end_row, in one of the loops.
using TurnRows = void (*)(PixelRows in, PixelRows out, int first_row, int end_row);

// Sixteen output rows at a time, so that each input row is read a whole
// cache line at once, in blocks of four by four pixels; the pixels that
// make no whole block at the ends are moved one by one.
template <TurnBlock turn_block>
void transpose_in_bands(PixelRows in, PixelRows out, int first_row, int end_row)
{
    constexpr int band = 16;
    for (int y0 = first_row; y0 < end_row; y0 += band) {
        const int y1 = std::min(y0 + band, end_row);
        const int blocks_end = y0 + (y1 - y0) / block_side * block_side;
        int x = 0;
        for (; x + block_side <= out.width; x += block_side) {
            for (int y = y0; y < blocks_end; y += block_side)
                turn_block(in, out, x, y);
            for (int y = blocks_end; y < y1; ++y)
                for (int k = 0; k < block_side; ++k)
                    transpose_pixel(in, out, x + k, y);
        }
        for (; x < out.width; ++x)
            for (int y = y0; y < y1; ++y)
                transpose_pixel(in, out, x, y);
    }
}

}  // namespace

void transpose_pixel_rows(const PixelRows& in, const PixelRows& out, int first_row, int end_row)
{
    const auto transpose = form_in_use<TurnRows>({.portable = transpose_in_bands<transpose_block_portably>,
                                                  .sse2 = DOLLWICK_SSE2_FORM(transpose_in_bands<transpose_block_in_sse2>)});
    transpose(in, out, first_row, end_row);
}

}  // namespace imaging::detail
