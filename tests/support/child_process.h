// A program that a test starts, started with posix_spawn: QProcess starts
// its children with clone(CLONE_PIDFD), which qemu-user refuses, so a test
// built for another architecture and run under emulation could start none.
// On Windows, with CreateProcess (child_process_windows.cpp): SIGINT and
// SIGTERM come as the console's Ctrl+Break, any other signal as the child's
// end by TerminateProcess, told as that signal.
//
// The child gets the test's environment with the given changes (so the
// sanitizers' settings reach it), reads the given input, and writes into
// pipes that are read while the test waits, both at once, so that a child
// that fills one of them never stalls.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <csignal>
// Windows' C library names no SIGKILL; the tests' children end by it when
// they outlast their time, and are told as ended by it.
#ifndef SIGKILL
#define SIGKILL 9
#endif
#else
#include <sys/types.h>
#endif

namespace test_support {

class ChildProcess {
public:
    // Variables set to a value, or removed where there is none, in the
    // environment that the child takes from this process.
    using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

    // Where the child's standard output goes.
    enum class Output {
        // Into a pipe, read into output().
        pipe,
        // Nowhere: on POSIX the child starts with it closed; on Windows with
        // no handle for it, as a program started from the Start menu or
        // Explorer, to which a closed one is the same.
        closed,
        // Into a pipe whose reader has gone, so that every write fails.
        broken_pipe,
    };

    // Each member has its initialiser, so that a caller names only those
    // it changes: {.working_directory = folder}.
    struct Options {
        EnvironmentChanges environment{};
        // Empty: this process's working directory.
        std::filesystem::path working_directory{};
        // What the child reads on standard input, then the end of the file.
        std::string standard_input{};
        // Empty: standard error into a pipe, read into errors().
        std::filesystem::path standard_error_file{};
        Output standard_output = Output::pipe;
    };

    ChildProcess() = default;
    // Kills the child if it still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program`, looked up in PATH unless it names a folder, once.
    // Throws std::system_error, naming the program, if it cannot be started.
    void start(const std::string& program, const std::vector<std::string>& arguments,
               const Options& options);
    void start(const std::string& program, const std::vector<std::string>& arguments = {});

    // Whether the child has started and not yet ended.
    bool running();

    // Throws std::system_error if the signal cannot be sent, std::logic_error
    // if the child has ended (its process number may be another's by now).
    void send_signal(int signal_number);

    // Reads what the child writes until `condition` holds, which is asked
    // whenever something arrives and every few milliseconds. Returns whether
    // it holds, once it does, the child has ended, or `timeout` has passed.
    bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    // Reads what the child writes until it ends. Returns false if it was
    // still running after `timeout`, and was killed.
    bool wait(std::chrono::milliseconds timeout);

    // How the child ended: the status it exited with, or the signal that
    // ended it (0 if none did). No exit code while it runs.
    std::optional<int> exit_code() const { return exit_code_; }
    int terminating_signal() const { return terminating_signal_; }

    // What the child has written so far.
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }

private:
    void transfer(std::chrono::milliseconds longest_wait);
    // Ends the child at once and waits until it has.
    void kill_and_reap();
    void close_pipes();

    std::string program_;
    bool ended_ = false;
    std::optional<int> exit_code_;
    int terminating_signal_ = 0;
    std::string input_;
    std::string output_;
    std::string errors_;

#ifdef _WIN32
    bool reap(unsigned long wait_ms);
    void end_as_by(int signal_number);

    // The child's process, and this process's ends of its standard streams;
    // null once closed. Its input is written by a thread of its own, since
    // a Windows pipe cannot be written without blocking.
    void* process_ = nullptr;
    void* output_pipe_ = nullptr;
    void* errors_pipe_ = nullptr;
    std::thread input_writer_;
#else
    bool reap(int options);
    void write_input();

    pid_t pid_ = 0;
    // This process's ends of the child's standard streams; -1 once closed.
    int input_fd_ = -1;
    int output_fd_ = -1;
    int errors_fd_ = -1;
    std::size_t input_written_ = 0;
#endif
};

}  // namespace test_support
