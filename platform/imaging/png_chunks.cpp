/*
 * Steps through a PNG file's chunks, either in memory or on a device, using the same bounds checks
 * for both. Each step reads a chunk's length and type, makes sure its data and CRC fit in the
 * file, and moves on to its end. The walk keeps its place, so a caller that stops early can hand
 * it to ends_before_pixel_data() to go on from there.
 */
#include "imaging/png_chunks.h"

#include <QIODevice>
#include <libdeflate.h>

namespace imaging::detail {
namespace {

constexpr std::uint8_t png_signature[png_signature_size] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint64_t chunk_head_size = 8;  // its length and type

}  // namespace

bool has_png_signature(const std::uint8_t* file, std::size_t size)
{
    return size >= png_signature_size && std::memcmp(file, png_signature, png_signature_size) == 0;
}

bool has_png_signature(QIODevice& file)
{
    std::uint8_t start[png_signature_size];
    return file.seek(0) && file.read(reinterpret_cast<char*>(start), png_signature_size) == qint64(png_signature_size)
        && has_png_signature(start, png_signature_size);
}

std::uint32_t crc_of(const std::uint8_t* file, const PngChunk& chunk)
{
    // The CRC leaves out the length field, hence the start 4 bytes in; for an empty chunk it
    // covers just the 4 type bytes.
    return std::uint32_t(libdeflate_crc32(0, file + chunk.at + 4, std::size_t(chunk.length) + 4));
}

bool has_right_crc(const std::uint8_t* file, const PngChunk& chunk)
{
    return crc_of(file, chunk) == big_endian(file + chunk.crc_at());
}

ChunkWalk::ChunkWalk(const std::uint8_t* file, std::size_t size) : file_(file), size_(size) {}

ChunkWalk::ChunkWalk(QIODevice& file) : device_(&file), size_(file.size() > 0 ? std::uint64_t(file.size()) : 0) {}

const std::uint8_t* ChunkWalk::head_at(std::uint64_t at)
{
    if (file_)
        return file_ + at;
    // The bytes land in head_, which the next call overwrites, so next() copies what it needs into
    // the chunk.
    const bool read = device_->seek(qint64(at))
        && device_->read(reinterpret_cast<char*>(head_.data()), qint64(chunk_head_size)) == qint64(chunk_head_size);
    return read ? head_.data() : nullptr;
}

std::optional<PngChunk> ChunkWalk::next()
{
    if (ended_)
        return std::nullopt;
    // The first comparison keeps the subtraction from wrapping: a 5-byte file is shorter than the
    // starting place, 8.
    const std::uint8_t* const head = size_ >= at_ && size_ - at_ >= chunk_head_size ? head_at(at_) : nullptr;
    if (!head) {
        ended_ = true;
        return std::nullopt;
    }
    PngChunk chunk{at_, big_endian(head), {head[4], head[5], head[6], head[7]}};
    // Set before the length is checked, so that an IDAT that is itself cut counts as cut in the
    // pixel data.
    reached_pixel_data_ = reached_pixel_data_ || chunk.is("IDAT");
    // In 64 bits, as a length near 2^32 with the bytes around it would
    // overflow a 32-bit size.
    if (size_ - chunk.data_at() < std::uint64_t(chunk.length) + 4) {
        // With 59 bytes left behind the type, a length of 55 fits with its CRC and 56 does not.
        ended_ = true;
        end_ = reached_pixel_data_ ? ChunksEnd::cut_in_pixel_data : ChunksEnd::cut_before_pixel_data;
        return std::nullopt;
    }
    at_ = chunk.end();
    return chunk;
}

bool ends_before_pixel_data(ChunkWalk& walk)
{
    while (!walk.reached_pixel_data() && walk.next()) {
    }
    return walk.end() == ChunksEnd::cut_before_pixel_data;
}

}  // namespace imaging::detail
