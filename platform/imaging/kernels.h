// The filters the resampler knows. This table is the only place a filter is
// defined: each kernel is a weight function of the distance from the output
// sample's centre, and the distance beyond which it is zero. Distances are
// measured in pixels of the coarser picture: input pixels when enlarging,
// output pixels when shrinking, where the kernel is stretched over as many
// input pixels as one output pixel covers.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

#include "imaging/picture.h"

namespace imaging::detail {

struct Kernel {
    double support;
    double (*weight)(double distance);
};

// Keys's cubic convolution with a = -0.5, the variant that reproduces
// straight lines and does not overshoot as much as a = -0.75.
inline double bicubic_weight(double distance)
{
    constexpr double a = -0.5;
    const double x = std::abs(distance);
    if (x < 1.0)
        return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
    if (x < 2.0)
        return (((x - 5.0) * x + 8.0) * x - 4.0) * a;
    return 0.0;
}

inline double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double angle = std::numbers::pi * x;
    return std::sin(angle) / angle;
}

// Three lobes: sharper than the cubic, with a little ringing at hard edges.
inline double lanczos_weight(double distance)
{
    constexpr double lobes = 3.0;
    if (std::abs(distance) >= lobes)
        return 0.0;
    return sinc(distance) * sinc(distance / lobes);
}

inline const Kernel& kernel_for(Filter filter)
{
    static constexpr std::array<Kernel, 2> kernels{{
        {2.0, bicubic_weight},  // Filter::bicubic
        {3.0, lanczos_weight},  // Filter::lanczos
    }};
    return kernels[static_cast<std::size_t>(filter)];
}

}  // namespace imaging::detail
