#include "toolkit/window_icon.h"

#include <algorithm>

#include <QImageReader>

#include "imaging/picture.h"

namespace platform {

QIcon load_window_icon(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    QIcon icon;
    const int count = std::max(1, reader.imageCount());
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull())
        throw imaging::PictureError(path + ": cannot read the window icon: " + reader.errorString().toStdString());
    return icon;
}

}  // namespace platform
