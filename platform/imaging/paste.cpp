// Pasting one picture onto another, the compositor's two operations.
#include <algorithm>
#include <cstring>

#include <QRect>

#include "imaging/picture.h"

namespace picture {

namespace {

// The part of the layer that lies on the base: where it starts in each
// picture, and its size; empty when they do not meet.
struct Overlap {
    QPoint on_base;
    QPoint on_layer;
    QSize size;
};

Overlap overlap_of(const QImage& base, const QImage& layer, int x, int y)
{
    // 64-bit corners, so far-away offsets cannot overflow into the picture.
    const long long left = std::max<long long>(0, x);
    const long long top = std::max<long long>(0, y);
    const long long right = std::min<long long>(base.width(), static_cast<long long>(x) + layer.width());
    const long long bottom = std::min<long long>(base.height(), static_cast<long long>(y) + layer.height());
    if (left >= right || top >= bottom)
        return {{0, 0}, {0, 0}, {0, 0}};
    return {QPoint(int(left), int(top)), QPoint(int(left - x), int(top - y)), QSize(int(right - left), int(bottom - top))};
}

// Byte positions of red, green, blue and alpha in a 32-bit pixel.
struct ChannelLayout {
    int red, green, blue, alpha;
    bool has_alpha;
};

ChannelLayout layout_of(QImage::Format format)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr int argb_red = 2, argb_green = 1, argb_blue = 0, argb_alpha = 3;
#else
    constexpr int argb_red = 1, argb_green = 2, argb_blue = 3, argb_alpha = 0;
#endif
    switch (format) {
    case QImage::Format_RGBA8888:
        return {0, 1, 2, 3, true};
    case QImage::Format_RGBX8888:
        return {0, 1, 2, 3, false};
    case QImage::Format_ARGB32:
        return {argb_red, argb_green, argb_blue, argb_alpha, true};
    default:  // Format_RGB32
        return {argb_red, argb_green, argb_blue, argb_alpha, false};
    }
}

bool blends_in_place(QImage::Format format)
{
    return format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888
        || format == QImage::Format_ARGB32 || format == QImage::Format_RGB32;
}

// Palette, grey, premultiplied and other bases take the nearest 32-bit form
// that holds the result without loss.
void make_blendable(QImage& base)
{
    if (!blends_in_place(base.format()))
        base.convertTo(base.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB32);
}

// The integer nearest to value / 255 for value up to 255 * 255; the odd
// divisor means there is never a tie to break.
inline uchar divide_by_255(unsigned value)
{
    const unsigned t = value + 128;
    return static_cast<uchar>((t + (t >> 8)) >> 8);
}

inline uchar mix(unsigned base, unsigned layer, unsigned mask)
{
    return divide_by_255(base * (255 - mask) + layer * mask);
}

// One RGBA pixel blended onto an RGBA8888 base pixel.
inline void blend_rgba_pixel(uchar* base, const uchar* layer)
{
    const unsigned mask = layer[3];
    if (mask == 0)
        return;
    if (mask == 255) {  // every channel becomes the layer's exactly
        std::memcpy(base, layer, 4);
        return;
    }
    base[0] = mix(base[0], layer[0], mask);
    base[1] = mix(base[1], layer[1], mask);
    base[2] = mix(base[2], layer[2], mask);
    base[3] = mix(base[3], mask, mask);
}

// The layers are mostly clear or opaque: four pixels at a time are skipped
// or copied whole when their masks agree, and blended one by one otherwise.
void blend_rgba_row(uchar* base, const uchar* layer, int pixels)
{
    int i = 0;
    for (; i + 4 <= pixels; i += 4, base += 16, layer += 16) {
        const unsigned any = layer[3] | layer[7] | layer[11] | layer[15];
        if (any == 0)
            continue;
        if ((layer[3] & layer[7] & layer[11] & layer[15]) == 255) {
            std::memcpy(base, layer, 16);
            continue;
        }
        for (int k = 0; k < 16; k += 4)
            blend_rgba_pixel(base + k, layer + k);
    }
    for (; i < pixels; ++i, base += 4, layer += 4)
        blend_rgba_pixel(base, layer);
}

void blend_row(uchar* base, const uchar* layer, int pixels, const ChannelLayout& to)
{
    if (to.red == 0 && to.green == 1 && to.blue == 2 && to.alpha == 3 && to.has_alpha) {
        blend_rgba_row(base, layer, pixels);
        return;
    }
    for (int i = 0; i < pixels; ++i, base += 4, layer += 4) {
        const unsigned mask = layer[3];
        if (mask == 0)
            continue;
        base[to.red] = mix(base[to.red], layer[0], mask);
        base[to.green] = mix(base[to.green], layer[1], mask);
        base[to.blue] = mix(base[to.blue], layer[2], mask);
        if (to.has_alpha)
            base[to.alpha] = mix(base[to.alpha], mask, mask);
    }
}

void require_rgba_base(const QImage& base)
{
    if (base.format() != QImage::Format_RGBA8888)
        throw PictureError("paste: the base picture is not RGBA");
}

}  // namespace

void paste(QImage& base, const QImage& layer, int x, int y)
{
    require_rgba_base(base);
    // A copy of the handle keeps the layer's pixels apart from the base's
    // even when both are the same picture.
    const QImage source = to_rgba(layer);
    const Overlap overlap = overlap_of(base, source, x, y);
    const std::size_t row_bytes = static_cast<std::size_t>(overlap.size.width()) * 4;
    for (int row = 0; row < overlap.size.height(); ++row) {
        const uchar* from = source.constScanLine(overlap.on_layer.y() + row) + overlap.on_layer.x() * 4;
        uchar* to = base.scanLine(overlap.on_base.y() + row) + overlap.on_base.x() * 4;
        std::memcpy(to, from, row_bytes);
    }
}

void paste_masked(QImage& base, const QImage& layer, int x, int y)
{
    if (!layer.hasAlphaChannel())
        throw PictureError("paste_masked: the layer has no alpha channel to use as mask");
    const QImage source = to_rgba(layer);
    make_blendable(base);
    const ChannelLayout layout = layout_of(base.format());
    const Overlap overlap = overlap_of(base, source, x, y);
    for (int row = 0; row < overlap.size.height(); ++row) {
        const uchar* from = source.constScanLine(overlap.on_layer.y() + row) + overlap.on_layer.x() * 4;
        uchar* to = base.scanLine(overlap.on_base.y() + row) + overlap.on_base.x() * 4;
        blend_row(to, from, overlap.size.width(), layout);
    }
}

}  // namespace picture
