#include <optional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <gtest/gtest.h>

#include "imaging/png_chunks.h"
#include "tests/platform/png_bytes.h"

namespace {

using imaging::detail::ChunksEnd;
using imaging::detail::ChunkWalk;
using imaging::detail::PngChunk;
using namespace picture_test;

std::vector<std::string> types_walked(ChunkWalk& walk)
{
    std::vector<std::string> types;
    while (const std::optional<PngChunk> chunk = walk.next())
        types.emplace_back(chunk->type.begin(), chunk->type.end());
    return types;
}

// The walk gives the chunks that lie whole in the file, and ends in one of
// three ways; a file held in memory and one read a chunk head at a time are
// walked alike.
TEST(ChunkWalk, GivesTheWholeChunksAndTellsHowTheFileEnds)
{
    const std::string header = png_signature + png_header(2, 2, 6);
    const std::string pixel_data = png_chunk("IDAT", std::string(300, 'p'));  // a length over 255
    const std::string comment = png_chunk("tEXt", std::string("Comment\0a figure", 16));
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> types;
        ChunksEnd end;
    } cases[] = {
        {"only a signature", png_signature, {}, ChunksEnd::whole},
        {"a whole file", header + comment + pixel_data + png_chunk("IEND", ""), {"IHDR", "tEXt", "IDAT", "IEND"},
         ChunksEnd::whole},
        {"chunks behind IEND", header + png_chunk("IEND", "") + comment, {"IHDR", "IEND", "tEXt"}, ChunksEnd::whole},
        {"a length field past the end", header + comment.substr(0, 3), {"IHDR"}, ChunksEnd::whole},
        {"the header cut in its data", header.substr(0, 20), {}, ChunksEnd::cut_before_pixel_data},
        {"a chunk cut in its CRC", header + comment.substr(0, comment.size() - 1), {"IHDR"},
         ChunksEnd::cut_before_pixel_data},
        {"a chunk claiming gigabytes", header + big_endian(0x70000000u) + "sPLT" + std::string(200, 'x'), {"IHDR"},
         ChunksEnd::cut_before_pixel_data},
        // Its length and the 12 bytes around its data overflow 32 bits: a
        // walk counting in a 32-bit size_t would take it for whole.
        {"a length of 2^32 - 1", header + big_endian(0xffffffffu) + "tEXt" + std::string(16, 'x'), {"IHDR"},
         ChunksEnd::cut_before_pixel_data},
        {"pixel data cut", header + pixel_data.substr(0, 100), {"IHDR"}, ChunksEnd::cut_in_pixel_data},
        {"an IDAT before anything cut", header + pixel_data + comment.substr(0, 10), {"IHDR", "IDAT"},
         ChunksEnd::cut_in_pixel_data},
    };
    for (const auto& c : cases) {
        const auto* const bytes = reinterpret_cast<const std::uint8_t*>(c.file.data());
        ChunkWalk in_memory(bytes, c.file.size());
        EXPECT_EQ(types_walked(in_memory), c.types) << c.name;
        EXPECT_EQ(in_memory.end(), c.end) << c.name;

        QByteArray contents = QByteArray::fromStdString(c.file);
        QBuffer device(&contents);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        ChunkWalk read(device);
        EXPECT_EQ(types_walked(read), c.types) << c.name << ", read from a device";
        EXPECT_EQ(read.end(), c.end) << c.name << ", read from a device";

        ChunkWalk to_pixel_data(bytes, c.file.size());
        EXPECT_EQ(ends_before_pixel_data(to_pixel_data), c.end == ChunksEnd::cut_before_pixel_data) << c.name;
    }
}

}  // namespace
