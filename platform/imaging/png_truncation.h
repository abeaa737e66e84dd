// A PNG file cut short before its pixel data. Qt's reader (libpng) allocates
// what an ancillary chunk claims before it reads the chunk's bytes, so a
// damaged file of a few hundred bytes can cost it gigabytes before it finds
// the file too short; such a file is refused before Qt's reader sees it.
#pragma once

#include <QString>

namespace picture::detail {

// Whether `path` is a PNG file in which a chunk before the first pixel data
// (IDAT) claims more bytes than the file holds after it. Such a file can
// never be decoded: its pixel data is not in it.
bool png_ends_before_its_pixel_data(const QString& path);

}  // namespace picture::detail
