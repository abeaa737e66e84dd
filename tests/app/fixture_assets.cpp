/*
 * Writes a set of small PNG pictures into a folder, laid out as Lib, icon.png and an empty Temp.
 * Each character layer is a band of one colour on a transparent ground, and the colour is computed
 * from the file's name, so a test can tell from a pixel which layer it came from. A picture that
 * cannot be saved throws, which ends the writing with the set incomplete.
 */
#include "tests/app/fixture_assets.h"

#include <functional>
#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

// Both rows are inclusive: 0 and 3 fill four rows. Rows past the height are cut off, but first_row
// must not be negative.
QImage band_layer(int first_row, int last_row, QColor colour, int width, int height)
{
    QImage layer(width, height, QImage::Format_RGBA8888);
    layer.fill(Qt::transparent);
    for (int y = first_row; y <= last_row && y < height; ++y)
        for (int x = 0; x < width; ++x)
            layer.setPixelColor(x, y, colour);
    return layer;
}

void save_fixture(const QImage& picture, const fs::path& file)
{
    fs::create_directories(file.parent_path());
    if (!picture.save(QString::fromStdString(file.string()), "PNG"))
        throw std::runtime_error("cannot write fixture " + file.string());
}

// A colour of its own for every file name, opaque.
QColor fixture_colour(const std::string& file)
{
    // The lowest byte gives red, the next green, the third blue: a hash ending in 0x102030 gives
    // (48, 32, 16). Hashes differ between standard libraries, so expected colours must come from
    // this function, not from fixed numbers.
    const std::size_t hash = std::hash<std::string>{}(file);
    return QColor(static_cast<int>(hash & 0xff), static_cast<int>((hash >> 8) & 0xff), static_cast<int>((hash >> 16) & 0xff));
}

namespace {

struct Band {
    const char* prefix;
    int count;
    int first_row;
    int last_row;
};

// Hair on top, the face below it, the body over the lower half, and shirt,
// logo and shorts on the body, each in its own rows.
constexpr Band layer_bands[] = {
    {"hair", 7, 0, 3}, {"face", 5, 4, 7}, {"shirt", 8, 10, 13}, {"logo", 2, 11, 12}, {"shorts", 7, 14, 16},
};

// Listed by name because the numbers don't match the layers: there is no hairthumb-6 or
// facethumb-5, though layers hair-6 and face-5 exist.
constexpr const char* thumbnails[] = {
    "none", "hairthumb-1", "hairthumb-2", "hairthumb-3", "hairthumb-4", "hairthumb-5", "hairthumb-7",
    "facethumb-1", "facethumb-2", "facethumb-3", "facethumb-4", "shirtthumb-1", "shirtthumb-2", "shirtthumb-3",
    "shirtthumb-4", "shirtthumb-5", "shirtthumb-6", "shirtthumb-7", "shirtthumb-8", "shortthumb-1", "shortthumb-2",
    "shortthumb-3", "shortthumb-4", "shortthumb-5", "shortthumb-6", "shortthumb-7", "logothumb-1", "logothumb-2",
};

}  // namespace

void write_fixture_assets(const fs::path& folder)
{
    for (const Band& band : layer_bands)
        for (int number = 1; number <= band.count; ++number) {
            // The colour's key is this whole relative path, while a thumbnail's is its bare name.
            const std::string file = "Lib/" + std::string(band.prefix) + "-" + std::to_string(number) + ".png";
            save_fixture(band_layer(band.first_row, band.last_row, fixture_colour(file)), folder / file);
        }
    save_fixture(band_layer(8, fixture_height - 1, fixture_colour("Lib/basebody.png")), folder / "Lib/basebody.png");
    // The last row lies before the first, so nothing is drawn and the picture stays wholly
    // transparent.
    save_fixture(band_layer(0, -1, Qt::transparent), folder / "Lib/blank.png");
    for (const char* name : thumbnails) {
        QImage thumbnail(6, 5, QImage::Format_RGBA8888);
        thumbnail.fill(fixture_colour(name));
        save_fixture(thumbnail, folder / "Lib" / (std::string(name) + ".png"));
    }
    QImage icon(32, 32, QImage::Format_RGBA8888);
    icon.fill(QColor(200, 120, 40));
    save_fixture(icon, folder / "icon.png");
    fs::create_directories(folder / "Temp");
}

}  // namespace test_support
