// The two-pass resampler: one pass along each axis through a temporary
// picture, with fixed-point weights computed once per output row and column.
// Both passes run down the columns; the pass across works on the picture
// transposed.
#pragma once

#include <QImage>

#include "imaging/kernels.h"

namespace imaging::detail {

// Scales a Format_RGBA8888 (straight alpha) or Format_RGBX8888 (opaque)
// picture to width x height, both at least 1, and returns it in the same
// format. RGBA is filtered premultiplied.
QImage resample(const QImage& picture, int width, int height, const Kernel& kernel);

// Hands back the calling thread's buffers for the pictures between the
// steps, kept for its next scaling; that one then makes them anew.
void release_resampling_buffers();

}  // namespace imaging::detail
