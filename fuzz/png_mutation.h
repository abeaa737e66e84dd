// PNG files mutated as the fuzz targets want them: with checksums made
// right again after a mutation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// libFuzzer's own mutation of a PNG file, after which every whole chunk up
// to IEND gets its right CRC again, most of the time: a reader that checks
// them would otherwise turn away nearly every mutation before reaching the
// code behind the checks. Only in the fuzz build, where libFuzzer is linked.
std::size_t mutate_png(std::uint8_t* file, std::size_t size, std::size_t max_size, unsigned seed);

}  // namespace fuzz
