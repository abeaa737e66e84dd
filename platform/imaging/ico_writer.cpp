#include "imaging/ico_writer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <QBuffer>
#include <QDataStream>

#include "imaging/picture.h"

namespace imaging::detail {

namespace {

constexpr int directory_size = 6;
constexpr int entry_size = 16;
constexpr int bitmap_header_size = 40;

// Rows of the one-bit transparency mask are padded to 32 bits.
int mask_row_bytes(int width)
{
    return (width + 31) / 32 * 4;
}

int image_bytes(const QImage& icon)
{
    return bitmap_header_size + icon.width() * icon.height() * 4 + mask_row_bytes(icon.width()) * icon.height();
}

void write_directory(QDataStream& out, const std::vector<QImage>& icons)
{
    out << quint16(0) << quint16(1) << quint16(icons.size());
    quint32 offset = directory_size + entry_size * quint32(icons.size());
    for (const QImage& icon : icons) {
        // A side of 256 does not fit the byte and is written as 0.
        out << quint8(icon.width() & 0xff) << quint8(icon.height() & 0xff) << quint8(0) << quint8(0);
        out << quint16(1) << quint16(32) << quint32(image_bytes(icon)) << offset;
        offset += image_bytes(icon);
    }
}

// A BMP without its file header, twice as high as the picture because the
// colour rows are followed by the mask's; both run bottom-up.
void write_bitmap(QDataStream& out, const QImage& icon)
{
    const int width = icon.width();
    const int height = icon.height();
    out << quint32(bitmap_header_size) << qint32(width) << qint32(2 * height) << quint16(1) << quint16(32);
    out << quint32(0) << quint32(image_bytes(icon) - bitmap_header_size) << qint32(0) << qint32(0) << quint32(0)
        << quint32(0);

    // Through plain pointers: QByteArray's operator[] checks for sharing at
    // every byte.
    QByteArray colours(width * 4, '\0');
    char* const bgra = colours.data();
    for (int y = height - 1; y >= 0; --y) {
        const uchar* pixel = icon.constScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            bgra[4 * x] = char(pixel[2]);
            bgra[4 * x + 1] = char(pixel[1]);
            bgra[4 * x + 2] = char(pixel[0]);
            bgra[4 * x + 3] = char(pixel[3]);
        }
        out.writeRawData(colours.constData(), int(colours.size()));
    }
    QByteArray mask(mask_row_bytes(width), '\0');
    for (int y = height - 1; y >= 0; --y) {
        mask.fill('\0');
        char* const bits = mask.data();
        const uchar* pixel = icon.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (pixel[4 * x + 3] == 0)
                bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        out.writeRawData(mask.constData(), int(mask.size()));
    }
}

}  // namespace

// Every size is a Lanczos scaling of the picture. Made from the picture
// itself each time, the seven took longer than the rest of start-up; made
// largest first, each from the smallest one made that is at least twice its
// size, they take a third of that work and look the same, as a Lanczos
// filter halving a picture keeps everything that the smaller size can show.
// A size that fills its square is used as it is: the icon of a square
// picture is never copied into a square of its own.
std::vector<QImage> icon_images(const QImage& picture)
{
    constexpr std::size_t count = std::size(icon_sides);
    const QImage source = to_rgba(picture);
    const int longest = std::max(source.width(), source.height());
    std::vector<QImage> fitted(count);
    for (std::size_t i = count; i-- > 0;) {
        const int side = icon_sides[i];
        const QImage* larger_made = &source;
        for (std::size_t larger = i + 1; larger < count; ++larger)
            if (icon_sides[larger] >= 2 * side) {
                larger_made = &fitted[larger];
                break;
            }
        const int width = std::max(1, int(std::lround(double(source.width()) * side / longest)));
        const int height = std::max(1, int(std::lround(double(source.height()) * side / longest)));
        fitted[i] = to_rgba(resize(*larger_made, width, height, Filter::lanczos));
    }
    std::vector<QImage> squares;
    for (std::size_t i = 0; i < count; ++i) {
        const int side = icon_sides[i];
        if (fitted[i].size() == QSize(side, side)) {
            squares.push_back(fitted[i]);
            continue;
        }
        QImage square = new_rgba(side, side, {0, 0, 0, 0});
        paste(square, fitted[i], (side - fitted[i].width()) / 2, (side - fitted[i].height()) / 2);
        squares.push_back(std::move(square));
    }
    return squares;
}

void write_ico(QIODevice& device, const std::vector<QImage>& icons)
{
    QDataStream out(&device);
    out.setByteOrder(QDataStream::LittleEndian);
    write_directory(out, icons);
    for (const QImage& icon : icons)
        write_bitmap(out, to_rgba(icon));
}

QByteArray ico_file(const std::vector<QImage>& icons)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    write_ico(buffer, icons);
    return file;
}

}  // namespace imaging::detail
