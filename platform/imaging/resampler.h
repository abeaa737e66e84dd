// The two-pass resampler: one pass along each axis through a temporary
// picture, with fixed-point weights computed once per output row and column.
// Both passes run down the columns; the pass across works on the picture
// turned on its side.
#pragma once

#include <QImage>

#include "imaging/kernels.h"

namespace picture::detail {

// Scales a Format_RGBA8888 (straight alpha) or Format_RGBX8888 (opaque)
// picture to width x height, both at least 1, and returns it in the same
// format. RGBA is filtered premultiplied.
QImage resample(const QImage& picture, int width, int height, const Kernel& kernel);

// The loops that filter one row. By default the widest that the processor
// has runs (AVX2 or SSE2 on x86-64, the plain loops elsewhere); tests choose
// each in turn, since a machine runs only one of them otherwise.
enum class RowFilterKind { chosen_by_processor, sse2, avx2, portable };

bool row_filter_available(RowFilterKind kind);
// Every later scaling, on any thread, uses `kind`, which must be available.
void use_row_filter(RowFilterKind kind);

}  // namespace picture::detail
