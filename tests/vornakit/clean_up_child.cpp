// What the clean-up's tests start with its standard output closed or
// failing, as a program started from a menu has it: empties the folder it is
// given, as Dollwick does at exit, and tells a failure on standard error.
//
//   clean_up_child FOLDER
#include <cstdio>
#include <exception>

#include "Vornakit/vornaconsts.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: clean_up_child FOLDER\n", stderr);
        return 2;
    }
    try {
        vornaconsts::Path(argv[1]).remove_all_children();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clean_up_child: %s\n", error.what());
        return 1;
    }
    return 0;
}
