/*
 * Paints and writes the small picture set that tests compose from. write_fixture_assets() walks
 * the trait catalogue, gives each layer its rows from band_of() and its colour from
 * fixture_colour(), and saves it through save_fixture(), then adds the body, the blank layer, the
 * thumbnails and the icon. Since a colour depends on the file name alone, a test can name the
 * layer it expects at a pixel.
 */
#include "support/fixture_assets.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "app/trait_catalogue.h"

namespace support {

namespace fs = std::filesystem;

QImage band_layer(int first_row, int last_row, QColor colour, int width, int height)
{
    QImage layer(width, height, QImage::Format_RGBA8888);
    layer.fill(Qt::transparent);
    // A last_row below first_row, as in (0, -1), paints nothing and leaves a transparent picture;
    // rows past the height are cut off.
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
    // std::hash promises equal results only within one run, so tests call this function rather
    // than hold fixed colours.
    const std::size_t hash = std::hash<std::string>{}(file);
    return QColor(static_cast<int>(hash & 0xff), static_cast<int>((hash >> 8) & 0xff), static_cast<int>((hash >> 16) & 0xff));
}

namespace {

struct Band {
    int first_row;
    int last_row;
};

// Hair on top, the face below it, the body over the lower half, and shirt,
// logo and shorts on the body, each in its own rows.
Band band_of(const std::string& key)
{
    // The logo's rows 11 and 12 lie inside the shirt's 10 to 13, so the shirt still shows above
    // and below it.
    static const std::map<std::string, Band> bands{
        {"hair", {0, 3}}, {"face", {4, 7}}, {"shirt", {10, 13}}, {"shirtlogo", {11, 12}}, {"shorts", {14, 16}},
    };
    return bands.at(key);
}

// "Lib/hairthumb-5.png" -> "hairthumb-5"
std::string stem_of(const std::string& file)
{
    return fs::path(file).stem().string();
}

}  // namespace

// Every file that the trait catalogue names.
void write_fixture_assets(const fs::path& folder)
{
    for (const dollwick::TraitRow& row : dollwick::trait_rows()) {
        const std::string file = row.layer_file;
        // The blank layer is written further down, transparent; here it would get a colour.
        if (file == dollwick::blank_layer_file)
            continue;
        const Band band = band_of(row.key);
        save_fixture(band_layer(band.first_row, band.last_row, fixture_colour(file)), folder / file);
    }
    save_fixture(band_layer(8, fixture_height - 1, fixture_colour(dollwick::body_layer_file)),
                 folder / dollwick::body_layer_file);
    save_fixture(band_layer(0, -1, Qt::transparent), folder / dollwick::blank_layer_file);
    for (const dollwick::Thumbnail& thumbnail : dollwick::thumbnails_in_load_order()) {
        QImage picture(6, 5, QImage::Format_RGBA8888);
        picture.fill(fixture_colour(stem_of(thumbnail.file)));
        save_fixture(picture, folder / thumbnail.file);
    }
    QImage icon(32, 32, QImage::Format_RGBA8888);
    icon.fill(QColor(200, 120, 40));
    save_fixture(icon, folder / "icon.png");
    fs::create_directories(folder / "Temp");
}

}  // namespace support
