// What the splash throws when it cannot have its picture.
#pragma once

#include <stdexcept>
#include <string>

namespace splashtool {

// A splash picture that cannot be loaded, composed or made displayable.
// what() is "<file>: <reason>" for a file that fails ("Lib/splash.png: file
// not found"), and the reason alone where no file is to blame.
class SplashPictureError : public std::runtime_error {
public:
    SplashPictureError(const std::string& file, const std::string& reason);
    explicit SplashPictureError(const std::string& reason);
};

}  // namespace splashtool
