// libdeflate's decompressor, freed by its owner.
#pragma once

#include <memory>

#include <libdeflate.h>

namespace imaging::detail {

struct DecompressorFreer {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

using Decompressor = std::unique_ptr<libdeflate_decompressor, DecompressorFreer>;

}  // namespace imaging::detail
