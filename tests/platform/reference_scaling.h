// The resampler's reference: the same kernel table applied in double
// precision, written for clarity rather than speed. It lives in a library of
// its own, compiled optimised, because the test programs are not and the
// large cases would spend most of their time here.
#pragma once

#include <array>
#include <vector>

#include <QImage>

#include "imaging/kernels.h"

namespace picture_test {

// A width x height RGBA8888 picture whose every channel varies smoothly in
// both directions, within 33 .. 223.
QImage gradient(int width, int height);

// Premultiplied red, green, blue and alpha, in doubles, row by row.
using Plane = std::vector<std::array<double, 4>>;

// `input` scaled to width x height with `kernel`: columns first, then rows.
Plane reference_scaling(const QImage& input, int width, int height, const imaging::detail::Kernel& kernel);

}  // namespace picture_test
