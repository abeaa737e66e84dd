// Our ICO writer on arbitrary pictures: Qt's ICO reader reads back every
// size the file holds, each the picture fitted into its square.
//
// The input makes the picture: two bytes for its width, two for its height
// (1 to 512 each), one for its format, then its pixel bytes, repeated to
// fill it (a palette picture takes its colours from the same bytes).
#include <algorithm>
#include <span>

#include <QBuffer>
#include <QImageReader>

#include "fuzz/fuzz_target.h"
#include "imaging/ico_writer.h"
#include "imaging/picture.h"

namespace {

using fuzz::require;

constexpr QImage::Format formats[] = {
    QImage::Format_RGBA8888, QImage::Format_ARGB32,     QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB32,    QImage::Format_RGB888,     QImage::Format_Grayscale8,
    QImage::Format_Indexed8, QImage::Format_Grayscale16, QImage::Format_Mono,
};

constexpr std::size_t header_size = 5;

int side_of(std::uint8_t low, std::uint8_t high)
{
    return 1 + ((high & 1) << 8 | low);
}

// Byte i of the picture is byte i of `pixels` repeated, or 0 without any.
void fill(QImage& picture, std::span<const std::uint8_t> pixels)
{
    std::size_t next = 0;
    const auto next_byte = [&] { return pixels.empty() ? std::uint8_t(0) : pixels[next++ % pixels.size()]; };
    if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono) {
        QList<QRgb> colours(picture.format() == QImage::Format_Mono ? 2 : 256);
        for (QRgb& colour : colours) {
            const std::uint8_t red = next_byte(), green = next_byte(), blue = next_byte(), alpha = next_byte();
            colour = qRgba(red, green, blue, alpha);
        }
        picture.setColorTable(colours);
    }
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* const row = picture.scanLine(y);
        for (qsizetype x = 0; x < picture.bytesPerLine(); ++x)
            row[x] = next_byte();
    }
}

QImage picture_of(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t header[header_size] = {};
    std::copy_n(data, std::min(size, header_size), header);
    QImage picture(side_of(header[0], header[1]), side_of(header[2], header[3]),
                   formats[header[4] % std::size(formats)]);
    require(!picture.isNull(), "no memory for the picture");
    fill(picture, size > header_size ? std::span(data + header_size, size - header_size) : std::span<const std::uint8_t>());
    return picture;
}

// Colours under full transparency are nobody's business: the pictures are
// compared as they would be drawn.
QImage as_drawn(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QImage picture = picture_of(data, size);
    const std::vector<QImage> icons = imaging::detail::icon_images(picture);
    QByteArray file = imaging::detail::ico_file(icons);

    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    require(reader.imageCount() == int(icons.size()), "Qt's reader does not find every size in the file");
    for (std::size_t i = 0; i < icons.size(); ++i) {
        std::string image("image ");
        image += std::to_string(i);
        require(reader.jumpToImage(int(i)), "Qt's reader cannot reach " + image);
        const QImage read = reader.read();
        require(!read.isNull(), "Qt's reader cannot read " + image + ": " + reader.errorString().toStdString());
        const int side = imaging::detail::icon_sides[i];
        require(read.size() == QSize(side, side), image + " comes back in another size");
        require(as_drawn(read) == as_drawn(icons[i]), image + " comes back with other pixels");
    }
    return 0;
}
