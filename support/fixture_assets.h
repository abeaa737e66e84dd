// A tiny but complete set of the files Dollwick reads, written into a test's
// working directory: every layer 16 x 20 pixels with its own band of one
// colour, so that a composite can be worked out by hand.
#pragma once

#include <filesystem>
#include <string>

#include <QColor>
#include <QImage>

namespace support {

inline constexpr int fixture_width = 16;
inline constexpr int fixture_height = 20;

// Rows [first_row, last_row] of a fixture-sized, otherwise transparent layer.
QImage band_layer(int first_row, int last_row, QColor colour, int width = fixture_width, int height = fixture_height);

void save_fixture(const QImage& picture, const std::filesystem::path& file);

// icon.png, Lib/ with every layer and thumbnail of the trait catalogue, each
// thumbnail 6 x 5 pixels of the fixture colour of its name ("hairthumb-5"),
// and an empty Temp/.
void write_fixture_assets(const std::filesystem::path& folder);

// The fixture colour of layer `file` ("Lib/shirt-2.png"), opaque.
QColor fixture_colour(const std::string& file);

}  // namespace support
