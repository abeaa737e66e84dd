/*
 * Makes a folder only where XDG_RUNTIME_DIR is unset or empty. Otherwise path_ stays empty, which
 * tells the destructor to leave the variable and its folder alone.
 */
#include "tests/support/private_runtime_directory.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

PrivateRuntimeDirectory::PrivateRuntimeDirectory()
{
    const char* existing = std::getenv("XDG_RUNTIME_DIR");
    if (existing != nullptr && *existing != '\0')
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "dollwick-runtime-XXXXXX").string();
    // mkdtemp makes the folder with mode 0700, as Qt requires of it.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot create a runtime folder");
    // Copied only now, as mkdtemp writes the chosen name over the X's in pattern.
    path_ = pattern;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

PrivateRuntimeDirectory::~PrivateRuntimeDirectory()
{
    if (path_.empty())
        return;
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
