#include "imaging/allocation.h"

#include <string>

#include "imaging/picture.h"

namespace picture {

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

void convert_in_place(QImage& picture, QImage::Format format, std::string_view operation)
{
    const QSize size = picture.size();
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

}  // namespace picture
