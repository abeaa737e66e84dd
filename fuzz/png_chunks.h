// PNG files as the fuzz targets take them apart: chunk by chunk, and with
// checksums made right again after a mutation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct PngChunk {
    std::string type;
    const std::uint8_t* data;
    std::uint32_t length;
};

// The whole chunks after the signature, up to and including IEND; the walk
// stops at a chunk that runs past the end of the file.
std::vector<PngChunk> png_chunks(const std::uint8_t* file, std::size_t size);

// libFuzzer's own mutation of a PNG file, after which every whole chunk gets
// its right CRC again, most of the time: a reader that checks them would
// otherwise turn away nearly every mutation before reaching the code behind
// the checks. Only in the fuzz build, where libFuzzer is linked.
std::size_t mutate_png(std::uint8_t* file, std::size_t size, std::size_t max_size, unsigned seed);

}  // namespace fuzz
