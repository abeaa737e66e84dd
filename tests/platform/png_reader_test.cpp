#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QImageReader>
#include <gtest/gtest.h>

#include "imaging/picture.h"
#include "imaging/png_reader.h"
#include "tests/platform/pixels.h"
#include "tests/platform/png_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

using picture_test::message_of_load;

using picture::detail::Form;
using picture::detail::read_common_png;
using namespace picture_test;

void expect_read_as_qt_reads_it(const std::string& file)
{
    const QImage by_qt = QImageReader(QString::fromStdString(file)).read();
    ASSERT_FALSE(by_qt.isNull()) << file;
    const std::optional<QImage> own = read_common_png(file, Form::own);
    ASSERT_TRUE(own) << file << " is left to another reader";
    EXPECT_EQ(own->format(), by_qt.format()) << file;
    EXPECT_EQ(*own, by_qt) << file;
    EXPECT_EQ(own->dotsPerMeterX(), by_qt.dotsPerMeterX()) << file;
    EXPECT_EQ(own->dotsPerMeterY(), by_qt.dotsPerMeterY()) << file;
    const std::optional<QImage> rgba = read_common_png(file, Form::rgba);
    ASSERT_TRUE(rgba) << file;
    EXPECT_EQ(rgba->format(), QImage::Format_RGBA8888) << file;
    EXPECT_EQ(*rgba, picture::to_rgba(by_qt)) << file;
}

TEST(PngReader, ReadsEveryPictureOfTheArtAsQtDoes)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DOLLWICK_RUN_DIR))
        if (entry.path().extension() == ".png") {
            expect_read_as_qt_reads_it(entry.path().string());
            ++files;
        }
    EXPECT_GE(files, 50);
}

// Bytes that cover every value and every order of a, b and c (left, above,
// above-left) often enough, ties included, from a fixed seed.
std::string row_bytes(std::size_t length, std::uint32_t& seed)
{
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Every fourth byte from a handful of values, so that equal
        // neighbours are common.
        bytes += char(i % 4 == 3 ? (seed >> 28) * 64 : seed >> 24);
    }
    return bytes;
}

struct Fixture {
    std::string file;
    std::string contents;
};

// A 7 x 6 picture whose rows are made with the given filter types in turn
// from arbitrary bytes: every byte string is a valid filtered row.
std::string filtered_png(std::uint8_t colour_type, const std::vector<std::uint8_t>& filters)
{
    constexpr std::uint32_t width = 7, height = 6;
    const std::size_t length = width * (colour_type == 6 ? 4 : 3);
    std::uint32_t seed = 12345;
    std::string rows;
    for (std::uint32_t y = 0; y < height; ++y)
        rows += char(filters[y % filters.size()]) + row_bytes(length, seed);
    return png_signature + png_header(width, height, colour_type) + png_chunk("IDAT", zlib_stream(rows))
        + png_chunk("IEND", "");
}

class PngFiles : public testing::Test {
protected:
    void SetUp() override { scratch.enter(); }
    void write(const std::string& file, const std::string& contents) { scratch.write_file(file, contents); }
    test_support::ScratchDirectory scratch;
};

TEST_F(PngFiles, UndoesEveryRowFilterAsQtDoes)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> filters;
    } cases[] = {
        {"none", {0}}, {"sub", {1}}, {"up", {2}}, {"average", {3}}, {"paeth", {4}}, {"mixed", {4, 3, 1, 2, 0, 4}},
    };
    for (const auto& c : cases)
        for (const std::uint8_t colour_type : {2, 6}) {
            const std::string file = std::string(c.name) + (colour_type == 6 ? "-rgba.png" : "-rgb.png");
            write(file, filtered_png(colour_type, c.filters));
            expect_read_as_qt_reads_it(file);
        }
}

// Pixel data in several chunks, some empty, and chunks that Qt's reader
// passes over between them and the header.
TEST_F(PngFiles, JoinsPixelDataOverChunks)
{
    const std::string stream = zlib_stream(std::string(1, '\0') + "\x10\x20\x30\x40\x50\x60" + std::string(1, '\2')
                                           + "\x01\x02\x03\xff\xfe\xfd");
    write("split.png", png_signature + png_header(2, 2, 2) + png_chunk("tIME", std::string(7, '\1'))
                           + png_chunk("bKGD", std::string(6, '\0')) + png_chunk("IDAT", stream.substr(0, 3))
                           + png_chunk("IDAT", "") + png_chunk("IDAT", stream.substr(3)) + png_chunk("IEND", ""));
    expect_read_as_qt_reads_it("split.png");
}

// Qt's reader takes its resolution from the first pHYs chunk before the
// pixel data alone: a file with another gets it from Qt's reader.
TEST_F(PngFiles, TakesTheResolutionThatQtTakes)
{
    const std::string sound = filtered_png(2, {0});
    const std::size_t pixel_data_at = sound.find("IDAT") - 4, end_at = sound.size() - 12;
    const auto with = [&](const std::string& before, const std::string& after) {
        return sound.substr(0, pixel_data_at) + before + sound.substr(pixel_data_at, end_at - pixel_data_at) + after
            + sound.substr(end_at);
    };
    const auto resolution = [](std::uint32_t x, std::uint32_t y, char unit) {
        return png_chunk("pHYs", big_endian(x) + big_endian(y) + std::string(1, unit));
    };
    const std::string metres = resolution(1000, 2000, 1);
    const Fixture cases[] = {
        {"before.png", with(metres, "")},
        {"after-pixel-data.png", with("", metres)},
        {"twice.png", with(metres + resolution(3000, 4000, 1), "")},
        {"unitless-first.png", with(resolution(3000, 4000, 0) + metres, "")},
    };
    for (const Fixture& c : cases) {
        write(c.file, c.contents);
        const QImage by_qt = QImageReader(QString::fromStdString(c.file)).read();
        ASSERT_FALSE(by_qt.isNull()) << c.file;
        for (const Form form : {Form::own, Form::rgba})
            if (const std::optional<QImage> own = read_common_png(c.file, form)) {
                EXPECT_EQ(own->dotsPerMeterX(), by_qt.dotsPerMeterX()) << c.file;
                EXPECT_EQ(own->dotsPerMeterY(), by_qt.dotsPerMeterY()) << c.file;
            }
    }
    expect_read_as_qt_reads_it("before.png");
}

// Files that are damaged, or that claim more than may be allocated, are
// left to Qt's reader, which refuses them with its reason.
TEST_F(PngFiles, LeavesDamagedAndHugeFilesToQtsReader)
{
    const std::string sound = filtered_png(6, {4, 1});
    const std::size_t pixel_data_at = sound.find("IDAT") + 4;
    std::string bad_crc = sound;  // the pixel data intact, its checksum not
    bad_crc[sound.find("IEND") - 5] ^= 0x01;
    std::string bad_filter = filtered_png(6, {4, 5});
    const std::string rows_too_few = png_signature + png_header(7, 7, 6)
        + sound.substr(sound.find("IDAT") - 4, sound.size() - sound.find("IDAT") + 4);
    const std::string huge = png_signature + png_header(100000, 100000, 6)
        + sound.substr(sound.find("IDAT") - 4, sound.size() - sound.find("IDAT") + 4);
    const Fixture cases[] = {
        {"bad-crc.png", bad_crc},
        {"bad-filter.png", bad_filter},
        {"truncated-pixel-data.png", sound.substr(0, pixel_data_at + 20)},
        {"too-little-pixel-data.png", rows_too_few},
        {"too-short.png", sound.substr(0, 20)},
        {"huge.png", huge},
    };
    for (const Fixture& c : cases) {
        write(c.file, c.contents);
        EXPECT_FALSE(read_common_png(c.file, Form::own)) << c.file;
        EXPECT_FALSE(read_common_png(c.file, Form::rgba)) << c.file;
        EXPECT_TRUE(QImageReader(QString::fromStdString(c.file)).read().isNull()) << c.file;
        const std::string message = message_of_load(c.file);
        EXPECT_TRUE(message.starts_with(c.file + ": cannot decode: ")) << message;
    }
}

// The reader keeps to the allocation limit the program gives Qt's reader,
// and to one of its own when the program lifts Qt's.
TEST_F(PngFiles, KeepsToTheAllocationLimit)
{
    QImage large(1024, 1024, QImage::Format_RGBA8888);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save("large.png"));
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(2);
    EXPECT_FALSE(read_common_png("large.png", Form::rgba));
    EXPECT_TRUE(message_of_load("large.png").starts_with("large.png: cannot decode: ")) << message_of_load("large.png");
    QImageReader::setAllocationLimit(0);  // no limit, not one of 0 bytes
    EXPECT_TRUE(read_common_png("large.png", Form::rgba));
    QImageReader::setAllocationLimit(previous);
    EXPECT_TRUE(read_common_png("large.png", Form::rgba));
}

}  // namespace
