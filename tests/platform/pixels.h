// Tiny pictures and pixel comparisons for the picture tests.
#pragma once

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QImage>

#include "imaging/picture.h"

namespace imaging {

inline bool operator==(const Rgba& a, const Rgba& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

inline void PrintTo(const Rgba& c, std::ostream* out)
{
    *out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha) << ")";
}

}  // namespace imaging

namespace picture_test {

using imaging::Rgba;

// A filter's name in test names.
inline const char* name_of(imaging::Filter filter)
{
    return filter == imaging::Filter::bicubic ? "bicubic" : "lanczos";
}

// The straight-alpha colour of a pixel in any format.
inline Rgba pixel_at(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)), std::uint8_t(qAlpha(p))};
}

// A width x height RGBA8888 picture from its pixels, row by row. A miscounted
// fixture throws, in every build, rather than reading past its list.
inline QImage rgba_picture(int width, int height, std::initializer_list<Rgba> pixels)
{
    if (pixels.size() != std::size_t(width) * std::size_t(height))
        throw std::invalid_argument("rgba_picture: " + std::to_string(pixels.size()) + " pixels for a picture of "
                                    + std::to_string(width) + " x " + std::to_string(height));
    QImage image(width, height, QImage::Format_RGBA8888);
    auto it = pixels.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++it)
            image.setPixel(x, y, qRgba(it->red, it->green, it->blue, it->alpha));
    return image;
}

// A one-row palette picture whose pixel i shows colour table entry i.
inline QImage palette_picture(const QList<QRgb>& colours)
{
    QImage image(int(colours.size()), 1, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int i = 0; i < colours.size(); ++i)
        image.setPixel(i, 0, uint(i));
    return image;
}

// What loading `path` fails with, or "no error".
inline std::string message_of_load(const std::string& path)
{
    try {
        imaging::load(path);
    } catch (const imaging::PictureError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace picture_test
