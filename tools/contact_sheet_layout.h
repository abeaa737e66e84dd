// Where the pictures of the contact sheet go: a grid of cells, each as large
// as the largest picture, with a gap between them and around the edge.
#pragma once

#include <vector>

#include <QImage>
#include <QRect>
#include <QSize>

namespace dollwick::contact_sheet {

using PictureRows = std::vector<std::vector<QImage>>;

class SheetLayout {
public:
    // A cell for every picture; rows may be shorter than the longest.
    explicit SheetLayout(const PictureRows& pictures);

    QSize sheet_size() const;
    QRect cell(int row, int column) const;

private:
    static constexpr int gap = 8;
    QSize cell_size_{0, 0};
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace dollwick::contact_sheet
