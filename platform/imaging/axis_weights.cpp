/*
 * Turns a pair of sizes and a kernel into the table of fixed-point weights for one axis.
 * compute_axis_weights first builds a window of real-valued weights for each output sample,
 * clipped to the input and stripped of zeros at both ends. Each window is then normalised and
 * rounded, and copied into a flat array whose row length is that of the longest window.
 */
#include "imaging/axis_weights.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace imaging::detail {

namespace {

struct Window {
    int start;
    std::vector<double> weights;
};

// Input sample j covers [j, j + 1), so its centre is j + 0.5; the output
// sample's centre maps to `centre` in input coordinates.
Window window_around(double centre, double filter_scale, double support, int input_size, const Kernel& kernel)
{
    const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int end = std::min(input_size, static_cast<int>(std::ceil(centre + support)));
    Window window{first, {}};
    for (int j = first; j < end; ++j)
        window.weights.push_back(kernel.weight((j + 0.5 - centre) / filter_scale));

    // Zeros at the ends would only cost multiplications.
    while (window.weights.size() > 1 && window.weights.back() == 0.0)
        window.weights.pop_back();
    // The search stops short of the last weight, so one remains even when all are zero; start
    // moves on by the number dropped.
    const auto leading = std::find_if(window.weights.begin(), window.weights.end() - 1, [](double w) { return w != 0.0; });
    window.start += static_cast<int>(leading - window.weights.begin());
    window.weights.erase(window.weights.begin(), leading);
    return window;
}

// Rounds the normalised weights to fixed point and gives the rounding
// remainder to the heaviest weight, so the sum is exactly one.
std::vector<std::int16_t> to_fixed_point(const std::vector<double>& weights)
{
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    constexpr int one = 1 << AxisWeights::fraction_bits;
    std::vector<std::int16_t> fixed(weights.size());
    int fixed_sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        // Dividing by the sum makes up for weights cut off at the picture's edge. Three equal
        // weights each round to 5461, 16383 in all, and the first of them gets the missing 1.
        fixed[k] = static_cast<std::int16_t>(std::lround(weights[k] / sum * one));
        fixed_sum += fixed[k];
    }
    const auto heaviest = std::max_element(fixed.begin(), fixed.end());
    *heaviest = static_cast<std::int16_t>(*heaviest + (one - fixed_sum));
    return fixed;
}

}  // namespace

double AxisWeights::mean_length() const
{
    if (length.empty())
        return 0.0;
    return std::accumulate(length.begin(), length.end(), 0.0) / static_cast<double>(length.size());
}

AxisWeights compute_axis_weights(int input_size, int output_size, const Kernel& kernel)
{
    // Shrinking 8 samples to 2 with a kernel support of 2 gives a scale of 4 and a reach of 8
    // input samples to each side; enlarging 2 to 8 gives a scale of 0.25, but the kernel keeps its
    // own width.
    const double scale = static_cast<double>(input_size) / output_size;
    const double filter_scale = std::max(scale, 1.0);
    const double support = kernel.support * filter_scale;

    std::vector<Window> windows;
    windows.reserve(output_size);
    for (int i = 0; i < output_size; ++i)
        windows.push_back(window_around((i + 0.5) * scale, filter_scale, support, input_size, kernel));

    AxisWeights axis;
    for (const Window& window : windows)
        axis.stride = std::max(axis.stride, static_cast<int>(window.weights.size()));
    axis.weights.assign(static_cast<std::size_t>(axis.stride) * output_size, 0);
    for (int i = 0; i < output_size; ++i) {
        const std::vector<std::int16_t> fixed = to_fixed_point(windows[i].weights);
        axis.start.push_back(windows[i].start);
        axis.length.push_back(static_cast<int>(fixed.size()));
        std::copy(fixed.begin(), fixed.end(), axis.weights.begin() + static_cast<std::ptrdiff_t>(i) * axis.stride);
    }
    return axis;
}

}  // namespace imaging::detail
