// What Dollwick and Vornakit expect of an image library, built on QImage.
//
// Pictures are QImages. Layers and composites are RGBA with 8 bits per
// channel, straight (not premultiplied) alpha: QImage::Format_RGBA8888.
// Every failure throws PictureError, whose message names the file where
// there is one ("Lib/face-1.png: file not found"), and the size of the
// picture that could not be made when memory runs out (imaging/allocation.h).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <QImage>
#include <QPixmap>

namespace imaging {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Rgba {
    std::uint8_t red, green, blue, alpha;
};

enum class Filter { bicubic, lanczos };

// Decodes a picture file in the form its file holds (palette, grey, RGB or
// RGBA). Missing, unreadable, undecodable or absurdly large files throw.
QImage load(const std::string& path);

// Decodes a picture file as Format_RGBA8888: the same picture as
// to_rgba(load(path)), made without a second conversion for most files.
QImage load_rgba(const std::string& path);

// The picture as Format_RGBA8888, colours unchanged; without an alpha
// channel it becomes fully opaque.
QImage to_rgba(const QImage& picture);
// The same, converting in place where Qt can: to_rgba(load(path)) then
// needs no second picture.
QImage to_rgba(QImage&& picture);

// A new Format_RGBA8888 picture with every pixel set to `colour`.
QImage new_rgba(int width, int height, Rgba colour);

// Copies `layer` onto `base` with its top-left corner at (x, y), all four
// channels replaced, only where the two overlap. `base` is Format_RGBA8888;
// an empty layer throws.
void paste(QImage& base, const QImage& layer, int x, int y);

// Blends `layer` onto `base` at (x, y) with a mask m: the layer's own alpha,
// or for a grey layer without alpha its grey values; a colour layer without
// alpha, or an empty one, throws. Every channel, alpha included, becomes the
// integer nearest to (base * (255 - m) + layer * m) / 255, only where the two
// overlap. `base` keeps its own format, the layer taking the base's form: on
// a grey base the layer's colour becomes its grey, on a palette base each
// mixed colour becomes the nearest entry of the base's colour table, and a
// base without alpha mixes colour only.
void paste_masked(QImage& base, const QImage& layer, int x, int y);

// Scales to exactly width x height. Colour is weighted by alpha; palette and
// one-bit pictures scale by nearest neighbour. The same size gives an exact
// copy; a width or height below 1 throws. Pictures with alpha come back as
// Format_RGBA8888, opaque ones in their own format.
QImage resize(const QImage& picture, int width, int height, Filter filter);

// Writes an RGBA PNG, replacing the file atomically: a write that fails
// half-way leaves the old file in place.
void save_png(const QImage& picture, const std::string& path);

// Writes an ICO holding the usual icon sizes, 16 to 256 pixels, made from
// `picture`.
void save_ico(const QImage& picture, const std::string& path);

// The picture in the form the GUI draws, with its alpha.
QPixmap displayable(const QImage& picture);
// The same, taking over the picture's pixels where they are in that form
// already, as prepared_for_display makes them.
QPixmap displayable(QImage&& picture);

// The picture converted to the form a pixmap keeps (premultiplied ARGB32),
// on any thread, so that displayable() then needs no conversion on the GUI
// thread.
QImage prepared_for_display(const QImage& picture);

}  // namespace imaging
