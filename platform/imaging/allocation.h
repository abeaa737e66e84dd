// Making pictures when memory may run out. Qt gives a null QImage instead of
// throwing when it cannot get the memory for a new picture, a conversion or
// a copy; every place that makes a picture goes through these, so that a
// failed allocation throws PictureError naming the size instead of passing
// an empty picture on.
#pragma once

#include <string_view>

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace imaging {

// Throws PictureError: "<operation>: not enough memory for a picture of W x H".
[[noreturn]] void throw_out_of_memory(std::string_view operation, QSize size);

// A new picture of `width` x `height` (both at least 1) in `format`, its
// pixels not yet set.
QImage allocate_picture(int width, int height, QImage::Format format, std::string_view operation);

// `made` is what a Qt call returned that makes a picture of `size`: a
// conversion, a copy. Returns it, or throws when Qt came back empty-handed
// for a size that is not empty.
QImage require_picture(QImage made, QSize size, std::string_view operation);
QPixmap require_pixmap(QPixmap made, QSize size, std::string_view operation);

// Converts `picture` to `format` in place, throwing as above.
void convert_in_place(QImage& picture, QImage::Format format, std::string_view operation);

// Makes sure `picture` owns its pixels, so that writing to them does not
// change a copy that shares them; Qt copies them then, which may fail too.
void make_writable(QImage& picture, std::string_view operation);

}  // namespace imaging
