// A fresh temporary directory that a test works in; the previous working
// directory comes back and the directory is removed when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Makes the directory the process's working directory until destruction.
    void enter();

    // Writes `contents` to a file below the directory, creating folders.
    void write_file(const std::string& relative_path, const std::string& contents = {}) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace test_support
