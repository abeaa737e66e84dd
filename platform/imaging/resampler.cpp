#include "imaging/resampler.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "imaging/allocation.h"
#include "imaging/axis_weights.h"
#include "imaging/premultiply.h"
#include "imaging/row_bands.h"
#include "imaging/transpose.h"

namespace picture::detail {

namespace {

constexpr int channels = 4;
constexpr int fraction_bits = AxisWeights::fraction_bits;
constexpr std::int32_t rounding = 1 << (fraction_bits - 1);

// Raw access to a picture's rows, taken once on the calling thread: QImage's
// own accessors count detaches and are not safe to call from several threads.
struct Pixels {
    std::uint8_t* data;
    qsizetype bytes_per_line;
    int width;
    int height;

    std::uint8_t* row(int y) const { return data + y * bytes_per_line; }
};

Pixels pixels_of(QImage& picture)
{
    return {picture.bits(), picture.bytesPerLine(), picture.width(), picture.height()};
}

Pixels pixels_of(const QImage& picture)
{
    return {const_cast<std::uint8_t*>(picture.constBits()), picture.bytesPerLine(), picture.width(), picture.height()};
}

inline std::uint8_t to_byte(std::int32_t accumulated)
{
    return static_cast<std::uint8_t>(std::clamp(accumulated >> fraction_bits, 0, 255));
}

// A stretch of one output row as the weighted sum of the same stretch of
// whole input rows. Every channel of every pixel is treated alike, so the
// loop runs along the row in the widest vectors the machine has, and the
// sums of a stretch this short stay in registers through all the taps.
template <int count>
inline void filter_stretch(const std::uint8_t* first_input, qsizetype bytes_per_line, int length,
                           const std::int16_t* weights, std::uint8_t* out)
{
    std::int32_t sums[count];
    for (int i = 0; i < count; ++i)
        sums[i] = rounding;
    for (int j = 0; j < length; ++j) {
        const std::uint8_t* row = first_input + j * bytes_per_line;
        const std::int16_t weight = weights[j];
        for (int i = 0; i < count; ++i)
            sums[i] += row[i] * weight;
    }
    for (int i = 0; i < count; ++i)
        out[i] = to_byte(sums[i]);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DOLLWICK_PAIRED_TAPS 1

// Two taps at once: the bytes of two input rows are interleaved into pairs
// of 16-bit numbers, and one pmaddwd multiplies both by their weights and
// adds them, giving 32-bit sums. That is half the instructions of widening
// every byte to 32 bits and multiplying each on its own, which the compiler
// does when left to itself. Both weights of a pair go in one 32-bit lane,
// the first in the low half, as the interleaving puts the first row's byte
// there.
inline std::int32_t weight_pair(const std::int16_t* weights, int j, int length)
{
    const std::uint16_t first = static_cast<std::uint16_t>(weights[j]);
    const std::uint16_t second = j + 1 < length ? static_cast<std::uint16_t>(weights[j + 1]) : 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(first) | (static_cast<std::uint32_t>(second) << 16));
}

// 16 bytes of output with SSE2, which every x86-64 has.
inline void filter_stretch_sse2(const std::uint8_t* first_input, qsizetype bytes_per_line, int length,
                                const std::int16_t* weights, std::uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i sum0 = _mm_set1_epi32(rounding), sum1 = sum0, sum2 = sum0, sum3 = sum0;
    for (int j = 0; j < length; j += 2) {
        const std::uint8_t* row = first_input + j * bytes_per_line;
        // With an odd number of taps the last one pairs with itself at weight zero.
        const std::uint8_t* next = j + 1 < length ? row + bytes_per_line : row;
        const __m128i pair = _mm_set1_epi32(weight_pair(weights, j, length));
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

void filter_row_sse2(const Pixels& in, int first_row, int length, const std::int16_t* weights, std::uint8_t* out)
{
    constexpr int width = 16;
    const int count = in.width * channels;
    const std::uint8_t* first_input = in.row(first_row);
    if (count < width) {
        for (int i = 0; i < count; i += channels)
            filter_stretch<channels>(first_input + i, in.bytes_per_line, length, weights, out + i);
        return;
    }
    for (int i = 0; i + width <= count; i += width)
        filter_stretch_sse2(first_input + i, in.bytes_per_line, length, weights, out + i);
    // The rest of the row as one more stretch that ends with the row: the
    // bytes it shares with the one before come out the same again.
    if (count % width != 0)
        filter_stretch_sse2(first_input + count - width, in.bytes_per_line, length, weights, out + count - width);
}

// 32 bytes of output with AVX2. The 256-bit unpacks and packs work within
// each 128-bit half, so the packs undo the unpacks' order exactly.
__attribute__((target("avx2"))) inline void filter_stretch_avx2(const std::uint8_t* first_input,
                                                                 qsizetype bytes_per_line, int length,
                                                                 const std::int16_t* weights, std::uint8_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i sum0 = _mm256_set1_epi32(rounding), sum1 = sum0, sum2 = sum0, sum3 = sum0;
    for (int j = 0; j < length; j += 2) {
        const std::uint8_t* row = first_input + j * bytes_per_line;
        const std::uint8_t* next = j + 1 < length ? row + bytes_per_line : row;
        const __m256i pair = _mm256_set1_epi32(weight_pair(weights, j, length));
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

__attribute__((target("avx2"))) void filter_row_avx2(const Pixels& in, int first_row, int length,
                                                      const std::int16_t* weights, std::uint8_t* out)
{
    constexpr int width = 32;
    const int count = in.width * channels;
    if (count < width) {
        filter_row_sse2(in, first_row, length, weights, out);
        return;
    }
    const std::uint8_t* first_input = in.row(first_row);
    for (int i = 0; i + width <= count; i += width)
        filter_stretch_avx2(first_input + i, in.bytes_per_line, length, weights, out + i);
    if (count % width != 0)
        filter_stretch_avx2(first_input + count - width, in.bytes_per_line, length, weights, out + count - width);
}

#endif

// Elsewhere the compiler vectorises the plain loops, which stay available on
// x86-64 too.
constexpr int stretch = 32;

void filter_row_portable(const Pixels& in, int first_row, int length, const std::int16_t* weights, std::uint8_t* out)
{
    const int count = in.width * channels;
    const std::uint8_t* first_input = in.row(first_row);
    int i = 0;
    for (; i + stretch <= count; i += stretch)
        filter_stretch<stretch>(first_input + i, in.bytes_per_line, length, weights, out + i);
    // Rows are whole pixels, so what is left is a multiple of four bytes.
    for (; i < count; i += channels)
        filter_stretch<channels>(first_input + i, in.bytes_per_line, length, weights, out + i);
}

using RowFilter = void (*)(const Pixels&, int, int, const std::int16_t*, std::uint8_t*);

bool processor_has_avx2()
{
#if DOLLWICK_PAIRED_TAPS
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

RowFilter row_filter_of(RowFilterKind kind)
{
    switch (kind) {
#if DOLLWICK_PAIRED_TAPS
    case RowFilterKind::sse2:
        return filter_row_sse2;
    case RowFilterKind::avx2:
        return processor_has_avx2() ? filter_row_avx2 : nullptr;
    case RowFilterKind::chosen_by_processor:
        return processor_has_avx2() ? filter_row_avx2 : filter_row_sse2;
#else
    case RowFilterKind::chosen_by_processor:
        return filter_row_portable;
#endif
    case RowFilterKind::portable:
        return filter_row_portable;
    default:
        return nullptr;
    }
}

// Chosen once by what the processor has, as the compiler's clones would be,
// unless use_row_filter picked another.
std::atomic<RowFilter> forced_row_filter{nullptr};

RowFilter row_filter()
{
    static const RowFilter chosen = row_filter_of(RowFilterKind::chosen_by_processor);
    const RowFilter forced = forced_row_filter.load(std::memory_order_relaxed);
    return forced ? forced : chosen;
}

void filter_rows(const Pixels& in, const Pixels& out, const AxisWeights& axis, int first_row, int end_row)
{
    const RowFilter filter_row = row_filter();
    for (int y = first_row; y < end_row; ++y)
        filter_row(in, axis.start[y], axis.length[y], axis.weights_of(y), out.row(y));
}

void transpose_rows(const Pixels& in, const Pixels& out, int first_row, int end_row)
{
    transpose_pixel_rows(PixelRows{in.data, in.bytes_per_line, in.width}, PixelRows{out.data, out.bytes_per_line, out.width},
                         first_row, end_row);
}

void unpremultiply_rows(const Pixels& picture, int first_row, int end_row)
{
    for (int y = first_row; y < end_row; ++y)
        unpremultiply_row(picture.row(y), picture.width);
}

// The pictures between the steps live in two buffers that the calling
// thread keeps, taking turns as source and destination: fresh memory for
// every scaling would cost more in page faults than the filtering itself.
thread_local std::vector<std::uint8_t> scratch_buffers[2];

// When memory has run out, the buffers go back too: they may be the larger
// part of what the scaling held.
void release_scratch()
{
    for (std::vector<std::uint8_t>& buffer : scratch_buffers)
        std::vector<std::uint8_t>().swap(buffer);
}

Pixels scratch_pixels(int which, QSize size)
{
    std::vector<std::uint8_t>& buffer = scratch_buffers[which];
    const qsizetype bytes_per_line = qsizetype(size.width()) * channels;
    const std::size_t bytes = static_cast<std::size_t>(bytes_per_line) * size.height();
    if (buffer.size() < bytes) {
        try {
            buffer.resize(bytes);
        } catch (const std::bad_alloc&) {
            throw_out_of_memory("resize", size);
        }
    }
    return {buffer.data(), bytes_per_line, size.width(), size.height()};
}

Pixels premultiplied_copy(const QImage& picture)
{
    const Pixels in = pixels_of(picture);
    const Pixels out = scratch_pixels(0, picture.size());
    for_each_band(in.height, double(in.width) * in.height * channels, [&](int first_row, int end_row) {
        for (int y = first_row; y < end_row; ++y)
            premultiply_row(in.row(y), out.row(y), in.width);
    });
    return out;
}

// Filtering runs only down the columns, where it vectorises well; scaling
// across is done by turning the picture on its side first. A plan is the
// list of steps, each a pass down the columns or a turn.
struct Step {
    bool turn;
    std::shared_ptr<const AxisWeights> axis;  // for a pass
};

// Work of a step in multiply-adds: a turn moves every pixel once, which
// costs about as much as a pass with a handful of taps.
constexpr double turn_cost_per_pixel = 6.0 * channels;

double cost_of(const Step& step, QSize result)
{
    const double pixels = double(result.width()) * result.height();
    return step.turn ? pixels * turn_cost_per_pixel : pixels * channels * step.axis->mean_length();
}

QSize size_after(const Step& step, QSize before)
{
    if (step.turn)
        return before.transposed();
    return {before.width(), static_cast<int>(step.axis->start.size())};
}

struct Plan {
    std::vector<Step> steps;
    double cost = 0.0;
};

// The steps that scale `from` to `to`, scaling the height first or second.
Plan plan_in_order(QSize from, QSize to, const Kernel& kernel, bool height_first)
{
    Plan plan;
    auto scale_height = [&] {
        if (from.height() != to.height())
            plan.steps.push_back({false, axis_weights_for(from.height(), to.height(), kernel)});
    };
    auto scale_width = [&] {
        if (from.width() != to.width()) {
            plan.steps.push_back({true, {}});
            plan.steps.push_back({false, axis_weights_for(from.width(), to.width(), kernel)});
            plan.steps.push_back({true, {}});
        }
    };
    if (height_first) {
        scale_height();
        scale_width();
    } else {
        scale_width();
        scale_height();
    }
    // Two turns in a row cancel out.
    for (std::size_t i = 0; i + 1 < plan.steps.size(); ++i)
        if (plan.steps[i].turn && plan.steps[i + 1].turn)
            plan.steps.erase(plan.steps.begin() + std::ptrdiff_t(i), plan.steps.begin() + std::ptrdiff_t(i) + 2);
    QSize size = from;
    for (const Step& step : plan.steps) {
        size = size_after(step, size);
        plan.cost += cost_of(step, size);
    }
    return plan;
}

// Whichever order does the costlier pass on fewer pixels.
Plan plan_for(QSize from, QSize to, const Kernel& kernel)
{
    Plan height_first = plan_in_order(from, to, kernel, true);
    Plan width_first = plan_in_order(from, to, kernel, false);
    return height_first.cost <= width_first.cost ? height_first : width_first;
}

}  // namespace

bool row_filter_available(RowFilterKind kind)
{
    return row_filter_of(kind) != nullptr;
}

void use_row_filter(RowFilterKind kind)
{
    const RowFilter filter = row_filter_of(kind);
    if (filter == nullptr)
        throw PictureError("the row filter asked for does not run on this processor");
    forced_row_filter.store(kind == RowFilterKind::chosen_by_processor ? nullptr : filter, std::memory_order_relaxed);
}

QImage resample(const QImage& picture, int width, int height, const Kernel& kernel)
{
    const Plan plan = plan_for(picture.size(), QSize(width, height), kernel);
    if (plan.steps.empty())
        return picture;
    QImage result;
    try {
        // The result is made first: when memory has run out, nothing is
        // worked on in vain.
        result = allocate_picture(width, height, picture.format(), "resize");
        const bool straight_alpha = picture.format() == QImage::Format_RGBA8888;
        Pixels in = straight_alpha ? premultiplied_copy(picture) : pixels_of(picture);
        int free_buffer = straight_alpha ? 1 : 0;
        for (std::size_t s = 0; s < plan.steps.size(); ++s) {
            const Step& step = plan.steps[s];
            const bool last = s + 1 == plan.steps.size();
            const QSize size = size_after(step, QSize(in.width, in.height));
            const Pixels out = last ? pixels_of(result) : scratch_pixels(free_buffer, size);
            // Straight alpha comes back a few rows at a time, while the rows
            // just made are still in the cache.
            const int slice = last && straight_alpha ? 16 : out.height;
            for_each_band(out.height, cost_of(step, size), [&](int first_row, int end_row) {
                for (int y = first_row; y < end_row; y += slice) {
                    const int end = std::min(y + slice, end_row);
                    if (step.turn)
                        transpose_rows(in, out, y, end);
                    else
                        filter_rows(in, out, *step.axis, y, end);
                    if (last && straight_alpha)
                        unpremultiply_rows(out, y, end);
                }
            });
            in = out;
            free_buffer = 1 - free_buffer;
        }
    } catch (...) {
        release_scratch();
        throw;
    }
    return result;
}

}  // namespace picture::detail
