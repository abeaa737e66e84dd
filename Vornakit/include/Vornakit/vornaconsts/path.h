#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Vornakit/vornaconsts/vorna_constant_type.h"

namespace vornaconsts {

// A folder path, kept exactly as given; a relative one is resolved against
// the working directory each time it is used.
class Path : public VornaConstantType {
public:
    explicit Path(std::string path);

    const std::string& rawpath() const;

    // Deletes, as files, the folder's entries in the order the file system
    // lists them, sparing those whose names are in `exceptions` (exact,
    // case-sensitive). Each name is written to standard output just before
    // its entry is deleted. The first failure (a sub-folder, no permission)
    // throws std::filesystem::filesystem_error and leaves that entry and all
    // later ones in place.
    void remove_all_children(const std::optional<std::vector<std::string>>& exceptions = std::nullopt) const;

    std::string raw;
};

}  // namespace vornaconsts
