// Decoding PNG files is most of the work of composing a picture from layers,
// and each file decodes on its own, so the files share the cores.
#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <system_error>
#include <thread>

#include "platform/picture.h"

namespace picture {
namespace {

struct Decoding {
    std::string path;
    QImage picture;
    std::exception_ptr error;
};

void decode_in_turn(std::vector<Decoding>& files, std::atomic<std::size_t>& next)
{
    for (std::size_t index = next++; index < files.size(); index = next++) {
        try {
            files[index].picture = load(files[index].path);
        } catch (...) {
            files[index].error = std::current_exception();
        }
    }
}

}  // namespace

std::vector<QImage> load_all(const std::vector<std::string>& paths)
{
    std::vector<Decoding> files;
    std::map<std::string, std::size_t> index_of;
    for (const std::string& path : paths)
        if (index_of.emplace(path, files.size()).second)
            files.push_back({path, {}, nullptr});

    std::atomic<std::size_t> next{0};
    const std::size_t helpers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()) - 1,
                                                      files.size() > 0 ? files.size() - 1 : 0);
    std::vector<std::jthread> threads;
    try {
        for (std::size_t i = 0; i < helpers; ++i)
            threads.emplace_back([&] { decode_in_turn(files, next); });
    } catch (const std::system_error&) {
        // No thread to be had: the calling thread decodes what is left alone.
    }
    decode_in_turn(files, next);
    threads.clear();

    std::vector<QImage> pictures;
    for (const std::string& path : paths) {
        const Decoding& file = files[index_of[path]];
        if (file.error)
            std::rethrow_exception(file.error);
        pictures.push_back(file.picture);
    }
    return pictures;
}

}  // namespace picture
