#include "tests/support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include <windows.h>

namespace test_support {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;


[[noreturn]] void fail(const std::string& what)
{
    const DWORD error = GetLastError();
    // Tests ask for the portable condition of a program that is not there.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY)
        throw std::system_error(ENOENT, std::generic_category(), what);
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

void close_handle(void*& handle)
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

std::wstring wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

// One argument as the C runtime splits a command line again: in quotes,
// with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        result += character;
    }
    result.append(2 * backslashes, L'\\');
    return result + L"\"";
}

std::wstring command_line(const std::string& program, const std::vector<std::string>& arguments)
{
    std::wstring line = quoted(wide(program));
    for (const std::string& argument : arguments)
        line += L" " + quoted(wide(argument));
    return line;
}

bool same_name(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                        static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with the changes, as the block CreateProcess
// takes. Windows' variable names ignore case.
std::wstring child_environment(const ChildProcess::EnvironmentChanges& changes)
{
    std::vector<std::pair<std::wstring, std::wstring>> changed;
    for (const auto& [name, value] : changes)
        changed.emplace_back(wide(name), value ? wide(*value) : std::wstring());
    std::wstring block;
    wchar_t* const strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        // Entries such as "=C:=C:\folder" start with their "=".
        const std::wstring_view name = text.substr(0, text.find(L'=', 1));
        if (std::none_of(changed.begin(), changed.end(), [&](const auto& change) { return same_name(change.first, name); }))
            block.append(text).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
    for (const auto& [name, value] : changes)
        if (value)
            block.append(wide(name + "=" + *value)).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// A pipe whose child end the child inherits and whose parent end it does not.
struct StreamPipe {
    StreamPipe(const std::string& program, bool parent_reads, DWORD size = 0)
    {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE read = nullptr;
        HANDLE write = nullptr;
        if (!CreatePipe(&read, &write, &inheritable, size))
            fail("cannot make a pipe for " + program);
        read_end = read;
        write_end = write;
        if (!SetHandleInformation(parent_reads ? read_end : write_end, HANDLE_FLAG_INHERIT, 0))
            fail("cannot make a pipe for " + program);
    }
    ~StreamPipe()
    {
        close_handle(read_end);
        close_handle(write_end);
    }
    StreamPipe(const StreamPipe&) = delete;
    StreamPipe& operator=(const StreamPipe&) = delete;

    void* read_end = nullptr;
    void* write_end = nullptr;
};

HANDLE file_for_errors(const std::filesystem::path& file, const std::string& program)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail("cannot open " + file.string() + " for " + program);
    return handle;
}

// Reads what `pipe` holds now into `text`; closes it once every writer has.
void read_available(void*& pipe, std::string& text)
{
    while (pipe != nullptr) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            close_handle(pipe);
            return;
        }
        if (available == 0)
            return;
        const std::size_t before = text.size();
        text.resize(before + available);
        DWORD count = 0;
        if (!ReadFile(pipe, text.data() + before, available, &count, nullptr)) {
            text.resize(before);
            close_handle(pipe);
            return;
        }
        text.resize(before + count);
    }
}

}  // namespace

ChildProcess::~ChildProcess()
{
    if (process_ != nullptr && !ended_) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
    }
    close_pipes();
    close_handle(process_);
}

void ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const Options& options)
{
    if (process_ != nullptr)
        throw std::logic_error("test_support::ChildProcess: " + program_ + " was started already");

    // The input pipe holds all of the input, so that the writer never waits
    // on a child that ends without reading it.
    StreamPipe input(program, false, static_cast<DWORD>(options.standard_input.size() + 4096));
    StreamPipe output(program, true);
    StreamPipe errors(program, true);
    void* errors_file = options.standard_error_file.empty() ? nullptr
                                                             : file_for_errors(options.standard_error_file, program);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.read_end;
    if (options.standard_output == Output::broken_pipe)
        close_handle(output.read_end);
    startup.hStdOutput = options.standard_output == Output::closed ? nullptr : output.write_end;
    startup.hStdError = errors_file != nullptr ? errors_file : errors.write_end;
    std::wstring line = command_line(program, arguments);
    std::wstring environment = child_environment(options.environment);
    const std::wstring folder = options.working_directory.empty() ? std::wstring() : options.working_directory.wstring();
    PROCESS_INFORMATION started{};
    // A process group of its own, which the console's Ctrl+Break can be
    // sent to (send_signal) without reaching this process.
    const BOOL created = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP,
                                        environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup,
                                        &started);
    if (!created) {
        const DWORD error = GetLastError();
        close_handle(errors_file);
        SetLastError(error);
        fail("cannot start " + program);
    }
    close_handle(errors_file);
    CloseHandle(started.hThread);

    program_ = program;
    process_ = started.hProcess;
    output_pipe_ = std::exchange(output.read_end, nullptr);
    errors_pipe_ = std::exchange(errors.read_end, nullptr);
    input_ = options.standard_input;
    input_writer_ = std::thread([pipe = std::exchange(input.write_end, nullptr), this]() mutable {
        // A child that ends without reading its input breaks the pipe:
        // the rest is not wanted.
        for (std::size_t written = 0; written < input_.size();) {
            DWORD count = 0;
            const DWORD size = static_cast<DWORD>(std::min<std::size_t>(input_.size() - written, 1 << 16));
            if (!WriteFile(pipe, input_.data() + written, size, &count, nullptr))
                break;
            written += count;
        }
        close_handle(pipe);
    });
}

bool ChildProcess::running()
{
    return process_ != nullptr && !ended_ && !reap(0);
}

void ChildProcess::send_signal(int signal_number)
{
    if (process_ == nullptr || ended_)
        throw std::logic_error("test_support::ChildProcess: cannot send a signal to " +
                               (program_.empty() ? std::string("a child not started") : program_ + ", which has ended"));
    // What a terminal's user does to ask a program to end: Ctrl+Break in
    // its console, which the child shares, as Windows' Ctrl+C does not
    // reach a process group of its own. The child may handle it, and then
    // ends in its own time, as after SIGINT and SIGTERM on Linux.
    if ((signal_number == SIGINT || signal_number == SIGTERM)
        && GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, GetProcessId(process_)))
        return;
    end_as_by(signal_number);
}

bool ChildProcess::reap(unsigned long wait_ms)
{
    const DWORD result = WaitForSingleObject(process_, wait_ms);
    if (result == WAIT_TIMEOUT)
        return false;
    if (result != WAIT_OBJECT_0)
        fail("cannot wait for " + program_);
    ended_ = true;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    if (terminating_signal_ == 0)
        exit_code_ = static_cast<int>(code);
    return true;
}

void ChildProcess::kill_and_reap()
{
    end_as_by(SIGKILL);
}

// Windows has no signals: the child ends at once, as SIGKILL would end it,
// and is told as ended by the signal asked for.
void ChildProcess::end_as_by(int signal_number)
{
    if (!TerminateProcess(process_, 128 + static_cast<unsigned>(signal_number)))
        fail("cannot end " + program_);
    terminating_signal_ = signal_number;
    reap(INFINITE);
}

// Waits at most `longest_wait` for the child to end, then moves whatever
// its pipes hold, so that none of them fills up.
void ChildProcess::transfer(milliseconds longest_wait)
{
    read_available(output_pipe_, output_);
    read_available(errors_pipe_, errors_);
    if (longest_wait > 0ms && process_ != nullptr && !ended_)
        reap(static_cast<unsigned long>(longest_wait.count()));
    read_available(output_pipe_, output_);
    read_available(errors_pipe_, errors_);
}

void ChildProcess::close_pipes()
{
    if (input_writer_.joinable())
        input_writer_.join();
    close_handle(output_pipe_);
    close_handle(errors_pipe_);
}

}  // namespace test_support
