// The axis weights of the scalings used lately: the picker scales a row of
// equally sized thumbnails, and the zoom returns to the same sizes, so most
// scalings need weights that were computed before. Safe to share between
// threads.
#pragma once

#include <compare>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "imaging/axis_weights.h"
#include "imaging/kernels.h"

namespace imaging::detail {

class AxisWeightsCache {
public:
    // Weights depend on the two sizes and the kernel alone. Kernels live in
    // one table, so the address tells them apart.
    struct Key {
        int input_size;
        int output_size;
        const Kernel* kernel;

        auto operator<=>(const Key&) const = default;
    };

    // Remembers the weights of the last `capacity` keys asked for.
    explicit AxisWeightsCache(std::size_t capacity);

    // The weights for `key`, computed when they are not remembered.
    std::shared_ptr<const AxisWeights> weights_for(const Key& key);

private:
    using Entries = std::list<std::pair<Key, std::shared_ptr<const AxisWeights>>>;

    const std::size_t capacity_;
    std::mutex mutex_;
    Entries entries_;  // most recently used first
    std::map<Key, Entries::iterator> index_;
};

}  // namespace imaging::detail
