/*
 * Writes six small PNGs of different widths, then loads them in batches to show that both the
 * pictures returned and the error reported follow the order of the names.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "platform/picture.h"
#include "tests/support/scratch_directory.h"

namespace {

class LoadAll : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.enter();
        for (int i = 0; i < 6; ++i) {
            // Picture i is 3 + i pixels wide, so a width alone tells which file was loaded: p3.png
            // gives 6 and p5.png gives 8.
            QImage picture(3 + i, 2, QImage::Format_RGBA8888);
            picture.fill(QColor(40 * i, 10, 200, 255));
            picture.save(QString("p%1.png").arg(i));
        }
    }
    test_support::ScratchDirectory scratch;
};

TEST_F(LoadAll, ReturnsThePicturesInTheOrderNamedEvenWhenNamedTwice)
{
    const std::vector<QImage> pictures = picture::load_all({"p3.png", "p0.png", "p3.png", "p5.png", "p1.png"});
    ASSERT_EQ(pictures.size(), 5u);
    const int widths[] = {6, 3, 6, 8, 4};
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(pictures[i].width(), widths[i]) << i;
    EXPECT_EQ(pictures[0], pictures[2]);
}

TEST_F(LoadAll, ReportsTheFirstFailingFileInTheOrderNamed)
{
    // One pass could name the right file by luck if the outcome depended on timing, so twenty must
    // agree.
    for (int attempt = 0; attempt < 20; ++attempt) {
        try {
            picture::load_all({"p0.png", "p1.png", "missing-a.png", "p2.png", "p3.png", "missing-b.png"});
            FAIL() << "no error";
        } catch (const picture::PictureError& error) {
            EXPECT_EQ(std::string(error.what()), "missing-a.png: file not found");
        }
    }
    EXPECT_TRUE(picture::load_all({}).empty());
}

}  // namespace
