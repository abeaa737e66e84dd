// PNG files put together byte by byte, for tests of what a reader makes of
// files that Qt's writer would never write.
#pragma once

#include <cstdint>
#include <string>

#include <QByteArray>

namespace picture_test {

inline std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string big_endian(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string png_chunk(const std::string& type, const std::string& data)
{
    return big_endian(std::uint32_t(data.size())) + type + data + big_endian(crc32(type + data));
}

inline const std::string png_signature("\x89PNG\r\n\x1a\n", 8);

// The IHDR chunk of an 8-bit, non-interlaced picture.
inline std::string png_header(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type)
{
    return png_chunk("IHDR", big_endian(width) + big_endian(height) + std::string{8, char(colour_type), 0, 0, 0});
}

// `rows` as a zlib stream: each row its filter type, then its bytes.
inline std::string zlib_stream(const std::string& rows)
{
    return qCompress(QByteArray::fromStdString(rows), 9).mid(4).toStdString();  // without Qt's length prefix
}

}  // namespace picture_test
