#include "fuzz/png_mutation.h"

#include <optional>

#include "imaging/png_chunks.h"

namespace fuzz {

#ifdef DOLLWICK_FUZZ_ENGINE
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

std::size_t mutate_png(std::uint8_t* file, std::size_t size, std::size_t max_size, unsigned seed)
{
    using imaging::detail::PngChunk;
    size = LLVMFuzzerMutate(file, size, max_size);
    // One mutation in eight keeps what checksums it broke, so that the
    // refusals of damaged files stay covered.
    if (seed % 8 == 0)
        return size;
    imaging::detail::ChunkWalk walk(file, size);
    while (const std::optional<PngChunk> chunk = walk.next()) {
        const std::uint32_t crc = imaging::detail::crc_of(file, *chunk);
        std::uint8_t* const stored = file + chunk->crc_at();
        for (int i = 0; i < 4; ++i)
            stored[i] = std::uint8_t(crc >> (24 - 8 * i));
        if (chunk->is("IEND"))
            break;
    }
    return size;
}
#endif

}  // namespace fuzz
