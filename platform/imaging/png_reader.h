// A reader for the PNG files that pictures almost always are: 8-bit RGB or
// RGBA, not interlaced, carrying nothing that Qt's reader would hand on
// with the pixels besides their resolution.
#pragma once

#include <string>

#include <QImage>

class QIODevice;

namespace imaging::detail {

// The form a decoded picture is handed out in: the one Qt's reader gives
// the file, or Format_RGBA8888.
enum class Form { as_qt_reads, rgba };

// What the reader made of a file, in one walk through its chunks.
struct PngReading {
    enum class Outcome {
        // The file is such a PNG file, whole and sound, and its picture
        // small enough for Qt's allocation limit.
        decoded,
        // Any other file, for a reader that knows more (and that names the
        // reason when the file cannot be decoded).
        left_to_qt,
        // A PNG file in which a chunk before the pixel data claims more bytes
        // than the file holds: it cannot be decoded, and Qt's reader would
        // allocate what the chunk claims before finding that out.
        ends_before_pixel_data,
    };
    Outcome outcome = Outcome::left_to_qt;
    QImage picture;  // when decoded
};

// Reads `file`, open for reading; `path` names it in errors. A file small
// enough is read whole; of a larger one, only the chunks' lengths and types
// are read, which tell whether it ends before its pixel data. Throws
// PictureError, naming the file and the picture's size, when there is no
// memory for the picture. Leaves `file` anywhere.
PngReading read_common_png(QIODevice& file, const std::string& path, Form form);

}  // namespace imaging::detail
