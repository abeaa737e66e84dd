#include "Vornakit/vornaconsts/path.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "Vornakit/src/vornaconsts/standard_output_line.h"

namespace vornaconsts {
namespace {

namespace fs = std::filesystem;

// The whole listing is read before anything is deleted, so entries created
// meanwhile are not seen.
std::vector<std::string> list_entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == fs::path::preferred_separator)
        return folder + name;
    return folder + static_cast<char>(fs::path::preferred_separator) + name;
}

// unlink(), not std::filesystem::remove(): an entry is deleted as a file, so
// a sub-folder must fail, and a symbolic link goes without what it points to.
void delete_file(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        throw fs::filesystem_error("cannot delete", path, std::error_code(errno, std::system_category()));
}

}  // namespace

Path::Path(std::string path) : raw(std::move(path)) {}

const std::string& Path::rawpath() const
{
    return raw;
}

void Path::remove_all_children(std::initializer_list<std::string> exceptions) const
{
    remove_all_children(std::vector<std::string>(exceptions));
}

void Path::remove_all_children(const std::optional<std::vector<std::string>>& exceptions) const
{
    const std::vector<std::string> spared = exceptions.value_or(std::vector<std::string>{});
    for (const std::string& name : list_entries(raw)) {
        if (std::find(spared.begin(), spared.end(), name) != spared.end())
            continue;
        const std::string path = join(raw, name);
        // The name is for whoever watches; the deletion is what the caller
        // counts on, so a name that cannot be written stops nothing.
        detail::write_line_if_possible(name);
        delete_file(path);
    }
}

}  // namespace vornaconsts
