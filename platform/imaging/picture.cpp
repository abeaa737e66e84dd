// Conversions, new pictures and scaling.
#include <cstring>
#include <string>

#include "imaging/allocation.h"
#include "imaging/kernels.h"
#include "imaging/nearest_neighbour.h"
#include "imaging/picture.h"
#include "imaging/pixel_pool.h"
#include "imaging/resampler.h"

namespace imaging {

// new_rgba() copies an Rgba's bytes straight into Format_RGBA8888 lines, which works only while
// the struct has no padding.
static_assert(sizeof(Rgba) == 4, "an Rgba is one RGBA8888 pixel");

namespace {

// In these formats a pixel is an index into a colour table, so averaging neighbours would mix
// indexes, not colours.
bool is_indexed(QImage::Format format)
{
    return format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

void require_size(int width, int height, const char* operation)
{
    if (width < 1 || height < 1)
        throw PictureError(std::string(operation) + ": " + std::to_string(width) + " x " + std::to_string(height)
                           + " is smaller than one pixel");
}

// Pictures with alpha are filtered as straight RGBA and come back as
// RGBA8888; opaque ones are filtered without alpha and return to their own
// format (grey stays grey, RGB stays RGB).
QImage resample_in_own_form(const QImage& picture, int width, int height, Filter filter)
{
    const detail::Kernel& kernel = detail::kernel_for(filter);
    if (picture.hasAlphaChannel())
        return detail::resample(to_rgba(picture), width, height, kernel);
    // RGBX8888 gives the filter the same four-byte pixels as RGBA; the conversion back below drops
    // the fourth byte's role again.
    const QImage opaque = require_picture(picture.convertToFormat(QImage::Format_RGBX8888), picture.size(), "resize");
    QImage scaled = detail::resample(opaque, width, height, kernel);
    convert_in_place(scaled, picture.format(), "resize");
    return scaled;
}

}  // namespace

QImage to_rgba(const QImage& picture)
{
    return require_picture(picture.convertToFormat(QImage::Format_RGBA8888), picture.size(), "convert to RGBA");
}

QImage to_rgba(QImage&& picture)
{
    // Read before the move, since the conversion may take over the picture's pixels and leave it
    // empty.
    const QSize size = picture.size();
    return require_picture(std::move(picture).convertToFormat(QImage::Format_RGBA8888), size, "convert to RGBA");
}

QImage new_rgba(int width, int height, Rgba colour)
{
    require_size(width, height, "new picture");
    QImage created = detail::allocate_pooled_picture(width, height, QImage::Format_RGBA8888, "new picture");
    uchar* first = created.scanLine(0);
    for (int x = 0; x < width; ++x)
        std::memcpy(first + 4 * x, &colour, 4);
    for (int y = 1; y < height; ++y)
        std::memcpy(created.scanLine(y), first, static_cast<std::size_t>(width) * 4);
    return created;
}

QImage resize(const QImage& picture, int width, int height, Filter filter)
{
    require_size(width, height, "resize");
    if (picture.isNull())
        throw PictureError("resize: the picture is empty");
    // This shares the pixels and keeps the format: an ARGB32 picture of the right size comes back
    // as ARGB32, not as RGBA8888.
    if (picture.size() == QSize(width, height))
        return picture;
    // Tested before the alpha channel is looked at: a palette with transparent entries counts as
    // having alpha and would otherwise be filtered as RGBA.
    if (is_indexed(picture.format()))
        return detail::scale_nearest(picture, width, height);
    return resample_in_own_form(picture, width, height, filter);
}

QPixmap displayable(const QImage& picture)
{
    // The pixmap holds the raster engine's premultiplied form, converted
    // once here, so drawing it later needs no conversion.
    return require_pixmap(QPixmap::fromImage(picture), picture.size(), "display");
}

QPixmap displayable(QImage&& picture)
{
    // As in to_rgba(), the size has to be taken before the picture is given away.
    const QSize size = picture.size();
    return require_pixmap(QPixmap::fromImage(std::move(picture)), size, "display");
}

QImage prepared_for_display(const QImage& picture)
{
    // Premultiplying scales each colour by its alpha: red 255 at alpha 128 is stored as 128.
    return require_picture(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), picture.size(),
                           "prepare for display");
}

}  // namespace imaging
