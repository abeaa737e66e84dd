// How every output sample along one axis reads the input: computed once per
// output row or column, so the filtering loops only multiply and add.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/kernels.h"

namespace imaging::detail {

struct AxisWeights {
    // Weights are fixed-point numbers with this many fractional bits; the
    // weights of one window add up to exactly 1 << fraction_bits, so a
    // constant input stays exactly constant.
    static constexpr int fraction_bits = 14;

    // Output sample i reads input samples start[i] .. start[i] + length[i] - 1
    // with the weights at weights[i * stride], padded with zeros to stride.
    std::vector<int> start;
    std::vector<int> length;
    std::vector<std::int16_t> weights;
    int stride = 0;

    const std::int16_t* weights_of(int output) const { return weights.data() + static_cast<std::size_t>(output) * stride; }
    double mean_length() const;
};

// The windows for scaling `input_size` samples to `output_size`. When
// shrinking, the kernel is stretched by the ratio so that every input sample
// contributes and fine patterns average out instead of aliasing.
AxisWeights compute_axis_weights(int input_size, int output_size, const Kernel& kernel);

}  // namespace imaging::detail
