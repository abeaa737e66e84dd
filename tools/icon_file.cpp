// Writes the program's icon file, every usual size from one picture, with
// the program's own ICO writer: the build embeds it in the Windows
// executable, for Explorer and the taskbar.
//
//   icon_file PICTURE.png ICON.ico
#include <cstdio>
#include <exception>

#include "imaging/picture.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: icon_file PICTURE.png ICON.ico\n", stderr);
        return 2;
    }
    try {
        imaging::save_ico(imaging::load_rgba(argv[1]), argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "icon_file: %s\n", error.what());
        return 1;
    }
    return 0;
}
