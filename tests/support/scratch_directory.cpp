#include "tests/support/scratch_directory.h"

#include <cerrno>
#include <optional>
#include <string>
#include <fstream>
#include <random>
#include <stdexcept>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace test_support {

namespace fs = std::filesystem;

namespace {

// Names the test program's root folder to the processes it starts.
constexpr const char* root_variable = "DOLLWICK_SCRATCH_ROOT";

// A folder of a new, random name in `parent`.
fs::path new_folder_in(const fs::path& parent, const std::string& prefix)
{
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = parent / (prefix + std::to_string(entropy()));
        if (fs::create_directory(candidate))
            return candidate;
    }
    throw std::runtime_error("cannot create a scratch directory in " + parent.string());
}

constexpr const char* root_prefix = "dollwick-test-";

// Whether a process of that number runs. Only a clear "no such process"
// counts as ended: one of another user, or a system that cannot tell,
// keeps its root.
bool process_runs(long long pid)
{
#ifdef _WIN32
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
#else
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

// The process number in a root's name ("dollwick-test-PID-RANDOM"), or
// none for a name of another form.
std::optional<long long> owner_of(const std::string& name)
{
    if (name.rfind(root_prefix, 0) != 0)
        return std::nullopt;
    const std::string rest = name.substr(std::char_traits<char>::length(root_prefix));
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash > 18 || rest.find_first_not_of("0123456789") != dash)
        return std::nullopt;
    return std::stoll(rest.substr(0, dash));
}

// Every scratch directory lies in one root folder of the test program,
// which the program removes, with all in it, when it ends. The processes it
// starts, a death test's child among them, take the same root from the
// environment: they may end with _Exit, past every destructor, and what
// they leave goes with their parent's root.
class ScratchRoot {
public:
    ScratchRoot()
    {
        const QByteArray inherited = qgetenv(root_variable);
        if (!inherited.isEmpty()) {
            path_ = fs::path(QString::fromLocal8Bit(inherited).toStdU16String());
            return;
        }
        const fs::path temporary = fs::temp_directory_path();
        remove_roots_of_ended_programs(temporary);
        path_ = new_folder_in(temporary, root_prefix + std::to_string(QCoreApplication::applicationPid()) + "-");
        owned_ = true;
        qputenv(root_variable, QString::fromStdU16String(path_.u16string()).toLocal8Bit());
    }

    ~ScratchRoot()
    {
        if (!owned_)
            return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    bool owned_ = false;
};

const fs::path& scratch_root()
{
    static const ScratchRoot root;
    return root.path();
}

}  // namespace

// A program killed from outside (a test run's time limit, a crash, Ctrl+C)
// ends past the destructor that removes its root, so each program that
// makes a root first removes those whose programs have ended. A browser's
// build runs every program under one process number, and leaves them.
void remove_roots_of_ended_programs(const fs::path& folder)
{
#ifndef __EMSCRIPTEN__
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::optional<long long> owner = owner_of(entry.path().filename().string());
        if (owner && entry.is_directory(error) && !process_runs(*owner))
            fs::remove_all(entry.path(), error);
    }
#else
    (void)folder;
#endif
}

void prepare_scratch_root()
{
    scratch_root();
}

ScratchDirectory::ScratchDirectory() : path_(new_folder_in(scratch_root(), "scratch-")) {}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    if (!previous_.empty())
        fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

void ScratchDirectory::enter()
{
    previous_ = fs::current_path();
    fs::current_path(path_);
}

void ScratchDirectory::write_file(const std::string& relative_path, const std::string& contents) const
{
    const fs::path target = path_ / relative_path;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << contents;
    if (!out)
        throw std::runtime_error("cannot write " + target.string());
}

}  // namespace test_support
