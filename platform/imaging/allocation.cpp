#include "imaging/allocation.h"

#include <string>
#include <utility>

#include "imaging/picture.h"

namespace imaging {

void throw_out_of_memory(std::string_view operation, QSize size)
{
    throw PictureError(std::string(operation) + ": not enough memory for a picture of " + std::to_string(size.width())
                       + " x " + std::to_string(size.height()));
}

QImage allocate_picture(int width, int height, QImage::Format format, std::string_view operation)
{
    return require_picture(QImage(width, height, format), QSize(width, height), operation);
}

QImage require_picture(QImage made, QSize size, std::string_view operation)
{
    if (made.isNull() && !size.isEmpty())
        throw_out_of_memory(operation, size);
    return made;
}

QPixmap require_pixmap(QPixmap made, QSize size, std::string_view operation)
{
    if (made.isNull() && !size.isEmpty())
        throw_out_of_memory(operation, size);
    return made;
}

// Qt 6.4's in-place conversion from RGBA8888 to RGBX8888 gets colours wrong
// on s390x, big-endian, as seen under qemu-user (a blue of 30 becomes 31,
// and others are off by up to 15), while its copying conversion is right:
// that one pair is copied.
void convert_in_place(QImage& picture, QImage::Format format, std::string_view operation)
{
    const QSize size = picture.size();
    if (picture.format() == QImage::Format_RGBA8888 && format == QImage::Format_RGBX8888) {
        picture = require_picture(std::as_const(picture).convertToFormat(format), size, operation);
        return;
    }
    picture.convertTo(format);
    if (picture.isNull())
        throw_out_of_memory(operation, size);
}

void make_writable(QImage& picture, std::string_view operation)
{
    if (picture.isNull())
        return;
    const QSize size = picture.size();
    // bits() detaches: on a picture that shares its pixels it copies them,
    // and a copy that fails leaves the picture null.
    if (picture.bits() == nullptr)
        throw_out_of_memory(operation, size);
}

}  // namespace imaging
