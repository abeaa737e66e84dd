// The fuzz targets without libFuzzer: every file of the folders given on the
// command line goes through the target once, in name order, so that the test
// suite replays each committed corpus and a fixed finding stays fixed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> files_in(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> contents_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i)
        for (const fs::path& file : files_in(argv[i])) {
            const std::vector<std::uint8_t> input = contents_of(file);
            std::fprintf(stderr, "%s\n", file.string().c_str());
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++replayed;
        }
    std::fprintf(stderr, "%zu inputs replayed\n", replayed);
    // An empty corpus proves nothing: a folder that lost its files fails.
    return replayed > 0 ? 0 : 1;
}
