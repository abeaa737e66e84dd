// The chunks of a PNG file, walked once. Behind the signature, each chunk is
// the length of its data (4 bytes), its type (4), its data and a CRC (4) of
// its type and data; every number in the file is big-endian.
//
// The walk only frames the chunks: it checks no CRC and no order, and goes
// on past IEND, so that the reader, and the fuzz targets that take files
// apart, each decide what a chunk means to them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

class QIODevice;

namespace imaging::detail {

inline constexpr std::size_t png_signature_size = 8;

// The number that the four bytes at `bytes` make, the first the most
// significant: assembled byte by byte, so that it is the same on every
// machine, whatever its byte order and alignment.
constexpr std::uint32_t big_endian(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Whether the file begins with a PNG file's signature. The second reads the
// first bytes of `file`, wherever it stood.
bool has_png_signature(const std::uint8_t* file, std::size_t size);
bool has_png_signature(QIODevice& file);

// Where a chunk lies in its file. Places are 64-bit, as a file that is read
// a chunk at a time may be larger than memory can address.
struct PngChunk {
    std::uint64_t at = 0;  // where its length lies
    std::uint32_t length = 0;  // of its data
    std::array<std::uint8_t, 4> type{};

    bool is(const char (&name)[5]) const { return std::memcmp(type.data(), name, 4) == 0; }
    std::uint64_t data_at() const { return at + 8; }
    std::uint64_t crc_at() const { return data_at() + length; }
    std::uint64_t end() const { return crc_at() + 4; }
};

// The CRC that `chunk` ought to carry, and whether it does; `file` holds the
// whole chunk.
std::uint32_t crc_of(const std::uint8_t* file, const PngChunk& chunk);
bool has_right_crc(const std::uint8_t* file, const PngChunk& chunk);

// How a walk ended, once it gave no further chunk.
enum class ChunksEnd {
    // No chunk runs past the end of the file: it ends behind the last one,
    // or holds too little behind it for another chunk's length and type.
    whole,
    // A chunk before the first IDAT claims more bytes than the file holds
    // behind it: the file ends before its pixel data. Qt's reader (libpng)
    // would allocate what the chunk claims before finding the file short.
    cut_before_pixel_data,
    // An IDAT chunk, or one after it, runs past the end.
    cut_in_pixel_data,
};

// Gives a file's chunks one at a time, in the order the file holds them.
class ChunkWalk {
public:
    // Over a file that memory holds whole.
    ChunkWalk(const std::uint8_t* file, std::size_t size);
    // Over a file that is read a chunk's length and type at a time, seeking
    // past the rest: its data is never read. Where the file can no longer be
    // read, the walk ends as if the file did.
    explicit ChunkWalk(QIODevice& file);

    // The next chunk that lies whole in the file, or nothing once the walk
    // has ended.
    std::optional<PngChunk> next();
    // How the walk ended, once next() has given nothing.
    ChunksEnd end() const { return end_; }
    // Whether an IDAT chunk's length and type were among those read.
    bool reached_pixel_data() const { return reached_pixel_data_; }

private:
    const std::uint8_t* head_at(std::uint64_t at);

    const std::uint8_t* file_ = nullptr;
    QIODevice* device_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t at_ = png_signature_size;
    bool ended_ = false;
    bool reached_pixel_data_ = false;
    ChunksEnd end_ = ChunksEnd::whole;
    std::array<std::uint8_t, 8> head_{};
};

// Walks on to the first IDAT chunk, or to the end of the file: whether the
// file ends before its pixel data.
bool ends_before_pixel_data(ChunkWalk& walk);

}  // namespace imaging::detail
