#include "Vornakit/splashtool/splash_picture.h"

#include <utility>

#include "imaging/picture.h"

namespace splashtool {
namespace {

// The picture library's message about a file starts with the file's name,
// which the splash's error puts in front of the reason itself.
std::string reason_of(const imaging::PictureError& error, std::string_view file)
{
    std::string_view message = error.what();
    const std::string named = std::string(file) + ": ";
    if (message.starts_with(named))
        message.remove_prefix(named.size());
    return std::string(message);
}

QImage load_splash_file(std::string_view file)
{
    try {
        return imaging::load(std::string(file));
    } catch (const imaging::PictureError& error) {
        throw SplashPictureError(std::string(file), reason_of(error, file));
    }
}

}  // namespace

QPoint inset_offset(QSize background, QSize inset)
{
    return {background.width() - inset.width(), background.height() - inset.height()};
}

QImage compose_splash(QImage background, const QImage& inset)
{
    const QPoint at = inset_offset(background.size(), inset.size());
    try {
        imaging::paste_masked(background, inset, at.x(), at.y());
    } catch (const imaging::PictureError& error) {
        throw SplashPictureError(error.what());
    }
    return background;
}

QImage choose_splash_picture(const std::string& img)
{
    if (img == default_picture_path)
        return load_splash_file(default_picture_path);
    // The inset is decoded first, so a missing inset is the error reported
    // even when the background is missing too.
    const QImage inset = load_splash_file(inset_path);
    QImage background = load_splash_file(background_path);
    // Composing two pictures that loaded fails over an inset that cannot
    // serve as a mask, or when memory runs out, as the reason then says;
    // either way the inset's file is the one named.
    try {
        return compose_splash(std::move(background), inset);
    } catch (const SplashPictureError& error) {
        throw SplashPictureError(std::string(inset_path), error.what());
    }
}

}  // namespace splashtool
