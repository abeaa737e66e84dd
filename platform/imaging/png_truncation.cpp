/*
 * Walks a PNG file's chunk headers, seeking past the data, until a chunk claims more than is left,
 * pixel data begins or no full header remains.
 */
#include "imaging/png_truncation.h"

#include <cstdint>
#include <cstring>

#include <QFile>

namespace picture::detail {

bool png_ends_before_its_pixel_data(const QString& path)
{
    static constexpr char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    QFile file(path);
    char head[8];
    if (!file.open(QIODevice::ReadOnly) || file.read(head, 8) != 8 || std::memcmp(head, signature, 8) != 0)
        return false;
    // Each chunk: its length, its type, its data and a CRC of 4 bytes.
    while (file.read(head, 8) == 8) {
        if (std::memcmp(head + 4, "IDAT", 4) == 0)
            return false;
        const auto byte = [&](int i) { return std::uint64_t(std::uint8_t(head[i])); };
        const std::uint64_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        // The 4 counts the CRC; in 32 bits a length of 0xffffffff would wrap to 3 and pass.
        if (length + 4 > std::uint64_t(file.size() - file.pos()))
            return true;
        file.seek(file.pos() + qint64(length) + 4);
    }
    // Running out of headers before any IDAT is not reported as a cut.
    return false;
}

}  // namespace picture::detail
