// A reader for the PNG files that pictures almost always are: 8-bit RGB or
// RGBA, not interlaced, carrying nothing that Qt's reader would hand on
// with the pixels besides their resolution.
#pragma once

#include <optional>
#include <string>

#include <QImage>

namespace picture::detail {

// The form a decoded picture is handed out in: the one Qt's reader gives
// the file, or Format_RGBA8888.
enum class Form { own, rgba };

// The picture in `path` if it is such a file, whole and sound, and small
// enough for Qt's allocation limit; nothing for every other file, which the
// caller then gives to a reader that knows more (and that names the reason
// when the file cannot be decoded). Throws PictureError, naming the file and
// the picture's size, when there is no memory for the picture.
std::optional<QImage> read_common_png(const std::string& path, Form form);

}  // namespace picture::detail
