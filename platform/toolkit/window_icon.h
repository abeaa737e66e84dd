#pragma once

#include <string>

#include <QIcon>

namespace platform {

// Every size that an icon file holds, as one window icon. A file that holds
// no readable picture throws imaging::PictureError.
QIcon load_window_icon(const std::string& path);

}  // namespace platform
