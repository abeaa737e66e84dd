#include "Vornakit/splashtool/splash_picture.h"

#include "imaging/picture.h"

namespace splashtool {

QPoint inset_offset(QSize background, QSize inset)
{
    return {background.width() - inset.width(), background.height() - inset.height()};
}

QImage compose_splash(QImage background, const QImage& inset)
{
    const QPoint at = inset_offset(background.size(), inset.size());
    picture::paste_masked(background, inset, at.x(), at.y());
    return background;
}

QImage choose_splash_picture(const std::string& img)
{
    if (img == default_picture_path)
        return picture::load(std::string(default_picture_path));
    // The inset is decoded first, so a missing inset is the error reported
    // even when the background is missing too.
    const QImage inset = picture::load(std::string(inset_path));
    return compose_splash(picture::load(std::string(background_path)), inset);
}

}  // namespace splashtool
