#include "app/working_folder.h"

#include <array>
#include <stdexcept>

namespace dollwick {
namespace {

namespace fs = std::filesystem;

// What the program reads from its working directory: the trait pictures and
// the splash background, the splash screen's own pictures, the window icon.
constexpr std::array<const char*, 3> pictures = {"Lib", "Vornakit", "icon.png"};

// Copies the file `source` to `target`, over what is there. MinGW's
// std::filesystem refuses an existing target whatever the copy options say,
// so an old copy is removed first.
void copy_file_over(const fs::path& source, const fs::path& target)
{
    fs::remove(target);
    fs::copy_file(source, target);
}

// The same for a file or a whole folder, whose existing subfolders stay.
void copy_over(const fs::path& source, const fs::path& target)
{
    if (!fs::is_directory(source)) {
        copy_file_over(source, target);
        return;
    }
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path copy = target / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(copy);
        else
            copy_file_over(entry.path(), copy);
    }
}

}  // namespace

WorkingFolder choose_working_folder(const WorkingFolderFacts& facts)
{
    if (facts.installed) {
        if (facts.user_data_folder.empty())
            throw std::runtime_error("the program is installed but LOCALAPPDATA is not set: no folder to work in");
        return {facts.user_data_folder / "Dollwick", true};
    }
    if (facts.pictures_beside)
        return {facts.program_folder, false};
    return {};
}

void prepare_working_folder(const WorkingFolder& chosen, const fs::path& program_folder)
{
    if (chosen.folder.empty())
        return;
    fs::create_directories(chosen.folder);
    if (chosen.copy_pictures) {
        // Copied over at every start, rather than when missing: after an
        // update the user's copy is the new version's. They are half a
        // megabyte.
        for (const char* name : pictures) {
            const fs::path source = program_folder / name;
            if (fs::exists(source))
                copy_over(source, chosen.folder / name);
        }
    }
    fs::create_directories(chosen.folder / "Temp");
}

std::unique_ptr<WorkingFolderLock> enter_working_folder(const fs::path& program_folder,
                                                        const fs::path& user_data_folder)
{
    const WorkingFolderFacts facts{
        program_folder,
        fs::exists(program_folder / installed_marker),
        fs::is_directory(program_folder / "Lib"),
        user_data_folder,
    };
    const WorkingFolder chosen = choose_working_folder(facts);
    const fs::path folder = chosen.folder.empty() ? fs::current_path() : chosen.folder;
    fs::create_directories(folder);
    auto lock = std::make_unique<WorkingFolderLock>(folder);
    prepare_working_folder(chosen, program_folder);
    if (!chosen.folder.empty())
        fs::current_path(chosen.folder);
    return lock;
}

}  // namespace dollwick
