#pragma once

#include <filesystem>
#include <memory>

#include "app/working_folder_lock.h"

namespace dollwick {

// The program reads its pictures from, and writes Temp/ into, its working
// directory. Run from the build tree or through Debian's launcher it is given
// the right one. Started from the Start menu or Explorer on Windows it must
// find its own: installed, the program's folder is in Program Files, which the
// program cannot write, so it works in a folder of the user's own and copies
// its pictures there; unpacked from the portable archive it works in its own
// folder, beside its pictures.
struct WorkingFolderFacts {
    std::filesystem::path program_folder;
    // The installer leaves a marker file beside the program; the portable
    // archive has none.
    bool installed = false;
    // Lib/ is beside the program: a portable folder, or an installed one.
    bool pictures_beside = false;
    // %LOCALAPPDATA% on Windows, empty where it is not set.
    std::filesystem::path user_data_folder;
};

struct WorkingFolder {
    // Empty: the working directory stays as it is.
    std::filesystem::path folder;
    // The pictures are copied from the program's folder into `folder`.
    bool copy_pictures = false;
};

// The name of the installer's marker file beside the program.
inline constexpr const char* installed_marker = "installed.txt";

// Pure: the folder to work in for those facts. Throws std::runtime_error for
// an installed program without a user data folder.
WorkingFolder choose_working_folder(const WorkingFolderFacts& facts);

// Makes `chosen.folder` ready to work in: the pictures copied over any older
// copy when asked, and Temp/ there if there is none. Does nothing for an
// empty folder.
void prepare_working_folder(const WorkingFolder& chosen, const std::filesystem::path& program_folder);

// Chooses the working folder of the program in `program_folder`, takes its
// lock, then prepares and enters it; the lock is held for as long as the
// result lives. A second Dollwick in that folder touches nothing there:
// throws AlreadyRunning (app/working_folder_lock.h) before the pictures are
// copied. Throws std::exception on other failures.
std::unique_ptr<WorkingFolderLock> enter_working_folder(const std::filesystem::path& program_folder,
                                                        const std::filesystem::path& user_data_folder);

}  // namespace dollwick
