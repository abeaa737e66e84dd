// Scaling for palette and one-bit pictures, whose pixels are indices that
// cannot be averaged: every output pixel takes the input pixel under its
// centre, and the picture keeps its format and colour table.
#pragma once

#include <QImage>

namespace imaging::detail {

QImage scale_nearest(const QImage& picture, int width, int height);

}  // namespace imaging::detail
