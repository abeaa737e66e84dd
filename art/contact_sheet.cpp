// Contact sheet of the character art: composes representative characters with
// the program's own compositor and lays them out in one PNG, each on the
// preview's blue, so the whole picture set can be reviewed at a glance.
//
//   contact_sheet [output.png]     (default: contact_sheet.png)
//
// Rows: every hair; every face; every shirt with the Brasslark logo; every
// shirt with the Smile logo; every shorts colour.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/character_composer.h"
#include "app/character_traits.h"
#include "app/trait_catalogue.h"

namespace {

using dollwick::CharacterTraits;

CharacterTraits with(CharacterTraits traits, const std::string& key, const std::string& value)
{
    traits[key] = value;
    return traits;
}

// Every value of a garment but "none".
std::vector<std::string> worn(const std::string& key)
{
    std::vector<std::string> values = dollwick::values_of(key);
    std::erase(values, "none");
    return values;
}

std::vector<std::vector<CharacterTraits>> sheet_rows()
{
    const CharacterTraits plain = dollwick::default_character_traits();
    const std::vector<std::string> shirts = worn("shirt");
    const std::vector<std::string> shorts = worn("shorts");

    std::vector<std::vector<CharacterTraits>> rows(5);
    for (const std::string& hair : dollwick::values_of("hair"))
        rows[0].push_back(with(plain, "hair", hair));
    for (const std::string& face : dollwick::values_of("face"))
        rows[1].push_back(with(plain, "face", face));
    for (std::size_t i = 0; i < shirts.size(); ++i) {
        // Vary hair, face and shorts along the row so that more pairings get seen.
        const char* hairs[] = {"blondspiky", "brown-lcurled", "ewww", "blonde-scurled", "blonde-lcurled", "bald"};
        const char* faces[] = {"happy", "reel", "nerv", "worry", "sad"};
        CharacterTraits t = with(with(plain, "shirt", shirts[i]), "shorts", shorts[(i + 3) % shorts.size()]);
        t = with(with(t, "hair", hairs[i % 6]), "face", faces[i % 5]);
        rows[2].push_back(with(t, "shirtlogo", "brasslark"));
        rows[3].push_back(with(with(t, "shirtlogo", "smile"), "hair", hairs[(i + 2) % 6]));
    }
    for (const std::string& colour : shorts)
        rows[4].push_back(with(plain, "shorts", colour));
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString output = QFileInfo(QString::fromLocal8Bit(argc > 1 ? argv[1] : "contact_sheet.png")).absoluteFilePath();
    if (!QDir::setCurrent(QStringLiteral(DOLLWICK_RUN_DIR))) {
        std::fprintf(stderr, "contact_sheet: cannot enter %s\n", DOLLWICK_RUN_DIR);
        return 1;
    }
    try {
        const auto rows = sheet_rows();
        const int gap = 8;
        std::vector<std::vector<QImage>> pictures;
        int cell_w = 0, cell_h = 0, columns = 0;
        for (const auto& row : rows) {
            pictures.emplace_back();
            for (const CharacterTraits& traits : row) {
                pictures.back().push_back(dollwick::compose_character(traits));
                cell_w = std::max(cell_w, pictures.back().back().width());
                cell_h = std::max(cell_h, pictures.back().back().height());
            }
            columns = std::max(columns, int(row.size()));
        }
        QImage sheet(gap + columns * (cell_w + gap), gap + int(rows.size()) * (cell_h + gap), QImage::Format_RGB32);
        sheet.fill(QColor(40, 40, 48));
        QPainter painter(&sheet);
        for (int r = 0; r < int(pictures.size()); ++r)
            for (int c = 0; c < int(pictures[r].size()); ++c) {
                const QRect cell(gap + c * (cell_w + gap), gap + r * (cell_h + gap), cell_w, cell_h);
                painter.fillRect(cell, QColor(0, 0, 255));  // the preview's background
                painter.drawImage(cell.topLeft(), pictures[r][c]);
            }
        painter.end();
        if (!sheet.save(output)) {
            std::fprintf(stderr, "contact_sheet: cannot write %s\n", qPrintable(output));
            return 1;
        }
        std::printf("%s\n", qPrintable(output));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contact_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
