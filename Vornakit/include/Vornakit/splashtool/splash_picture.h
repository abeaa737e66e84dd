// Which picture the splash shows, and how the composed one is made.
#pragma once

#include <string>
#include <string_view>

#include <QImage>
#include <QPoint>
#include <QSize>

#include "Vornakit/splashtool/splash_picture_error.h"

namespace splashtool {

// The default picture, shown exactly as its file holds it.
inline constexpr std::string_view default_picture_path = "Vornakit/thumb.png";

// The composed picture: the inset, with its own alpha as the mask, on the
// bottom-right corner of the background.
inline constexpr std::string_view inset_path = "Vornakit/thumbinset.png";

// With a forward slash on every platform. Written with a backslash, this
// would name "splash.png" in Lib/ only on Windows; everywhere else it would
// name a file called "Lib\splash.png" in the working directory, which does
// not exist, and the composed splash would fail.
inline constexpr std::string_view background_path = "Lib/splash.png";

// Where the inset's top-left corner goes so that its bottom-right corner
// lies on the background's: negative on an axis where the inset is larger,
// so that its bottom-right part is the part that shows.
QPoint inset_offset(QSize background, QSize inset);

// The background with the inset pasted on it, in the background's own pixel
// format. A colour inset without an alpha channel cannot serve as a mask
// (a grey one masks with its grey values) and throws SplashPictureError.
QImage compose_splash(QImage background, const QImage& inset);

// The picture the splash shows for the constructor's `img` argument: the
// default text selects that file unchanged; any other text, whatever it
// names, selects the composed picture, and that file is never opened.
// Missing or undecodable files throw SplashPictureError naming the file, and
// so does a failed composition, naming the inset's.
QImage choose_splash_picture(const std::string& img);

}  // namespace splashtool
