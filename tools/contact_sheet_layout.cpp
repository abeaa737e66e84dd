/*
 * Measures the pictures once in the constructor; sheet size and cell positions then follow by
 * arithmetic alone.
 */
#include "tools/contact_sheet_layout.h"

#include <algorithm>

namespace dollwick::contact_sheet {

SheetLayout::SheetLayout(const PictureRows& pictures) : rows_(int(pictures.size()))
{
    for (const std::vector<QImage>& row : pictures) {
        columns_ = std::max(columns_, int(row.size()));
        // Width and height grow separately, so the cell may match no single picture.
        for (const QImage& picture : row)
            cell_size_ = cell_size_.expandedTo(picture.size());
    }
}

QSize SheetLayout::sheet_size() const
{
    // Two columns 100 wide need 8 + 2 * 108 = 224.
    return {gap + columns_ * (cell_size_.width() + gap), gap + rows_ * (cell_size_.height() + gap)};
}

QRect SheetLayout::cell(int row, int column) const
{
    return {gap + column * (cell_size_.width() + gap), gap + row * (cell_size_.height() + gap), cell_size_.width(),
            cell_size_.height()};
}

}  // namespace dollwick::contact_sheet
