#include "toolkit/window_icon.h"

#include <algorithm>

#include <QImageReader>

#include "imaging/picture.h"

namespace platform {
namespace {

// A size the reader does not know before decoding is taken to fit.
bool fits_a_window(QSize size)
{
    return !size.isValid() || std::max(size.width(), size.height()) <= largest_window_icon_side;
}

}  // namespace

QIcon load_window_icon(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    QImageReader reader(name);
    QIcon icon;
    const int count = std::max(1, reader.imageCount());
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        // Larger sizes are passed over before they are decoded.
        if (!fits_a_window(reader.size()))
            continue;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        if (fits_a_window(image.size()))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull()) {
        QImageReader first(name);
        const QImage image = first.read();
        if (image.isNull())
            throw imaging::PictureError(path + ": cannot read the window icon: " + first.errorString().toStdString());
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace platform
