#include "platform/resampler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/axis_weights.h"
#include "platform/premultiply.h"
#include "platform/row_bands.h"
#include "platform/vector_clones.h"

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
constexpr int stretch = 32;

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

DOLLWICK_VECTOR_CLONES
void filter_row(const Pixels& in, int first_row, int length, const std::int16_t* weights, std::uint8_t* out)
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

void filter_rows(const Pixels& in, const Pixels& out, const AxisWeights& axis, int first_row, int end_row)
{
    for (int y = first_row; y < end_row; ++y)
        filter_row(in, axis.start[y], axis.length[y], axis.weights_of(y), out.row(y));
}

// Output rows [first_row, end_row) are input columns. Sixteen at a time, so
// that each input row is read a whole cache line at once.
void transpose_rows(const Pixels& in, const Pixels& out, int first_row, int end_row)
{
    constexpr int block = 16;
    for (int y0 = first_row; y0 < end_row; y0 += block) {
        const int y1 = std::min(y0 + block, end_row);
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* source = in.row(x);
            for (int y = y0; y < y1; ++y)
                std::memcpy(out.row(y) + channels * x, source + channels * y, channels);
        }
    }
}

void unpremultiply_rows(const Pixels& picture, int first_row, int end_row)
{
    for (int y = first_row; y < end_row; ++y)
        unpremultiply_row(picture.row(y), picture.width);
}

// The pictures between the steps live in two buffers that the calling
// thread keeps, taking turns as source and destination: fresh memory for
// every scaling would cost more in page faults than the filtering itself.
Pixels scratch_pixels(int which, QSize size)
{
    thread_local std::vector<std::uint8_t> buffers[2];
    std::vector<std::uint8_t>& buffer = buffers[which];
    const qsizetype bytes_per_line = qsizetype(size.width()) * channels;
    const std::size_t bytes = static_cast<std::size_t>(bytes_per_line) * size.height();
    if (buffer.size() < bytes)
        buffer.resize(bytes);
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

QImage resample(const QImage& picture, int width, int height, const Kernel& kernel)
{
    const Plan plan = plan_for(picture.size(), QSize(width, height), kernel);
    if (plan.steps.empty())
        return picture;
    const bool straight_alpha = picture.format() == QImage::Format_RGBA8888;
    Pixels in = straight_alpha ? premultiplied_copy(picture) : pixels_of(picture);
    int free_buffer = straight_alpha ? 1 : 0;
    QImage result(width, height, picture.format());

    for (std::size_t s = 0; s < plan.steps.size(); ++s) {
        const Step& step = plan.steps[s];
        const bool last = s + 1 == plan.steps.size();
        const QSize size = size_after(step, QSize(in.width, in.height));
        const Pixels out = last ? pixels_of(result) : scratch_pixels(free_buffer, size);
        for_each_band(out.height, cost_of(step, size), [&](int first_row, int end_row) {
            if (step.turn)
                transpose_rows(in, out, first_row, end_row);
            else
                filter_rows(in, out, *step.axis, first_row, end_row);
            if (last && straight_alpha)
                unpremultiply_rows(out, first_row, end_row);
        });
        in = out;
        free_buffer = 1 - free_buffer;
    }
    return result;
}

}  // namespace picture::detail
