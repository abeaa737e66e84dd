#include "imaging/png_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QIODevice>
#include <QImageReader>
#include <libdeflate.h>

#include "imaging/allocation.h"
#include "imaging/deflate_decompressor.h"
#include "imaging/pixel_pool.h"
#include "imaging/png_chunks.h"
#include "imaging/png_rows.h"

// The whole file is read in one go and its pixel data inflated in one call
// into a buffer of the size the header promises, then unfiltered row by row:
// for small files this is a good deal faster than a streaming decoder.
// Every chunk's CRC is checked; the zlib stream's own Adler-32 checksum is
// not, as the CRCs already cover those bytes. A file that this reader leaves
// to Qt's is walked on, in the same pass, to its pixel data, to tell whether
// it ends before them.

namespace imaging::detail {
namespace {

using Outcome = PngReading::Outcome;

// Qt's reader refuses pictures whose pixels would take more than its
// allocation limit (256 MB unless the application changes it), before
// allocating anything. An application that lifts the limit (0) lets Qt's
// reader take any size; this reader still keeps to 1 GiB then, and leaves
// larger pictures and files to Qt's streaming reader, which needs no copy of
// the whole file in memory.
//
// Worked out in 64 bits, as a limit of 4096 MB or more does not fit a 32-bit
// size_t, and kept to half of what this machine's sizes can count: a
// picture below it then leaves room for its rows' filter types, and every
// line length fits a qsizetype.
std::size_t allocation_limit_bytes()
{
    const int limit_mb = QImageReader::allocationLimit();
    const std::uint64_t limit = limit_mb > 0 ? std::uint64_t(limit_mb) << 20 : std::uint64_t(1) << 30;
    return std::size_t(std::min<std::uint64_t>(limit, std::numeric_limits<std::size_t>::max() / 2));
}

// Bytes that are not set yet, or nothing when there is no memory for them.
// They come from the pixel pool, so that a picture can take them over as its
// pixels, and the file and the filtered rows of one decoding serve the next.
struct Bytes {
    PooledPixels data;
    std::size_t size = 0;
};

std::optional<Bytes> uninitialised_bytes(std::size_t size)
{
    Bytes bytes{acquire_pixels(size), size};
    return bytes.data ? std::optional(std::move(bytes)) : std::nullopt;
}

std::optional<Bytes> file_contents(QIODevice& file)
{
    // The files of pictures that the allocation limit allows are far smaller
    // than the limit; a larger file is left to Qt's reader rather than read
    // into memory whole.
    const qint64 size = file.size();
    if (size < 0 || std::uint64_t(size) > allocation_limit_bytes() || !file.seek(0))
        return std::nullopt;
    // One byte more than the file should hold shows a file that grew meanwhile.
    std::optional<Bytes> contents = uninitialised_bytes(std::size_t(size) + 1);
    if (!contents || file.read(reinterpret_cast<char*>(contents->data.get()), qint64(contents->size)) != size)
        return std::nullopt;
    contents->size = std::size_t(size);
    return contents;
}

struct Header {
    std::uint32_t width = 0, height = 0;
    bool alpha = false;
    int bytes_per_pixel() const { return alpha ? 4 : 3; }
    std::size_t row_length() const { return std::size_t(width) * std::size_t(bytes_per_pixel()); }
};

// What this reader takes from the chunks it understands.
struct Chunks {
    Header header;
    // The IDAT chunks' data, joined where the file's bytes lie: each chunk's
    // data is moved down behind that of the chunk before it.
    std::uint8_t* pixel_data = nullptr;
    std::size_t pixel_data_size = 0;
    std::optional<QSize> dots_per_metre;
};

// Qt's reader hands on nothing of these, so they may be passed over.
bool is_ignored_chunk(const PngChunk& chunk)
{
    return chunk.is("bKGD") || chunk.is("tIME") || chunk.is("PLTE");
}

std::optional<Header> header_of(const std::uint8_t* data, std::uint32_t length)
{
    if (length != 13)
        return std::nullopt;
    Header header;
    header.width = big_endian(data);
    header.height = big_endian(data + 4);
    const std::uint8_t depth = data[8], colour_type = data[9];
    const std::uint8_t compression = data[10], filter = data[11], interlace = data[12];
    header.alpha = colour_type == 6;
    if (header.width == 0 || header.height == 0 || header.width > 0x7fffffffu || header.height > 0x7fffffffu
        || depth != 8 || (colour_type != 2 && colour_type != 6) || compression != 0 || filter != 0 || interlace != 0)
        return std::nullopt;
    return header;
}

// Pictures over the limit are left to Qt's reader, which refuses them, or
// with its limit lifted decodes them itself.
bool fits_allocation_limit(const Header& header)
{
    return 4.0 * header.width * header.height < double(allocation_limit_bytes());
}

// The chunks up to IEND of `file`, which `walk` walks, if this reader
// understands them all; nothing at the first chunk that it does not, the
// walk then standing behind that chunk.
std::optional<Chunks> chunks_of(std::uint8_t* file, ChunkWalk& walk)
{
    Chunks chunks;
    bool seen_header = false, seen_resolution = false, in_pixel_data = false, after_pixel_data = false;
    while (const std::optional<PngChunk> chunk = walk.next()) {
        const std::uint32_t length = chunk->length;
        std::uint8_t* const data = file + chunk->data_at();
        if (length > 0x7fffffffu || !has_right_crc(file, *chunk))
            return std::nullopt;
        const bool is_pixel_data = chunk->is("IDAT");
        if (in_pixel_data && !is_pixel_data)
            after_pixel_data = true;
        in_pixel_data = is_pixel_data;
        if (chunk->is("IHDR")) {
            if (seen_header)
                return std::nullopt;
            const std::optional<Header> header = header_of(data, length);
            if (!header || !fits_allocation_limit(*header))
                return std::nullopt;
            chunks.header = *header;
            seen_header = true;
        } else if (!seen_header) {
            return std::nullopt;
        } else if (is_pixel_data) {
            if (after_pixel_data)
                return std::nullopt;
            if (!chunks.pixel_data)
                chunks.pixel_data = data;
            std::memmove(chunks.pixel_data + chunks.pixel_data_size, data, length);
            chunks.pixel_data_size += length;
        } else if (chunk->is("IEND")) {
            return chunks.pixel_data ? std::optional(chunks) : std::nullopt;
        } else if (chunk->is("pHYs") && length == 9) {
            // Qt's reader takes the resolution of the first pHYs before the
            // pixel data and passes over any other; files with another are
            // left to it rather than copying its precedence.
            if (seen_resolution || chunks.pixel_data)
                return std::nullopt;
            seen_resolution = true;
            if (data[8] == 1)  // the unit is the metre
                chunks.dots_per_metre = QSize(int(big_endian(data)), int(big_endian(data + 4)));
        } else if (!is_ignored_chunk(*chunk)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The zlib stream's header names the deflate method and no preset
// dictionary; the deflate data after it must make exactly `size` bytes.
bool inflate(const std::uint8_t* stream, std::size_t stream_size, std::uint8_t* out, std::size_t size)
{
    if (stream_size < 2)
        return false;
    const std::uint8_t method = stream[0], flags = stream[1];
    if ((method & 0x0f) != 8 || (method >> 4) > 7 || (method * 256 + flags) % 31 != 0 || (flags & 0x20) != 0)
        return false;
    const Decompressor decompressor(libdeflate_alloc_decompressor());
    return decompressor
        && libdeflate_deflate_decompress(decompressor.get(), stream + 2, stream_size - 2, out, size, nullptr)
               == LIBDEFLATE_SUCCESS;
}

// Unfilters every row into row_at(y), reading the row above where the one
// before was put.
template <class RowAt>
bool unfilter_rows(const Header& header, const std::uint8_t* filtered, RowAt row_at)
{
    const std::size_t length = header.row_length();
    const std::vector<std::uint8_t> zeros(length, 0);
    const std::uint8_t* above = zeros.data();
    for (std::uint32_t y = 0; y < header.height; ++y, filtered += length + 1) {
        std::uint8_t* row = row_at(y);
        if (!unfilter_row(header.bytes_per_pixel(), filtered[0], filtered + 1, above, row, length))
            return false;
        above = row;
    }
    return true;
}

// An RGBA file's rows are unfiltered where the inflated bytes lie, each
// moved down over the filter types before it, so the bytes written always
// lie before those still to be read; the picture then keeps these bytes as
// its pixels. Decoding so needs no more memory than the picture's own
// buffer, which holds a byte a row beyond its pixels, where the filter types
// were.
std::optional<QImage> rgba_picture(const Header& header, const Chunks& chunks, const std::string& path)
{
    const QSize picture_size(int(header.width), int(header.height));
    std::optional<Bytes> bytes = uninitialised_bytes((header.row_length() + 1) * header.height);
    if (!bytes)
        throw_out_of_memory(path, picture_size);
    std::uint8_t* const rows = bytes->data.get();
    const auto row_at = [&](std::uint32_t y) { return rows + std::size_t(y) * header.row_length(); };
    if (!inflate(chunks.pixel_data, chunks.pixel_data_size, rows, bytes->size) || !unfilter_rows(header, rows, row_at))
        return std::nullopt;
    return picture_over(std::move(bytes->data), picture_size.width(), picture_size.height(),
                        qsizetype(header.row_length()), QImage::Format_RGBA8888, path);
}

// An RGB file's rows are unfiltered where they lie and then widened into
// the picture's: RGBA8888, or RGB32 as Qt's reader gives them.
std::optional<QImage> rgb_picture(const Header& header, const Chunks& chunks, Form form, const std::string& path)
{
    const std::size_t length = header.row_length();
    const std::optional<Bytes> filtered = uninitialised_bytes((length + 1) * header.height);
    if (!filtered)
        throw_out_of_memory(path, QSize(int(header.width), int(header.height)));
    std::uint8_t* const rows = filtered->data.get();
    const auto row_at = [&](std::uint32_t y) { return rows + std::size_t(y) * (length + 1) + 1; };
    if (!inflate(chunks.pixel_data, chunks.pixel_data_size, rows, filtered->size) || !unfilter_rows(header, rows, row_at))
        return std::nullopt;
    QImage picture = allocate_pooled_picture(int(header.width), int(header.height),
                                             form == Form::rgba ? QImage::Format_RGBA8888 : QImage::Format_RGB32, path);
    std::uint8_t* const pixels = picture.bits();
    for (std::uint32_t y = 0; y < header.height; ++y) {
        const std::uint8_t* rgb = row_at(y);
        std::uint8_t* const out = pixels + std::size_t(y) * std::size_t(picture.bytesPerLine());
        if (form == Form::rgba) {
            for (std::uint32_t x = 0; x < header.width; ++x, rgb += 3) {
                out[4 * x] = rgb[0];
                out[4 * x + 1] = rgb[1];
                out[4 * x + 2] = rgb[2];
                out[4 * x + 3] = 0xff;
            }
        } else {
            auto* const colours = reinterpret_cast<QRgb*>(out);
            for (std::uint32_t x = 0; x < header.width; ++x, rgb += 3)
                colours[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return picture;
}

PngReading left_to_qt()
{
    return {Outcome::left_to_qt, {}};
}

// A PNG file that this reader does not decode: left to Qt's reader, unless
// `walk`, gone on to the pixel data, finds the file ending before them.
PngReading undecoded(ChunkWalk& walk)
{
    return {ends_before_pixel_data(walk) ? Outcome::ends_before_pixel_data : Outcome::left_to_qt, {}};
}

// A file that memory holds whole: decoded, or walked on to its pixel data.
PngReading reading_of(Bytes& file, const std::string& path, Form form)
{
    if (!has_png_signature(file.data.get(), file.size))
        return left_to_qt();
    ChunkWalk walk(file.data.get(), file.size);
    const std::optional<Chunks> chunks = chunks_of(file.data.get(), walk);
    if (!chunks)
        return undecoded(walk);
    std::optional<QImage> picture =
        chunks->header.alpha ? rgba_picture(chunks->header, *chunks, path) : rgb_picture(chunks->header, *chunks, form, path);
    if (!picture)
        return left_to_qt();
    if (chunks->dots_per_metre) {
        picture->setDotsPerMeterX(chunks->dots_per_metre->width());
        picture->setDotsPerMeterY(chunks->dots_per_metre->height());
    }
    // Qt's reader gives RGBA files as ARGB32.
    if (chunks->header.alpha && form == Form::as_qt_reads)
        convert_in_place(*picture, QImage::Format_ARGB32, path);
    return {Outcome::decoded, std::move(*picture)};
}

// A file too large to be read whole, or that could not be: Qt's streaming
// reader decodes it, unless it ends before its pixel data, which the
// lengths of its chunks tell without reading their data.
PngReading reading_of_unread_file(QIODevice& file)
{
    if (!has_png_signature(file))
        return left_to_qt();
    ChunkWalk walk(file);
    return undecoded(walk);
}

}  // namespace

PngReading read_common_png(QIODevice& file, const std::string& path, Form form)
{
    std::optional<Bytes> contents = file_contents(file);
    return contents ? reading_of(*contents, path, form) : reading_of_unread_file(file);
}

}  // namespace imaging::detail
