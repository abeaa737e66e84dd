// What Qt wants around a program that runs without a desktop (the tests, the
// benchmarks): a runtime folder of the user's own, which CTest or a bare
// container often lacks, and, on the offscreen platform, silence about the
// one thing it cannot do, passing a window's size limits on to a window
// manager it does not have. Every other message of Qt's still shows.
#pragma once

#include <filesystem>

namespace support {

// Create before the QApplication, keep until after it. Sets XDG_RUNTIME_DIR
// to a fresh folder only the user can enter, for this process and those it
// starts, when it is not set; an existing one is left alone. The folder goes
// at the end.
class HeadlessSession {
public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

private:
    std::filesystem::path runtime_directory_;
};

}  // namespace support
