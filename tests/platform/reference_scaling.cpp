#include "tests/platform/reference_scaling.h"

#include <algorithm>
#include <cmath>

namespace picture_test {

namespace {

// Every channel varies in both directions, each in its own way, quickly
// enough that an output one input pixel off is far off, slowly enough on the
// second term that shrinking keeps some of it. Colours stay within 33 .. 223,
// so no filter's ringing reaches 0 or 255 and nothing is clamped.
double channel_value(int channel, double x, double y)
{
    switch (channel) {
    case 0: return 128 + 55 * std::sin(0.7 * x + 0.3 * y) + 40 * std::sin(0.05 * x + 0.02 * y);
    case 1: return 128 + 55 * std::cos(0.5 * y - 0.4 * x) + 40 * std::sin(0.04 * y + 1.0);
    case 2: return 128 + 55 * std::sin(0.9 * x * y / 8.0 + 0.2) + 40 * std::cos(0.03 * (x + y));
    default: return 180 + 25 * std::sin(0.45 * x + 0.6 * y + 1.0) + 18 * std::sin(0.02 * x - 0.03 * y);
    }
}

// Output sample i of an axis: its centre (i + 0.5) * in / out in input
// pixels, the kernel widened by the ratio when shrinking, the window cut off
// at the picture's edges and its weights scaled to add up to one.
struct ReferenceWindow {
    int first;
    std::vector<double> weights;
};

std::vector<ReferenceWindow> reference_axis(int in, int out, const imaging::detail::Kernel& kernel)
{
    const double scale = double(in) / out;
    const double widening = std::max(scale, 1.0);
    const double reach = kernel.support * widening;
    std::vector<ReferenceWindow> axis;
    for (int i = 0; i < out; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - reach)));
        const int end = std::min(in, int(std::ceil(centre + reach)));
        ReferenceWindow window{first, {}};
        double sum = 0;
        for (int j = first; j < end; ++j) {
            window.weights.push_back(kernel.weight((j + 0.5 - centre) / widening));
            sum += window.weights.back();
        }
        for (double& weight : window.weights)
            weight /= sum;
        axis.push_back(window);
    }
    return axis;
}

}  // namespace

QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* pixel = picture.scanLine(y) + 4 * x;
            for (int c = 0; c < 4; ++c)
                pixel[c] = static_cast<uchar>(std::lround(channel_value(c, x, y)));
        }
    return picture;
}

Plane reference_scaling(const QImage& input, int width, int height, const imaging::detail::Kernel& kernel)
{
    const int in_width = input.width(), in_height = input.height();
    Plane premultiplied(std::size_t(in_width) * in_height);
    for (int y = 0; y < in_height; ++y)
        for (int x = 0; x < in_width; ++x) {
            const uchar* pixel = input.constScanLine(y) + 4 * x;
            auto& out = premultiplied[std::size_t(y) * in_width + x];
            for (int c = 0; c < 3; ++c)
                out[c] = pixel[c] * pixel[3] / 255.0;
            out[3] = pixel[3];
        }
    const auto columns = reference_axis(in_width, width, kernel);
    const auto rows = reference_axis(in_height, height, kernel);
    Plane across(std::size_t(width) * in_height, {0, 0, 0, 0});
    for (int y = 0; y < in_height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::size_t k = 0; k < columns[x].weights.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    across[std::size_t(y) * width + x][c] +=
                        columns[x].weights[k] * premultiplied[std::size_t(y) * in_width + columns[x].first + k][c];
    Plane scaled(std::size_t(width) * height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::size_t k = 0; k < rows[y].weights.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    scaled[std::size_t(y) * width + x][c] +=
                        rows[y].weights[k] * across[(rows[y].first + k) * width + x][c];
    return scaled;
}

}  // namespace picture_test
