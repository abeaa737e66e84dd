#include "tests/support/scratch_directory.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory()
{
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("dollwick-test-" + std::to_string(entropy()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch directory");
}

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
