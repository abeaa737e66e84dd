/*
 * Spawns one program, blocks until that child is reaped, and turns its exit status and resource
 * usage into a ProcessRun. The redirection is prepared before the clock starts, so its set-up
 * stays out of the measured time. Failures to prepare, spawn or wait leave as exceptions; a
 * program that ran badly only clears succeeded.
 */
#include "bench/whole_process.h"

#include <chrono>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench_support {
namespace {

// The posix_spawn family returns its error number instead of setting errno, so the result is
// passed in directly.
void check(int error, const std::string& program)
{
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start " + program);
}

// The program's own lines (the platform name of every scroll strip) would
// otherwise mix into the benchmark's report.
class QuietOutput {
public:
    explicit QuietOutput(const std::string& program)
    {
        check(posix_spawn_file_actions_init(&actions), program);
        check(posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0), program);
    }
    ~QuietOutput() { posix_spawn_file_actions_destroy(&actions); }
    // A copy would destroy the same actions twice.
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

    posix_spawn_file_actions_t actions;
};

}  // namespace

ProcessRun run_whole_process(const std::string& program)
{
    QuietOutput quiet(program);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH: a bare name means the working directory.
    check(posix_spawn(&pid, program.c_str(), &quiet.actions, nullptr, arguments, environ), program);
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait while the child still runs, hence the retry on EINTR. wait4
    // reports this child's usage alone, so earlier runs cannot raise its peak.
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "cannot wait for " + program);
    const auto end = std::chrono::steady_clock::now();
    ProcessRun run;
    run.seconds = std::chrono::duration<double>(end - start).count();
    // Linux counts ru_maxrss in kibibytes.
    run.peak_mib = usage.ru_maxrss / 1024.0;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace bench_support
