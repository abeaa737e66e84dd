// Contact sheet of the character art: composes representative characters with
// the program's own compositor and lays them out in one PNG, each on the
// preview's blue, so the whole picture set can be reviewed at a glance.
//
//   contact_sheet [output.png]     (default: contact_sheet.png)
//
// The characters are those of contact_sheet_figures.h, one row of the sheet
// for each row there.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/character_composer.h"
#include "tools/contact_sheet_figures.h"
#include "tools/contact_sheet_layout.h"

namespace {

using namespace dollwick::contact_sheet;

PictureRows compose_figures()
{
    PictureRows pictures;
    for (const auto& row : sheet_figures()) {
        pictures.emplace_back();
        for (const dollwick::CharacterTraits& traits : row)
            pictures.back().push_back(dollwick::compose_character(traits));
    }
    return pictures;
}

QImage paint_sheet(const PictureRows& pictures)
{
    const SheetLayout layout(pictures);
    QImage sheet(layout.sheet_size(), QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 48));
    QPainter painter(&sheet);
    for (int r = 0; r < int(pictures.size()); ++r)
        for (int c = 0; c < int(pictures[r].size()); ++c) {
            const QRect cell = layout.cell(r, c);
            painter.fillRect(cell, QColor(0, 0, 255));  // the preview's background
            painter.drawImage(cell.topLeft(), pictures[r][c]);
        }
    return sheet;
}

void save(const QImage& sheet, const QString& file)
{
    if (!sheet.save(file))
        throw std::runtime_error("cannot write " + file.toStdString());
}

}  // namespace

// The layers are read relative to the run directory, as the program reads
// them, so the output path is made absolute before entering it.
int main(int argc, char** argv)
{
    const QString output = QFileInfo(QString::fromLocal8Bit(argc > 1 ? argv[1] : "contact_sheet.png")).absoluteFilePath();
    if (!QDir::setCurrent(QStringLiteral(DOLLWICK_RUN_DIR))) {
        std::fprintf(stderr, "contact_sheet: cannot enter %s\n", DOLLWICK_RUN_DIR);
        return 1;
    }
    try {
        save(paint_sheet(compose_figures()), output);
        std::printf("%s\n", qPrintable(output));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contact_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
