/*
 * Picks a source column for each output column and a source row for each output row before the
 * loop, then copies pixel indices through these two tables without mixing them.
 */
#include "imaging/nearest_neighbour.h"

#include <vector>

#include "imaging/allocation.h"

namespace imaging::detail {

namespace {

// The input sample whose span holds the centre of output sample i.
std::vector<int> sources_along(int input_size, int output_size)
{
    std::vector<int> sources(output_size);
    // This is (i + 0.5) * input_size / output_size in whole numbers, rounded down: 5 samples to 2
    // gives 5 / 4 = 1 and 15 / 4 = 3. The result stays below input_size, and the products are
    // 64-bit.
    for (int i = 0; i < output_size; ++i)
        sources[i] = static_cast<int>((2LL * i + 1) * input_size / (2LL * output_size));
    return sources;
}

}  // namespace

QImage scale_nearest(const QImage& picture, int width, int height)
{
    QImage scaled = allocate_picture(width, height, picture.format(), "resize");
    scaled.setColorTable(picture.colorTable());
    const std::vector<int> columns = sources_along(picture.width(), width);
    const std::vector<int> rows = sources_along(picture.height(), height);
    const bool bytes = picture.depth() == 8;
    for (int y = 0; y < height; ++y) {
        if (bytes) {
            const uchar* in = picture.constScanLine(rows[y]);
            uchar* out = scaled.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = in[columns[x]];
        } else {
            // Other depths do not hold one index per byte, so Qt finds and sets each one.
            for (int x = 0; x < width; ++x)
                scaled.setPixel(x, y, picture.pixelIndex(columns[x], rows[y]));
        }
    }
    return scaled;
}

}  // namespace imaging::detail
