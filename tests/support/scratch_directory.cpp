#include "tests/support/scratch_directory.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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
        path_ = new_folder_in(fs::temp_directory_path(), "dollwick-test-");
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
