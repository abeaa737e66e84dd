// The picture set that the build renders into the run directory: every file
// the program reads is there and decodes, and the sizes fit together.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/character_composer.h"
#include "app/character_traits.h"
#include "app/trait_catalogue.h"
#include "imaging/picture.h"

namespace {

QString run_path(const std::string& file)
{
    return QStringLiteral(DOLLWICK_RUN_DIR "/") + QString::fromStdString(file);
}

QImage read(const std::string& file)
{
    QImageReader reader(run_path(file));
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << file << ": " << reader.errorString().toStdString();
    return image;
}

const std::vector<std::string> other_files = {"icon.png", "Lib/splash.png", "Vornakit/thumb.png",
                                              "Vornakit/thumbinset.png"};

// Every file that the trait catalogue names is rendered, and every picture
// rendered into the asset folder is one of the catalogue's or another the
// program reads.
TEST(Art, TheBuildRendersExactlyTheFilesTheProgramReads)
{
    std::ifstream list(DOLLWICK_BINARY_DIR "/art/rendered_pictures.txt");
    ASSERT_TRUE(list) << "no list of the rendered pictures";
    std::set<std::string> rendered;
    for (std::string file; std::getline(list, file);)
        if (!file.empty())
            rendered.insert(file);
    const std::vector<std::string> named = dollwick::catalogue_files();
    std::set<std::string> read(named.begin(), named.end());
    read.insert(other_files.begin(), other_files.end());
    EXPECT_EQ(rendered, read);
}

TEST(Art, EveryPictureTheProgramReadsDecodes)
{
    for (const auto& files : {dollwick::catalogue_files(), other_files})
        for (const std::string& file : files)
            read(file);
}

// The program decodes the art with its own PNG decoder: every file comes out
// as Qt's reader gives it, in the same form and as the same RGBA.
TEST(Art, ProgramDecodesEveryPictureAsQtsReaderDoes)
{
    for (const auto& files : {dollwick::catalogue_files(), other_files})
        for (const std::string& file : files) {
            const QImage by_qt = read(file);
            const QImage loaded = imaging::load(run_path(file).toStdString());
            EXPECT_EQ(loaded.format(), by_qt.format()) << file;
            EXPECT_EQ(loaded, by_qt) << file;
            EXPECT_EQ(imaging::load_rgba(run_path(file).toStdString()), imaging::to_rgba(by_qt)) << file;
        }
}

TEST(Art, LayersHaveTheBodysSizeAndBlankIsEmpty)
{
    const QSize body = read("Lib/basebody.png").size();
    ASSERT_LE(body.height(), 340);
    for (const dollwick::TraitRow& row : dollwick::trait_rows())
        EXPECT_EQ(read(row.layer_file).size(), body) << row.layer_file;

    const QImage blank = read("Lib/blank.png").convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_EQ(qAlpha(blank.pixel(x, y)), 0) << "at " << x << ", " << y;
}

TEST(Art, ThumbnailsShareOneSizeInRange)
{
    const QSize size = read("Lib/none.png").size();
    EXPECT_GE(size.width(), 48);
    EXPECT_LE(size.width(), 80);
    EXPECT_GE(size.height(), 48);
    EXPECT_LE(size.height(), 80);
    for (const dollwick::Thumbnail& thumbnail : dollwick::thumbnails_in_load_order())
        EXPECT_EQ(read(thumbnail.file).size(), size) << thumbnail.file;
}

TEST(Art, IconIsSquareAndSplashInsetHasAlpha)
{
    EXPECT_EQ(read("icon.png").size(), QSize(256, 256));
    EXPECT_TRUE(read("Vornakit/thumbinset.png").hasAlphaChannel());
    const QImage background = read("Lib/splash.png");
    const QImage inset = read("Vornakit/thumbinset.png");
    EXPECT_LE(inset.width(), background.width());
    EXPECT_LE(inset.height(), background.height());
}

// The hair layer is copied into the picture, so around the figure the
// composite is transparent; checked for every hair with and without clothes.
TEST(Art, CompositeCornersAreTransparentForEveryHair)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(DOLLWICK_RUN_DIR)));
    for (const std::string& hair : dollwick::values_of("hair"))
        for (const char* clothes : {"none", "rainbow"}) {
            dollwick::CharacterTraits traits = dollwick::default_character_traits();
            traits["hair"] = hair;
            if (std::string(clothes) != "none") {
                traits["shirt"] = clothes;
                traits["shorts"] = "gray";
                traits["shirtlogo"] = "smile";
            }
            const QImage picture = dollwick::compose_character(traits);
            const int right = picture.width() - 1, bottom = picture.height() - 1;
            for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
                EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << hair << " " << clothes;
        }
    QDir::setCurrent(previous);
}

}  // namespace
