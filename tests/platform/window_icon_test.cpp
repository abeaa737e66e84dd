// The window takes the sizes of its icon file that window managers draw.
#include <vector>

#include <QFile>
#include <QList>
#include <QSize>
#include <gtest/gtest.h>

#include "imaging/ico_writer.h"
#include "imaging/picture.h"
#include "tests/support/scratch_directory.h"
#include "toolkit/window_icon.h"

namespace {

// Writes icon files and checks what platform::load_window_icon() makes of them: the list of sizes
// it offers, or an imaging::PictureError that names the file. The expected lists come from
// squares(), and QList compares element by element, so the order of the sizes counts too.
QList<QSize> squares(std::initializer_list<int> sides)
{
    QList<QSize> sizes;
    for (int side : sides)
        sizes.append(QSize(side, side));
    return sizes;
}

void write_file(const char* name, const QByteArray& bytes)
{
    // The file is closed, and so flushed, when `file` goes out of scope: the bytes are on disk
    // before the caller loads them.
    QFile file(name);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(WindowIcon, TakesTheSizesUpTo128Pixels)
{
    test_support::ScratchDirectory scratch;
    imaging::save_ico(imaging::new_rgba(40, 20, {20, 120, 240, 255}), "icon.ico");
    EXPECT_EQ(platform::load_window_icon("icon.ico").availableSizes(), squares({16, 24, 32, 48, 64, 128}));
}

TEST(WindowIcon, AFileOfLargerSizesOnlyGivesItsFirst)
{
    test_support::ScratchDirectory scratch;
    // Both sides are above 128, and the larger comes first, so taking the smallest would give 200
    // and fail.
    write_file("large.ico", imaging::detail::ico_file({imaging::new_rgba(256, 256, {0, 0, 0, 255}),
                                                       imaging::new_rgba(200, 200, {0, 0, 0, 255})}));
    EXPECT_EQ(platform::load_window_icon("large.ico").availableSizes(), squares({256}));
}

TEST(WindowIcon, AFileWithoutAPictureStopsWithItsName)
{
    test_support::ScratchDirectory scratch;
    // The length is given because the bytes hold zeros, at which a C string would end: 6 of
    // header, which announces one picture, and 11 of text.
    write_file("broken.ico", QByteArray("\0\0\1\0\1\0not an icon", 17));
    try {
        platform::load_window_icon("broken.ico");
        ADD_FAILURE() << "no error";
    } catch (const imaging::PictureError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.ico"), std::string::npos) << error.what();
    }
}

}  // namespace
