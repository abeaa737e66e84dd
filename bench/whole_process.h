// Running a program as a whole process and measuring it from outside, as a
// user waits for it: from the call that starts it to its end, and the most
// memory it held. Started with posix_spawn rather than QProcess, which
// starts its children with clone(CLONE_PIDFD), refused by qemu-user.
#pragma once

#include <string>

namespace bench_support {

struct ProcessRun {
    double seconds = 0;     // from starting it until it has been reaped
    double peak_mib = 0;    // its peak resident memory
    bool succeeded = false; // it exited with status 0
};

// Runs `program` without arguments in the working directory, with this
// process's environment and its standard output thrown away, and waits for
// its end. Throws std::system_error when it cannot be started.
ProcessRun run_whole_process(const std::string& program);

}  // namespace bench_support
