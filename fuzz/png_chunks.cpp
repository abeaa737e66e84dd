#include "fuzz/png_chunks.h"

#include <libdeflate.h>

namespace fuzz {
namespace {

std::uint32_t big_endian(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

constexpr std::size_t signature_size = 8;

// Calls visit(at, length) for each whole chunk, `at` being where its length
// field lies, up to and including IEND.
template <class Visit>
void walk_chunks(const std::uint8_t* file, std::size_t size, Visit visit)
{
    for (std::size_t at = signature_size; size >= at && size - at >= 12;) {
        const std::uint32_t length = big_endian(file + at);
        if (size - at - 12 < length)
            return;
        visit(at, length);
        if (std::string(reinterpret_cast<const char*>(file + at + 4), 4) == "IEND")
            return;
        at += 12 + std::size_t(length);
    }
}

}  // namespace

std::vector<PngChunk> png_chunks(const std::uint8_t* file, std::size_t size)
{
    std::vector<PngChunk> chunks;
    walk_chunks(file, size, [&](std::size_t at, std::uint32_t length) {
        chunks.push_back({std::string(reinterpret_cast<const char*>(file + at + 4), 4), file + at + 8, length});
    });
    return chunks;
}

#ifdef DOLLWICK_FUZZ_ENGINE
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

std::size_t mutate_png(std::uint8_t* file, std::size_t size, std::size_t max_size, unsigned seed)
{
    size = LLVMFuzzerMutate(file, size, max_size);
    // One mutation in eight keeps what checksums it broke, so that the
    // refusals of damaged files stay covered.
    if (seed % 8 == 0)
        return size;
    walk_chunks(file, size, [&](std::size_t at, std::uint32_t length) {
        const std::uint32_t crc = libdeflate_crc32(0, file + at + 4, length + 4);
        std::uint8_t* const stored = file + at + 8 + length;
        for (int i = 0; i < 4; ++i)
            stored[i] = std::uint8_t(crc >> (24 - 8 * i));
    });
    return size;
}
#endif

}  // namespace fuzz
