/*
 * Checks the trip of pictures between memory and files: what load makes of broken and well-formed
 * PNGs, how to_rgba and load_rgba follow from it, and what save_png and save_ico leave on disk.
 * The tests on files share a fixture that enters a scratch directory first, so their relative
 * names lead there. QImageReader serves as the reference for PNGs that decode. The last two tests
 * work in memory and need no fixture.
 */
#include <cstdint>
#include <fstream>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

#include "imaging/picture.h"
#include "tests/platform/pixels.h"
#include "tests/platform/png_bytes.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

using imaging::Rgba;
using picture_test::big_endian;
using picture_test::message_of_load;
using picture_test::pixel_at;
using picture_test::png_chunk;
using picture_test::png_header;
using picture_test::png_signature;
using picture_test::rgba_picture;

// GoogleTest builds a new fixture for each test, so each has its own ScratchDirectory.
// SavedPngReadsBackAsTheSameRgba depends on finding no files there but its own.
class PictureFiles : public testing::Test {
protected:
    void SetUp() override { scratch.enter(); }
    test_support::ScratchDirectory scratch;
};

// A well-formed PNG header claiming 100000 x 100000 RGBA pixels (40 GB).
std::string enormous_png()
{
    // An IDAT chunk is present and whole, so the file cannot be refused for ending before its
    // pixel data. The length 8 is passed because the bytes contain zeros, at the first of which a
    // plain C string would end.
    return png_signature + png_header(100000, 100000, 6)
        + png_chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + png_chunk("IEND", "");
}

TEST_F(PictureFiles, LoadErrorsNameThePathAndTheReason)
{
    scratch.write_file("Lib/garbage.png", "this is not a picture");
    scratch.write_file("Lib/enormous.png", enormous_png());
    EXPECT_EQ(message_of_load("Lib/face-1.png"), "Lib/face-1.png: file not found");
    // Files were written into Lib above, so the folder exists, yet loading a folder counts as not
    // found.
    EXPECT_EQ(message_of_load("Lib"), "Lib: file not found");
    EXPECT_TRUE(message_of_load("Lib/garbage.png").starts_with("Lib/garbage.png: cannot decode: ")) << message_of_load("Lib/garbage.png");
    EXPECT_TRUE(message_of_load("Lib/enormous.png").starts_with("Lib/enormous.png: cannot decode: ")) << message_of_load("Lib/enormous.png");
    for (const char* file : {"Lib/face-1.png", "Lib/garbage.png", "Lib/enormous.png"}) {
        try {
            imaging::load_rgba(file);
            ADD_FAILURE() << file << ": no error";
        } catch (const imaging::PictureError& error) {
            EXPECT_EQ(error.what(), message_of_load(file));
        }
    }
}

// A chunk before the pixel data that claims far more than the file holds
// would have Qt's reader allocate all of it; the file is refused first.
TEST_F(PictureFiles, AFileThatEndsBeforeItsPixelDataIsRefusedBeforeQtsReader)
{
    const std::string header = png_signature + png_header(2, 2, 6);
    // The length field promises 0x70000000 bytes, about 1.75 GiB, while only 200 follow it.
    const std::string claims_gigabytes = big_endian(0x70000000u) + "sPLT" + std::string(200, 'x');
    scratch.write_file("short.png", header + claims_gigabytes);
    EXPECT_EQ(message_of_load("short.png"), "short.png: cannot decode: the file ends before its pixel data");
    // The whole chunk takes 19 bytes: 4 of length, 4 of type, 7 of data and 4 of checksum. The
    // first 10 end two letters into "Comment".
    scratch.write_file("cut.png", header + png_chunk("tEXt", "Comment").substr(0, 10));
    EXPECT_EQ(message_of_load("cut.png"), "cut.png: cannot decode: the file ends before its pixel data");
}

// Files decode in their own form; to_rgba keeps their colours and makes
// those without alpha opaque.
TEST_F(PictureFiles, LoadKeepsTheFilesFormAndToRgbaItsColours)
{
    const QImage colours = rgba_picture(2, 1, {{200, 10, 30, 255}, {0, 90, 250, 255}});
    const struct {
        const char* file;
        QImage stored;
        bool has_alpha;
        bool grey;
    } cases[] = {
        {"palette.png", picture_test::palette_picture({qRgb(200, 10, 30), qRgb(0, 90, 250)}), false, false},
        {"grey.png", colours.convertToFormat(QImage::Format_Grayscale8), false, true},
        {"rgb.png", colours.convertToFormat(QImage::Format_RGB888), false, false},
        {"rgba.png", rgba_picture(2, 1, {{200, 10, 30, 128}, {0, 90, 250, 0}}), true, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.stored.save(c.file));
        const QImage loaded = imaging::load(c.file);
        EXPECT_EQ(loaded.hasAlphaChannel(), c.has_alpha) << c.file;
        // isGrayscale() can also be true of a palette picture whose table holds greys, so Indexed8
        // is ruled out to leave only pictures stored as grey.
        EXPECT_EQ(loaded.isGrayscale() && loaded.format() != QImage::Format_Indexed8, c.grey) << c.file;
        const QImage rgba = imaging::to_rgba(loaded);
        ASSERT_EQ(rgba.format(), QImage::Format_RGBA8888);
        // The expected pixels come from the stored picture, not from colours, since the conversion
        // to grey has already changed them.
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(pixel_at(rgba, x, 0), pixel_at(c.stored, x, 0)) << c.file << " at " << x;
    }
    // The loop would also pass for a palette file decoded to plain RGB, so its form is checked
    // here.
    EXPECT_EQ(imaging::load("palette.png").format(), QImage::Format_Indexed8);
}

// Whichever decoder reads a file, the picture is Qt's reader's: the same
// form, pixels and resolution from load, the same RGBA from load_rgba.
TEST_F(PictureFiles, LoadGivesWhatQtsReaderGives)
{
    QImage rgba = rgba_picture(3, 2, {{200, 10, 30, 128}, {0, 90, 250, 0}, {1, 2, 3, 255},
                                      {255, 255, 255, 1}, {9, 8, 7, 254}, {0, 0, 0, 0}});
    // The two resolutions differ so that swapping the axes shows.
    rgba.setDotsPerMeterX(2000);
    rgba.setDotsPerMeterY(5000);
    QImage with_text = rgba;
    with_text.setText("Title", "a figure");
    const struct {
        const char* file;
        QImage stored;
    } cases[] = {
        {"rgba.png", rgba},
        {"rgb.png", rgba.convertToFormat(QImage::Format_RGB888)},
        {"text.png", with_text},
        {"palette.png", picture_test::palette_picture({qRgba(200, 10, 30, 255), qRgba(0, 90, 250, 100)})},
        {"grey.png", rgba.convertToFormat(QImage::Format_Grayscale8)},
        {"deep.png", rgba.convertToFormat(QImage::Format_RGBA64)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.stored.save(c.file));
        const QImage by_qt = QImageReader(c.file).read();
        // Two null pictures compare equal, so a failed read here must stop the test instead of
        // agreeing with a failed load.
        ASSERT_FALSE(by_qt.isNull()) << c.file;
        const QImage loaded = imaging::load(c.file);
        EXPECT_EQ(loaded.format(), by_qt.format()) << c.file;
        EXPECT_EQ(loaded, by_qt) << c.file;
        // QImage's == compares size, format and pixels but not resolution or text, so these need
        // checks of their own.
        EXPECT_EQ(loaded.dotsPerMeterX(), by_qt.dotsPerMeterX()) << c.file;
        EXPECT_EQ(loaded.dotsPerMeterY(), by_qt.dotsPerMeterY()) << c.file;
        EXPECT_EQ(loaded.text(), by_qt.text()) << c.file;
        const QImage as_rgba = imaging::load_rgba(c.file);
        EXPECT_EQ(as_rgba.format(), QImage::Format_RGBA8888) << c.file;
        EXPECT_EQ(as_rgba, imaging::to_rgba(by_qt)) << c.file;
    }
}

TEST_F(PictureFiles, SavedPngReadsBackAsTheSameRgba)
{
    const QImage picture = rgba_picture(3, 1, {{200, 10, 30, 128}, {0, 90, 250, 0}, {1, 2, 3, 255}});
    // A picture of another size takes the name first, so the comparison below passes only if the
    // second save replaces it.
    imaging::save_png(imaging::new_rgba(1, 1, {0, 0, 0, 255}), "character.png");
    imaging::save_png(picture, "character.png");  // replaces the first
    const QImage loaded = imaging::load("character.png");
    EXPECT_TRUE(loaded.hasAlphaChannel());
    EXPECT_EQ(imaging::to_rgba(loaded), picture);
    EXPECT_EQ(QDir(".").entryList(QDir::Files), QStringList{"character.png"}) << "no temporary file is left";
    EXPECT_TRUE(QFileInfo("character.png").permissions().testFlag(QFileDevice::ReadOther))
        << "a saved picture is readable by others, as any the user saves";
}

TEST_F(PictureFiles, SavingIntoAMissingFolderNamesThePath)
{
    try {
        imaging::save_png(imaging::new_rgba(1, 1, {0, 0, 0, 255}), "Temp/character.png");
        FAIL() << "no error";
    } catch (const imaging::PictureError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Temp/character.png: cannot write")) << error.what();
    }
}

TEST_F(PictureFiles, IcoHoldsEveryIconSizeThatQtReadsBack)
{
    // A wide picture, so the icons are letterboxed: opaque middle, clear top.
    imaging::save_ico(imaging::new_rgba(40, 20, {20, 120, 240, 255}), "icon.ico");
    QImageReader reader("icon.ico");
    ASSERT_EQ(reader.imageCount(), 7);
    const int sides[] = {16, 24, 32, 48, 64, 128, 256};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage icon = reader.read();
        ASSERT_EQ(icon.size(), QSize(sides[i], sides[i])) << reader.errorString().toStdString();
        // The 40 x 20 picture is twice as wide as it is high. In the 16-pixel icon it fills 16 x
        // 8, rows 4 to 11, so (8, 8) is opaque and (8, 0) is clear.
        EXPECT_EQ(pixel_at(icon, sides[i] / 2, sides[i] / 2), (Rgba{20, 120, 240, 255})) << sides[i];
        EXPECT_EQ(pixel_at(icon, sides[i] / 2, 0).alpha, 0) << sides[i];
    }
}

TEST(Pictures, NewRgbaIsFilledAndNotBelowOnePixel)
{
    const QImage filled = imaging::new_rgba(3, 2, {1, 2, 3, 4});
    EXPECT_EQ(filled.format(), QImage::Format_RGBA8888);
    // At alpha 4 a premultiplied store would round 1, 2 and 3 down to 0 (3 * 4 / 255 = 0.05), so
    // this also shows that the fill keeps straight alpha.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixel_at(filled, x, y), (Rgba{1, 2, 3, 4}));
    EXPECT_THROW(imaging::new_rgba(0, 2, {}), imaging::PictureError);
}

TEST(Pictures, DisplayableKeepsSizeAndAlpha)
{
    if (test_support::under_node)
        GTEST_SKIP() << "a displayable picture is the GUI's, and node.js has no page for Qt's GUI";
    const QImage picture = rgba_picture(3, 1, {{0, 0, 255, 255}, {255, 0, 0, 0}, {200, 100, 50, 128}});
    // As it is, and prepared on another thread, as the thumbnails are.
    for (const QImage& given : {picture, imaging::prepared_for_display(picture)}) {
        const QPixmap shown = imaging::displayable(QImage(given));
        EXPECT_EQ(shown.size(), QSize(3, 1));
        EXPECT_TRUE(shown.hasAlphaChannel());
        // A pixmap's own format is the platform's choice, so the picture goes through to_rgba
        // before its pixels are compared.
        const QImage back = imaging::to_rgba(shown.toImage());
        EXPECT_EQ(pixel_at(back, 0, 0), (Rgba{0, 0, 255, 255}));
        EXPECT_EQ(pixel_at(back, 1, 0).alpha, 0);
        const Rgba half = pixel_at(back, 2, 0);
        EXPECT_EQ(half.alpha, 128);
        // Through a premultiplied format, red 200 at alpha 128 becomes 200 * 128 / 255 = 100 and
        // returns as 100 * 255 / 128 = 199, hence the tolerance of one.
        EXPECT_NEAR(half.red, 200, 1);
        EXPECT_NEAR(half.green, 100, 1);
        EXPECT_NEAR(half.blue, 50, 1);
    }
}

}  // namespace
