// XDG_RUNTIME_DIR for a test program that has none: a fresh folder only the
// user can enter, set for the program and the processes it starts, and
// removed again at the end. An existing XDG_RUNTIME_DIR is left alone.
#pragma once

#include <filesystem>

namespace test_support {

class PrivateRuntimeDirectory {
public:
    PrivateRuntimeDirectory();
    ~PrivateRuntimeDirectory();
    PrivateRuntimeDirectory(const PrivateRuntimeDirectory&) = delete;
    PrivateRuntimeDirectory& operator=(const PrivateRuntimeDirectory&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace test_support
