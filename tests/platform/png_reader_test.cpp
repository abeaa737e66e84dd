#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

#include "imaging/picture.h"
#include "imaging/png_reader.h"
#include "tests/platform/pixels.h"
#include "tests/platform/png_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

using picture_test::message_of_load;

using imaging::detail::Form;
using imaging::detail::PngReading;
using Outcome = imaging::detail::PngReading::Outcome;
using namespace picture_test;

PngReading reading_of(const std::string& file, Form form)
{
    QFile opened(QString::fromStdString(file));
    EXPECT_TRUE(opened.open(QIODevice::ReadOnly)) << file;
    return imaging::detail::read_common_png(opened, file, form);
}

// The picture, if our reader decodes the file.
std::optional<QImage> decoded(const std::string& file, Form form)
{
    PngReading reading = reading_of(file, form);
    return reading.outcome == Outcome::decoded ? std::optional(std::move(reading.picture)) : std::nullopt;
}

void expect_read_as_qt_reads_it(const std::string& file)
{
    const QImage by_qt = QImageReader(QString::fromStdString(file)).read();
    ASSERT_FALSE(by_qt.isNull()) << file;
    const std::optional<QImage> as_qt = decoded(file, Form::as_qt_reads);
    ASSERT_TRUE(as_qt) << file << " is left to another reader";
    EXPECT_EQ(as_qt->format(), by_qt.format()) << file;
    EXPECT_EQ(*as_qt, by_qt) << file;
    EXPECT_EQ(as_qt->dotsPerMeterX(), by_qt.dotsPerMeterX()) << file;
    EXPECT_EQ(as_qt->dotsPerMeterY(), by_qt.dotsPerMeterY()) << file;
    const std::optional<QImage> rgba = decoded(file, Form::rgba);
    ASSERT_TRUE(rgba) << file;
    EXPECT_EQ(rgba->format(), QImage::Format_RGBA8888) << file;
    EXPECT_EQ(*rgba, imaging::to_rgba(by_qt)) << file;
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
        for (const Form form : {Form::as_qt_reads, Form::rgba})
            if (const std::optional<QImage> own = decoded(c.file, form)) {
                EXPECT_EQ(own->dotsPerMeterX(), by_qt.dotsPerMeterX()) << c.file;
                EXPECT_EQ(own->dotsPerMeterY(), by_qt.dotsPerMeterY()) << c.file;
            }
    }
    expect_read_as_qt_reads_it("before.png");
}

// Files that are damaged, or that claim more than may be allocated, are not
// decoded by ours; load refuses them with a reason, as Qt's reader does.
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
        EXPECT_FALSE(decoded(c.file, Form::as_qt_reads)) << c.file;
        EXPECT_FALSE(decoded(c.file, Form::rgba)) << c.file;
        EXPECT_TRUE(QImageReader(QString::fromStdString(c.file)).read().isNull()) << c.file;
        const std::string message = message_of_load(c.file);
        EXPECT_TRUE(message.starts_with(c.file + ": cannot decode: ")) << message;
    }
}

// One walk tells whether ours decodes a file, leaves it to Qt's reader, or
// finds it cut short before its pixel data: on past a chunk that ours does
// not take, and through a file too large to be read whole, of which only the
// chunks' lengths and types are read.
TEST_F(PngFiles, TellsWhatBecomesOfAFile)
{
    const std::string sound = filtered_png(6, {0});
    const std::string header = sound.substr(0, sound.find("IDAT") - 4);
    const std::string pixel_data = sound.substr(header.size(), sound.size() - header.size() - 12);
    const std::string end = png_chunk("IEND", "");
    const std::string comment = png_chunk("tEXt", std::string("Comment\0a figure", 16));
    // Over the file size limit that an allocation limit of 1 MB makes.
    const std::string large_comment = png_chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(1100000, 'x'));
    std::string damaged_time = png_chunk("tIME", std::string(7, '\1'));
    damaged_time.back() ^= 0x01;
    const std::string claims_gigabytes = big_endian(0x70000000u) + "sPLT" + std::string(200, 'x');
    const struct {
        Fixture fixture;
        Outcome outcome;
    } cases[] = {
        {{"sound.png", sound}, Outcome::decoded},
        {{"not-png.png", "GIF89a, or anything else"}, Outcome::left_to_qt},
        {{"comment.png", header + comment + pixel_data + end}, Outcome::left_to_qt},
        {{"cut-after-pixel-data.png", header + pixel_data + comment.substr(0, 10)}, Outcome::left_to_qt},
        {{"bad-crc-then-cut.png", header + damaged_time + claims_gigabytes}, Outcome::ends_before_pixel_data},
        {{"large.png", header + large_comment + pixel_data + end}, Outcome::left_to_qt},
        {{"large-then-cut.png", header + large_comment + claims_gigabytes}, Outcome::ends_before_pixel_data},
    };
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    for (const auto& c : cases) {
        write(c.fixture.file, c.fixture.contents);
        for (const Form form : {Form::as_qt_reads, Form::rgba})
            EXPECT_EQ(reading_of(c.fixture.file, form).outcome, c.outcome) << c.fixture.file;
    }
    // Qt's reader reads from the start what ours walked through.
    EXPECT_EQ(message_of_load("large.png"), "no error");
    EXPECT_EQ(message_of_load("large-then-cut.png"), "large-then-cut.png: cannot decode: the file ends before its pixel data");
    QImageReader::setAllocationLimit(previous);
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
    EXPECT_FALSE(decoded("large.png", Form::rgba));
    EXPECT_TRUE(message_of_load("large.png").starts_with("large.png: cannot decode: ")) << message_of_load("large.png");
    QImageReader::setAllocationLimit(0);  // no limit, not one of 0 bytes
    EXPECT_TRUE(decoded("large.png", Form::rgba));
    QImageReader::setAllocationLimit(previous);
    EXPECT_TRUE(decoded("large.png", Form::rgba));
}

}  // namespace
