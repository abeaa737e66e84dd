// A picture's rows as raw bytes, taken once on the calling thread: QImage's
// own accessors count detaches and are not safe to call from several
// threads, which the resampler's bands run on.
#pragma once

#include <cstdint>

#include <QSize>
#include <QtGlobal>

namespace imaging::detail {

// `height` rows of `width` pixels of four bytes, each row `bytes_per_line`
// after the one before. The loops take it by value: bytes written through a
// pointer could be any object's, so through a reference the compiler
// reloads where the rows lie after every store, while a copy of their own
// stays in registers.
struct PixelRows {
    std::uint8_t* data;
    qsizetype bytes_per_line;
    int width;
    int height;

    std::uint8_t* row(int y) const { return data + y * bytes_per_line; }
    QSize size() const { return {width, height}; }
};

}  // namespace imaging::detail
