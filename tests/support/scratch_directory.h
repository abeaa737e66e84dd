// A fresh temporary directory that a test works in; the previous working
// directory comes back and the directory is removed when the test ends. All
// of a test program's lie in one root folder, removed when the program ends,
// with what its children left there, even those that ended with _Exit; the
// next test program removes the root of one that was killed.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// Makes the test program's root folder of scratch directories now, before
// any test starts a process: a death test's child, which runs the test
// afresh, then finds it even when the test makes its first scratch directory
// in the child alone.
void prepare_scratch_root();

// Removes the root folders in `folder` of test programs that have ended
// without removing their own, as one killed from outside does. Every
// program that makes a root does so first.
void remove_roots_of_ended_programs(const std::filesystem::path& folder);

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
