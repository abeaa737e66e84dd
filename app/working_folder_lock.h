#pragma once

#include <filesystem>
#include <stdexcept>

#include <QLockFile>

namespace dollwick {

// Another Dollwick works in the folder. The message says so, and which
// folder, in the words the user reads.
class AlreadyRunning : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One Dollwick per working folder, on every system. Temp/ holds the running
// one's files and is emptied when it closes, and an installed program copies
// its pictures there at every start: a second one in the same folder would
// delete the first one's picture while it still shows it. A child's double
// click, or one portable folder started twice, gives just that. Two folders,
// two portable copies, run side by side.
class WorkingFolderLock {
public:
    // Takes the lock file in `folder`, which must exist, before anything else
    // is done there. Throws AlreadyRunning while another Dollwick holds it;
    // one left by a Dollwick that was killed, whose process is gone, is taken
    // over. Throws std::runtime_error if the lock cannot be made at all.
    explicit WorkingFolderLock(const std::filesystem::path& folder);

    // The name of the lock file in the working folder.
    static constexpr const char* file_name = "dollwick.lock";

private:
    QLockFile lock_;
};

}  // namespace dollwick
