/*
 * Builds the what() text at construction: file, colon, space and reason, or the reason unchanged.
 */
#include "Vornakit/splashtool/splash_picture_error.h"

namespace splashtool {

SplashPictureError::SplashPictureError(const std::string& file, const std::string& reason)
    : std::runtime_error(file + ": " + reason)
{
}

SplashPictureError::SplashPictureError(const std::string& reason) : std::runtime_error(reason) {}

}  // namespace splashtool
