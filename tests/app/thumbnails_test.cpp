/*
 * Loads the thumbnails from a folder of fixture pictures and checks what comes back by name. With
 * every file there, each picture must have its size and colour; with some missing, the load must
 * throw and leave nothing. The pictures are written and the scratch folder entered before each
 * test body, which names files by paths relative to it.
 */
#include "app/thumbnails.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "imaging/picture.h"
#include "support/fixture_assets.h"
#include "tests/support/scratch_directory.h"

namespace {

using support::fixture_colour;

class ThumbnailsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::write_fixture_assets(scratch.path());
        scratch.enter();
    }
    test_support::ScratchDirectory scratch;
};

// Natural-size buttons keep their file's size, menu entries are 75 x 56;
// both show their file's colour, whichever thread decoded it.
TEST_F(ThumbnailsTest, EveryThumbnailShowsItsFile)
{
    dollwick::Thumbnails thumbnails;
    thumbnails.load();
    const struct {
        const char* name;
        const char* file;
        QSize size;
    } cases[] = {
        {"noneimg", "none", QSize(6, 5)},
        {"shirtimg", "shirtthumb-1", QSize(6, 5)},
        {"pinkshirtimg", "shirtthumb-1", QSize(75, 56)},
        {"grayshirtimg", "shirtthumb-8", QSize(75, 56)},
        {"grayshortimg", "shortthumb-7", QSize(75, 56)},
        {"smilelogoimg", "logothumb-2", QSize(6, 5)},
    };
    for (const auto& c : cases) {
        const QImage shown = thumbnails[c.name].toImage();
        EXPECT_EQ(shown.size(), c.size) << c.name;
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), fixture_colour(c.file)) << c.name;
    }
}

TEST_F(ThumbnailsTest, TheFirstMissingFileInTableOrderIsReportedAndNothingKept)
{
    // Two files go, so that the order matters: the hair thumbnail must be the one named, although
    // the logo's is missing as well.
    std::filesystem::remove("Lib/logothumb-1.png");
    std::filesystem::remove("Lib/hairthumb-3.png");
    dollwick::Thumbnails thumbnails;
    try {
        thumbnails.load();
        FAIL() << "no error";
    } catch (const imaging::PictureError& error) {
        EXPECT_NE(std::string(error.what()).find("Lib/hairthumb-3.png"), std::string::npos) << error.what();
    }
    // This thumbnail's own file is still there, so the throw shows that a failed load drops the
    // good pictures too.
    EXPECT_THROW(thumbnails["noneimg"], std::out_of_range);
}

}  // namespace
