// A file the program has written, offered to the user where the program's
// files are out of the user's reach: in a browser they lie in the page's
// own memory, so the page offers the file as a download, as a browser user
// expects of a saved picture. On the desktop the file is where the program
// says it is, and nothing more happens. One source per kind of system:
// offered_file_desktop.cpp, offered_file_browser.cpp.
#pragma once

#include <string>

namespace platform {

// Offers the file at `path` under the name `download_name`. Throws
// std::runtime_error when the browser's copy cannot be read.
void offer_file(const std::string& path, const std::string& download_name);

}  // namespace platform
