#pragma once

#include <string>

#include <QIcon>

namespace platform {

// The sizes of an icon file up to largest_window_icon_side, as one window
// icon; a file that holds only larger ones gives its first. A file that
// holds no readable picture throws imaging::PictureError.
QIcon load_window_icon(const std::string& path);

// Window managers draw a window's icon at 16 to 64 pixels and task switchers
// at up to 128 (64 at scale 2), scaling down anything larger. On X11 every
// size of a window icon is converted and sent to the server at every start;
// the 256-pixel size of Dollwick's icon file is three quarters of its
// pixels, and it cost the first frame about 3 ms.
inline constexpr int largest_window_icon_side = 128;

}  // namespace platform
