#include "tests/support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;


[[noreturn]] void fail(int error_number, const std::string& what)
{
    throw std::system_error(error_number, std::generic_category(), what);
}

void close_descriptor(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A pipe whose ends close on exec, so that no other child inherits them; the
// end the parent keeps reads and writes without blocking.
struct StreamPipe {
    StreamPipe(const std::string& program, bool parent_reads)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            fail(errno, "cannot make a pipe for " + program);
        read_end = ends[0];
        write_end = ends[1];
        const int parent_end = parent_reads ? read_end : write_end;
        if (::fcntl(parent_end, F_SETFL, O_NONBLOCK) != 0)
            fail(errno, "cannot make a pipe for " + program);
    }
    ~StreamPipe()
    {
        close_descriptor(read_end);
        close_descriptor(write_end);
    }
    StreamPipe(const StreamPipe&) = delete;
    StreamPipe& operator=(const StreamPipe&) = delete;

    // Hands `end` over to the caller.
    static int take(int& end) { return std::exchange(end, -1); }

    int read_end = -1;
    int write_end = -1;
};

// posix_spawn's own functions return an error number rather than set errno.
void check_spawn_call(int result, const std::string& program)
{
    if (result != 0)
        fail(result, "cannot start " + program);
}

struct SpawnActions {
    explicit SpawnActions(const std::string& program) : program(program)
    {
        check_spawn_call(posix_spawn_file_actions_init(&actions), program);
    }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void use_as(int fd, int standard_fd)
    {
        check_spawn_call(posix_spawn_file_actions_adddup2(&actions, fd, standard_fd), program);
    }
    void close(int standard_fd) { check_spawn_call(posix_spawn_file_actions_addclose(&actions, standard_fd), program); }
    void write_into_file(int standard_fd, const std::filesystem::path& file)
    {
        check_spawn_call(posix_spawn_file_actions_addopen(&actions, standard_fd, file.c_str(),
                                                          O_WRONLY | O_CREAT | O_TRUNC, 0644),
                         program);
    }
    void change_directory(const std::filesystem::path& folder)
    {
        check_spawn_call(posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()), program);
    }

    const std::string& program;
    posix_spawn_file_actions_t actions;
};

struct SpawnAttributes {
    explicit SpawnAttributes(const std::string& program) : program(program)
    {
        check_spawn_call(posix_spawnattr_init(&attributes), program);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // The child starts with no signal blocked, and with the signals that
    // tests send, or that end a writer whose reader has gone, at their
    // defaults, whatever this process inherited: a shell starts its
    // background jobs with SIGINT ignored.
    void start_signals_at_defaults()
    {
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM})
            sigaddset(&defaults, signal_number);
        check_spawn_call(posix_spawnattr_setsigmask(&attributes, &none), program);
        check_spawn_call(posix_spawnattr_setsigdefault(&attributes, &defaults), program);
        check_spawn_call(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF),
                         program);
    }

    const std::string& program;
    posix_spawnattr_t attributes;
};

// posix_spawnp tells that it found no program only where the child shares
// the parent's memory until it runs the program; qemu-user starts every
// child as a fork, and there the child would seem to start and exit with
// 127. So the program is looked up here, alike on every architecture.
std::string executable_path(const std::string& program)
{
    if (program.find('/') != std::string::npos) {
        if (::access(program.c_str(), X_OK) != 0)
            fail(errno, "cannot start " + program);
        return program;
    }
    const char* search_path = std::getenv("PATH");
    const std::string_view folders = search_path != nullptr ? search_path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t begin = 0; begin <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', begin), folders.size());
        const std::string_view folder = folders.substr(begin, end - begin);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
        std::error_code ignored;
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate, ignored))
            return candidate;
        begin = end + 1;
    }
    fail(ENOENT, "cannot start " + program + ", looked for in PATH");
}

std::vector<std::string> child_environment(const ChildProcess::EnvironmentChanges& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!changes.contains(std::string(text.substr(0, text.find('=')))))
            entries.emplace_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value)
            entries.push_back(name + "=" + *value);
    return entries;
}

// The null-terminated list of C strings that exec takes.
std::vector<char*> as_exec_list(std::vector<std::string>& strings)
{
    std::vector<char*> list;
    for (std::string& text : strings)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// Reads what `fd` holds now into `text`; closes it at the end of the file.
void read_available(int& fd, std::string& text, const std::string& program)
{
    char buffer[65536];
    while (fd >= 0) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0)
            close_descriptor(fd);
        else if (errno == EAGAIN)
            return;
        else if (errno != EINTR)
            fail(errno, "cannot read what " + program + " writes");
    }
}

// A child that ends without reading all its input must not end this process
// with SIGPIPE: the signal is held back while writing and, if the write
// raised it, taken before it is let through again.
ssize_t write_holding_back_sigpipe(int fd, const char* data, std::size_t size)
{
    sigset_t broken_pipe;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &broken_pipe, &previous);
    const ssize_t written = ::write(fd, data, size);
    const int write_error = errno;
    if (written < 0 && write_error == EPIPE) {
        const timespec no_wait{0, 0};
        sigtimedwait(&broken_pipe, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = write_error;
    return written;
}

}  // namespace

ChildProcess::~ChildProcess()
{
    if (pid_ != 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close_pipes();
}

void ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const Options& options)
{
    if (pid_ != 0)
        throw std::logic_error("test_support::ChildProcess: " + program_ + " was started already");
    const std::string path = executable_path(program);

    StreamPipe input(program, false);
    StreamPipe output(program, true);
    StreamPipe errors(program, true);
    SpawnActions actions(program);
    actions.use_as(input.read_end, STDIN_FILENO);
    if (options.standard_output == Output::closed) {
        actions.close(STDOUT_FILENO);
    } else {
        actions.use_as(output.write_end, STDOUT_FILENO);
        if (options.standard_output == Output::broken_pipe)
            close_descriptor(output.read_end);
    }
    if (options.standard_error_file.empty())
        actions.use_as(errors.write_end, STDERR_FILENO);
    else
        actions.write_into_file(STDERR_FILENO, options.standard_error_file);
    if (!options.working_directory.empty())
        actions.change_directory(options.working_directory);
    SpawnAttributes attributes(program);
    attributes.start_signals_at_defaults();

    std::vector<std::string> argument_list{program};
    argument_list.insert(argument_list.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = child_environment(options.environment);
    pid_t pid = 0;
    check_spawn_call(posix_spawn(&pid, path.c_str(), &actions.actions, &attributes.attributes,
                                 as_exec_list(argument_list).data(), as_exec_list(environment).data()),
                     program);

    // The child's ends close with the pipes; from here on, ours are ours.
    program_ = program;
    pid_ = pid;
    input_fd_ = StreamPipe::take(input.write_end);
    output_fd_ = StreamPipe::take(output.read_end);
    errors_fd_ = StreamPipe::take(errors.read_end);
    input_ = options.standard_input;
    write_input();
}

bool ChildProcess::running()
{
    return pid_ != 0 && !ended_ && !reap(WNOHANG);
}

void ChildProcess::send_signal(int signal_number)
{
    if (pid_ == 0 || ended_)
        throw std::logic_error("test_support::ChildProcess: cannot send a signal to " +
                               (program_.empty() ? std::string("a child not started") : program_ + ", which has ended"));
    if (::kill(pid_, signal_number) != 0)
        fail(errno, "cannot send signal " + std::to_string(signal_number) + " to " + program_);
}

bool ChildProcess::reap(int options)
{
    int status = 0;
    pid_t result = 0;
    do
        result = ::waitpid(pid_, &status, options);
    while (result < 0 && errno == EINTR);
    if (result < 0)
        fail(errno, "cannot wait for " + program_);
    if (result == 0)
        return false;
    ended_ = true;
    if (WIFEXITED(status))
        exit_code_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        terminating_signal_ = WTERMSIG(status);
    return true;
}

void ChildProcess::kill_and_reap()
{
    ::kill(pid_, SIGKILL);
    reap(0);
}

// Waits at most `longest_wait` for the child to write or read, then moves
// whatever can be moved on every pipe, so that none of them fills up.
void ChildProcess::transfer(milliseconds longest_wait)
{
    pollfd pipes[3];
    nfds_t count = 0;
    for (const int fd : {output_fd_, errors_fd_})
        if (fd >= 0)
            pipes[count++] = {fd, POLLIN, 0};
    if (input_fd_ >= 0)
        pipes[count++] = {input_fd_, POLLOUT, 0};
    if (::poll(pipes, count, static_cast<int>(longest_wait.count())) < 0 && errno != EINTR)
        fail(errno, "cannot wait for what " + program_ + " writes");
    read_available(output_fd_, output_, program_);
    read_available(errors_fd_, errors_, program_);
    write_input();
}

void ChildProcess::write_input()
{
    while (input_fd_ >= 0 && input_written_ < input_.size()) {
        const ssize_t written =
            write_holding_back_sigpipe(input_fd_, input_.data() + input_written_, input_.size() - input_written_);
        if (written >= 0)
            input_written_ += static_cast<std::size_t>(written);
        else if (errno == EAGAIN)
            return;
        else if (errno == EPIPE)
            break;  // The child has closed its input: the rest is not wanted.
        else if (errno != EINTR)
            fail(errno, "cannot write the input of " + program_);
    }
    close_descriptor(input_fd_);
}

void ChildProcess::close_pipes()
{
    close_descriptor(input_fd_);
    close_descriptor(output_fd_);
    close_descriptor(errors_fd_);
}

}  // namespace test_support
