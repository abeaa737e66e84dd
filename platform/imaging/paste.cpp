// Pasting one picture onto another, the compositor's two operations.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include <QRect>

#include "imaging/allocation.h"
#include "imaging/divide_by_255.h"
#include "imaging/masked_mix.h"
#include "imaging/picture.h"

namespace imaging {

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

ChannelLayout channel_layout_of(QImage::Format format)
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

bool is_32_bit_colour(QImage::Format format)
{
    return format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888
        || format == QImage::Format_ARGB32 || format == QImage::Format_RGB32;
}

bool is_grey(QImage::Format format)
{
    return format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16;
}

bool is_one_bit(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

// One RGBA pixel blended onto an RGBA8888 base pixel, each channel by the
// layer's alpha, the base's alpha with that alpha as the layer's value, which
// it is: so all four bytes are mixed alike, two at a time in the 16-bit
// lanes of one 32-bit number (255 * 255 fits), as premultiplying does. A
// mask of 0 keeps the base's bytes and one of 255 gives the layer's, exactly.
inline std::uint32_t blend_rgba_pixel(std::uint32_t base, std::uint32_t layer)
{
    const std::uint32_t mask = std::endian::native == std::endian::little ? layer >> 24 : layer & 0xffu;
    const auto mix_lanes = [mask](std::uint32_t under, std::uint32_t over) {
        return detail::divide_lanes_by_255(under * (255 - mask) + over * mask);
    };
    return mix_lanes(base & 0x00ff00ffu, layer & 0x00ff00ffu)
        | mix_lanes((base >> 8) & 0x00ff00ffu, (layer >> 8) & 0x00ff00ffu) << 8;
}

// `pixels` pixels of the layer blended onto the base, one by one. Without
// branches the loop vectorises.
inline void blend_rgba_pixels(uchar* base, const uchar* layer, int pixels)
{
    for (int i = 0; i < pixels; ++i) {
        std::uint32_t under, over;
        std::memcpy(&under, base + 4 * i, 4);
        std::memcpy(&over, layer + 4 * i, 4);
        under = blend_rgba_pixel(under, over);
        std::memcpy(base + 4 * i, &under, 4);
    }
}

// The layers are mostly clear or opaque: four pixels at a time are skipped
// or copied whole when their masks agree, and blended together otherwise.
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
        blend_rgba_pixels(base, layer, 4);
    }
    blend_rgba_pixels(base, layer, pixels - i);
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
        base[to.red] = masked_mix(base[to.red], layer[0], mask);
        base[to.green] = masked_mix(base[to.green], layer[1], mask);
        base[to.blue] = masked_mix(base[to.blue], layer[2], mask);
        if (to.has_alpha)
            base[to.alpha] = masked_mix(base[to.alpha], mask, mask);
    }
}

// The grey that a colour becomes, ITU-R 601 luma rounded to the nearest
// level: red weighs 299 thousandths, green 587, blue 114.
inline uchar grey_of(const uchar* rgb)
{
    return static_cast<uchar>((rgb[0] * 299u + rgb[1] * 587u + rgb[2] * 114u + 500u) / 1000u);
}

void blend_grey_row(uchar* base, const uchar* layer, int pixels)
{
    for (int i = 0; i < pixels; ++i, layer += 4) {
        const unsigned mask = layer[3];
        if (mask != 0)
            base[i] = masked_mix(base[i], grey_of(layer), mask);
    }
}

// The first colour table entry nearest to `colour`, alpha counted like the
// colours.
uchar nearest_entry(const QList<QRgb>& table, const uchar* colour)
{
    int best = 0;
    long long best_distance = -1;
    for (int entry = 0; entry < table.size(); ++entry) {
        const QRgb candidate = table[entry];
        const int differences[4] = {qRed(candidate) - colour[0], qGreen(candidate) - colour[1],
                                    qBlue(candidate) - colour[2], qAlpha(candidate) - colour[3]};
        long long distance = 0;
        for (const int difference : differences)
            distance += static_cast<long long>(difference) * difference;
        if (best_distance < 0 || distance < best_distance) {
            best = entry;
            best_distance = distance;
        }
    }
    return static_cast<uchar>(best);
}

// Colours are mixed as on an RGBA picture, then stored as the nearest entry
// of the base's own colour table.
void blend_palette_row(uchar* base, const uchar* layer, int pixels, const QList<QRgb>& table)
{
    for (int i = 0; i < pixels; ++i, layer += 4) {
        const unsigned mask = layer[3];
        if (mask == 0 || base[i] >= table.size())
            continue;
        const QRgb under = table[base[i]];
        const uchar mixed[4] = {masked_mix(qRed(under), layer[0], mask), masked_mix(qGreen(under), layer[1], mask),
                                masked_mix(qBlue(under), layer[2], mask), masked_mix(qAlpha(under), mask, mask)};
        base[i] = nearest_entry(table, mixed);
    }
}

void require_layer(const QImage& layer, const char* operation)
{
    if (layer.isNull())
        throw PictureError(std::string(operation) + ": the layer is empty");
}

// The layer as RGBA8888 whose alpha is the mask: its own alpha, or for a
// grey layer without alpha its grey values.
QImage masked_source(const QImage& layer)
{
    if (layer.hasAlphaChannel())
        return to_rgba(layer);
    if (!is_grey(layer.format()))
        throw PictureError("paste_masked: the layer is a colour picture without an alpha channel to use as mask");
    QImage source = to_rgba(layer);
    make_writable(source, "paste_masked");
    for (int y = 0; y < source.height(); ++y) {
        uchar* pixel = source.scanLine(y);
        for (int x = 0; x < source.width(); ++x, pixel += 4)
            pixel[3] = pixel[0];
    }
    return source;
}

// Mixes on a base of a form that the loops know: 32-bit colour, grey or
// palette.
void blend_rows(QImage& base, const QImage& source, int x, int y)
{
    const Overlap overlap = overlap_of(base, source, x, y);
    if (overlap.size.isEmpty())
        return;
    make_writable(base, "paste_masked");
    const QImage::Format format = base.format();
    const ChannelLayout layout = channel_layout_of(format);
    const QList<QRgb> table = base.colorTable();
    for (int row = 0; row < overlap.size.height(); ++row) {
        const uchar* from = source.constScanLine(overlap.on_layer.y() + row) + overlap.on_layer.x() * 4;
        uchar* line = base.scanLine(overlap.on_base.y() + row);
        if (format == QImage::Format_Grayscale8)
            blend_grey_row(line + overlap.on_base.x(), from, overlap.size.width());
        else if (format == QImage::Format_Indexed8)
            blend_palette_row(line + overlap.on_base.x(), from, overlap.size.width(), table);
        else
            blend_row(line + overlap.on_base.x() * 4, from, overlap.size.width(), layout);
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
    require_layer(layer, "paste");
    // A copy of the handle keeps the layer's pixels apart from the base's
    // even when both are the same picture.
    const QImage source = to_rgba(layer);
    const Overlap overlap = overlap_of(base, source, x, y);
    if (!overlap.size.isEmpty())
        make_writable(base, "paste");
    const std::size_t row_bytes = static_cast<std::size_t>(overlap.size.width()) * 4;
    for (int row = 0; row < overlap.size.height(); ++row) {
        const uchar* from = source.constScanLine(overlap.on_layer.y() + row) + overlap.on_layer.x() * 4;
        uchar* to = base.scanLine(overlap.on_base.y() + row) + overlap.on_base.x() * 4;
        std::memcpy(to, from, row_bytes);
    }
}

void paste_masked(QImage& base, const QImage& layer, int x, int y)
{
    require_layer(layer, "paste_masked");
    const QImage source = masked_source(layer);
    const QImage::Format format = base.format();
    if (is_32_bit_colour(format) || format == QImage::Format_Grayscale8 || format == QImage::Format_Indexed8) {
        blend_rows(base, source, x, y);
        return;
    }
    // Other forms are mixed in the nearest form that the loops know and
    // return to their own: one-bit pictures through their palette, deep
    // grey through 8-bit grey, the rest through 32-bit colour.
    const QList<QRgb> table = base.colorTable();
    QImage::Format working = QImage::Format_RGB32;
    if (is_one_bit(format))
        working = QImage::Format_Indexed8;
    else if (is_grey(format))
        working = QImage::Format_Grayscale8;
    else if (base.hasAlphaChannel())
        working = QImage::Format_RGBA8888;
    convert_in_place(base, working, "paste_masked");
    blend_rows(base, source, x, y);
    const QSize size = base.size();
    if (is_one_bit(format))
        base = require_picture(base.convertToFormat(format, table), size, "paste_masked");
    else
        convert_in_place(base, format, "paste_masked");
}

}  // namespace imaging
