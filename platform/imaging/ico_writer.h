// Our own ICO writer. Qt's stores a single image and gets the header wrong
// for pictures above 256 pixels; desktops want one sharp image per size.
#pragma once

#include <vector>

#include <QByteArray>
#include <QIODevice>
#include <QImage>

namespace imaging::detail {

// The sides of the images an icon file holds.
inline constexpr int icon_sides[] = {16, 24, 32, 48, 64, 128, 256};

// `picture` fitted into a transparent square of each side of icon_sides, in
// that order, centred and keeping its proportions.
std::vector<QImage> icon_images(const QImage& picture);

// Writes an ICO file holding the given square pictures, 1 to 256 pixels a
// side, each as a 32-bit image with its alpha, to `device` as it goes.
void write_ico(QIODevice& device, const std::vector<QImage>& icons);

// The same file in memory.
QByteArray ico_file(const std::vector<QImage>& icons);

}  // namespace imaging::detail
