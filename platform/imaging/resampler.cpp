#include "imaging/resampler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "imaging/allocation.h"
#include "imaging/axis_weights.h"
#include "imaging/axis_weights_cache.h"
#include "imaging/pixel_rows.h"
#include "imaging/premultiply.h"
#include "imaging/row_bands.h"
#include "imaging/row_sums.h"
#include "imaging/transpose.h"

namespace imaging::detail {

namespace {

constexpr int channels = 4;

PixelRows pixels_of(QImage& picture)
{
    return {picture.bits(), picture.bytesPerLine(), picture.width(), picture.height()};
}

PixelRows pixels_of(const QImage& picture)
{
    return {const_cast<std::uint8_t*>(picture.constBits()), picture.bytesPerLine(), picture.width(), picture.height()};
}

// The bytes of a picture of `size` between the steps, if this machine can
// count them: one may be larger than both the input and the result, as the
// width of one and the height of the other, and its size can overflow a
// 32-bit size_t. Its rows must also stay within an int, which the row sums
// count bytes in.
std::optional<qsizetype> bytes_of(QSize size)
{
    const std::uint64_t bytes_per_line = std::uint64_t(size.width()) * channels;
    const std::uint64_t bytes = bytes_per_line * std::uint64_t(size.height());
    if (bytes_per_line > std::uint64_t(std::numeric_limits<int>::max())
        || bytes > std::uint64_t(std::numeric_limits<qsizetype>::max()))
        return std::nullopt;
    return qsizetype(bytes);
}

// The pictures between the steps live in two buffers that the calling
// thread keeps, one read while the other is written: fresh memory for every
// scaling would cost more in page faults than the filtering itself. A buffer
// too small is replaced, not grown: what it held is not needed again, and
// neither copying it over nor clearing the new one is work worth doing.
class ScratchPair {
public:
    // Room for a picture of `size` in the buffer that `in_use` does not lie
    // in, so that a step may read `in_use` while it writes there.
    PixelRows other_than(const PixelRows& in_use, QSize size)
    {
        Buffer& buffer = buffers_[0].data.get() == in_use.data ? buffers_[1] : buffers_[0];
        const std::optional<qsizetype> bytes = bytes_of(size);
        if (!bytes)
            throw_out_of_memory("resize", size);
        const qsizetype bytes_per_line = qsizetype(size.width()) * channels;
        if (buffer.size < std::size_t(*bytes)) {
            buffer = {};
            buffer.data.reset(new (std::nothrow) std::uint8_t[std::size_t(*bytes)]);
            if (!buffer.data)
                throw_out_of_memory("resize", size);
            buffer.size = std::size_t(*bytes);
        }
        return {buffer.data.get(), bytes_per_line, size.width(), size.height()};
    }

    // When memory has run out, the buffers go back too: they may be the
    // larger part of what the scaling held.
    void release()
    {
        for (Buffer& buffer : buffers_)
            buffer = {};
    }

private:
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t size = 0;
    };
    Buffer buffers_[2];
};

thread_local ScratchPair scratch;

// Filtering runs only down the columns, where it vectorises well; scaling
// across is done by transposing the picture first and back afterwards.
// Pictures with straight alpha are filtered premultiplied, so that
// transparent pixels lend their colour to no neighbour.
struct Step {
    enum class Kind { premultiply, scale_columns, transpose, unpremultiply };
    Kind kind;
    std::shared_ptr<const AxisWeights> axis;  // for scale_columns
};

using Plan = std::vector<Step>;

// Shared by every thread that scales pictures.
AxisWeightsCache recent_axis_weights(32);

Step column_scaling(int input_size, int output_size, const Kernel& kernel)
{
    return {Step::Kind::scale_columns, recent_axis_weights.weights_for({input_size, output_size, &kernel})};
}

const Step transpose{Step::Kind::transpose, {}};

QSize size_after(const Step& step, QSize before)
{
    switch (step.kind) {
    case Step::Kind::transpose:
        return before.transposed();
    case Step::Kind::scale_columns:
        return {before.width(), static_cast<int>(step.axis->start.size())};
    default:
        return before;
    }
}

// The height first, then the width on the picture transposed.
Plan height_first(QSize from, QSize to, const Kernel& kernel)
{
    Plan plan;
    if (from.height() != to.height())
        plan.push_back(column_scaling(from.height(), to.height(), kernel));
    if (from.width() != to.width())
        plan.insert(plan.end(), {transpose, column_scaling(from.width(), to.width(), kernel), transpose});
    return plan;
}

// The width first, on the picture transposed, then the height.
Plan width_first(QSize from, QSize to, const Kernel& kernel)
{
    Plan plan;
    if (from.width() != to.width())
        plan.insert(plan.end(), {transpose, column_scaling(from.width(), to.width(), kernel), transpose});
    if (from.height() != to.height())
        plan.push_back(column_scaling(from.height(), to.height(), kernel));
    return plan;
}

// Work of a step in multiply-adds, `result` being the size it makes. A
// transpose moves every pixel once, which costs about as much as scaling
// with a handful of taps.
constexpr double transpose_cost_per_pixel = 6.0 * channels;

double cost_of(const Step& step, QSize result)
{
    const double pixels = double(result.width()) * result.height();
    switch (step.kind) {
    case Step::Kind::transpose:
        return pixels * transpose_cost_per_pixel;
    case Step::Kind::scale_columns:
        return pixels * channels * step.axis->mean_length();
    default:
        return pixels * channels;
    }
}

double cost_of(const Plan& plan, QSize from)
{
    double cost = 0.0;
    QSize size = from;
    for (const Step& step : plan) {
        size = size_after(step, size);
        cost += cost_of(step, size);
    }
    return cost;
}

// Whichever order does the costlier pass on fewer pixels.
Plan plan_for(QSize from, QSize to, const Kernel& kernel, bool straight_alpha)
{
    Plan by_height = height_first(from, to, kernel);
    Plan by_width = width_first(from, to, kernel);
    Plan plan = cost_of(by_height, from) <= cost_of(by_width, from) ? std::move(by_height) : std::move(by_width);
    if (straight_alpha && !plan.empty()) {
        plan.insert(plan.begin(), Step{Step::Kind::premultiply, {}});
        plan.push_back(Step{Step::Kind::unpremultiply, {}});
    }
    return plan;
}

void scale_columns(PixelRows in, PixelRows out, const AxisWeights& axis, int first_row, int end_row)
{
    const RowSum row_sum = current_row_sum();
    const int bytes = in.width * channels;
    for (int y = first_row; y < end_row; ++y)
        row_sum(in.row(axis.start[y]), in.bytes_per_line, bytes, axis.length[y], axis.weights_of(y), out.row(y));
}

void premultiply_rows(PixelRows in, PixelRows out, int first_row, int end_row)
{
    for (int y = first_row; y < end_row; ++y)
        premultiply_row(in.row(y), out.row(y), in.width);
}

void unpremultiply_rows(PixelRows picture, int first_row, int end_row)
{
    for (int y = first_row; y < end_row; ++y)
        unpremultiply_row(picture.row(y), picture.width);
}

// Rows [first_row, end_row) of what `step` makes of `in`. A step that
// changes the picture where it stands works on `out` alone.
void run_on_rows(const Step& step, PixelRows in, PixelRows out, int first_row, int end_row)
{
    switch (step.kind) {
    case Step::Kind::premultiply:
        premultiply_rows(in, out, first_row, end_row);
        break;
    case Step::Kind::scale_columns:
        scale_columns(in, out, *step.axis, first_row, end_row);
        break;
    case Step::Kind::transpose:
        transpose_pixel_rows(in, out, first_row, end_row);
        break;
    case Step::Kind::unpremultiply:
        unpremultiply_rows(out, first_row, end_row);
        break;
    }
}

bool changes_in_place(const Step& step)
{
    return step.kind == Step::Kind::unpremultiply;
}

// Every step but the in-place ones writes a new picture, into the scratch
// buffer not being read, the last one into `result`. The in-place steps
// that follow a writing step run right behind it, a few rows at a time, on
// rows still in the cache.
constexpr int rows_per_slice = 16;

void run(const Plan& plan, const PixelRows& source, const PixelRows& result)
{
    PixelRows in = source;
    for (auto writer = plan.begin(); writer != plan.end();) {
        const auto next_writer = std::find_if_not(writer + 1, plan.end(), changes_in_place);
        const QSize size = size_after(*writer, in.size());
        const PixelRows out = next_writer == plan.end() ? result : scratch.other_than(in, size);
        const bool in_place_behind = next_writer != writer + 1;
        for_each_band(out.height, cost_of(*writer, size), [&](int first_row, int end_row) {
            const int slice = in_place_behind ? rows_per_slice : std::max(1, end_row - first_row);
            for (int y = first_row; y < end_row; y += slice) {
                const int end = std::min(y + slice, end_row);
                for (auto step = writer; step != next_writer; ++step)
                    run_on_rows(*step, in, out, y, end);
            }
        });
        in = out;
        writer = next_writer;
    }
}

}  // namespace

QImage resample(const QImage& picture, int width, int height, const Kernel& kernel)
{
    const bool straight_alpha = picture.format() == QImage::Format_RGBA8888;
    const Plan plan = plan_for(picture.size(), QSize(width, height), kernel, straight_alpha);
    if (plan.empty())
        return picture;
    QImage result;
    try {
        // The result is made first: when memory has run out, nothing is
        // worked on in vain.
        result = allocate_picture(width, height, picture.format(), "resize");
        run(plan, pixels_of(picture), pixels_of(result));
    } catch (...) {
        scratch.release();
        throw;
    }
    return result;
}

void release_resampling_buffers()
{
    scratch.release();
}

}  // namespace imaging::detail
