#include "imaging/transpose.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace picture::detail {
namespace {

void transpose_pixel(const PixelRows& in, const PixelRows& out, int x, int y)
{
    std::memcpy(out.row(y) + 4 * x, in.row(x) + 4 * y, 4);
}

#if defined(__SSE2__)
// Four pixels of four input rows become four pixels of four output rows:
// the 4 x 4 block of 32-bit pixels is transposed in registers.
void transpose_block(const PixelRows& in, const PixelRows& out, int x, int y)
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
constexpr int block = 4;
#else
void transpose_block(const PixelRows& in, const PixelRows& out, int x, int y)
{
    transpose_pixel(in, out, x, y);
}
constexpr int block = 1;
#endif

}  // namespace

// Sixteen output rows at a time, so that each input row is read a whole
// cache line at once, in blocks of four by four pixels.
void transpose_pixel_rows(const PixelRows& in, const PixelRows& out, int first_row, int end_row)
{
    constexpr int band = 16;
    for (int y0 = first_row; y0 < end_row; y0 += band) {
        const int y1 = std::min(y0 + band, end_row);
        const int blocks_end = y0 + (y1 - y0) / block * block;
        int x = 0;
        for (; x + block <= out.width; x += block) {
            for (int y = y0; y < blocks_end; y += block)
                transpose_block(in, out, x, y);
            for (int y = blocks_end; y < y1; ++y)
                for (int k = 0; k < block; ++k)
                    transpose_pixel(in, out, x + k, y);
        }
        for (; x < out.width; ++x)
            for (int y = y0; y < y1; ++y)
                transpose_pixel(in, out, x, y);
    }
}

}  // namespace picture::detail
