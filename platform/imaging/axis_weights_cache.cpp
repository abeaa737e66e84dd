/*
 * Looks weights up under one lock, held also while missing ones are computed, and drops the least
 * recently used entry beyond the capacity.
 */
#include "imaging/axis_weights_cache.h"

namespace imaging::detail {

AxisWeightsCache::AxisWeightsCache(std::size_t capacity) : capacity_(capacity) {}

std::shared_ptr<const AxisWeights> AxisWeightsCache::weights_for(const Key& key)
{
    const std::lock_guard lock(mutex_);
    if (const auto found = index_.find(key); found != index_.end()) {
        // Splicing moves the node without invalidating the iterator that the index holds.
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->second;
    }
    entries_.emplace_front(key, std::make_shared<const AxisWeights>(
                                    compute_axis_weights(key.input_size, key.output_size, *key.kernel)));
    index_.emplace(key, entries_.begin());
    if (entries_.size() > capacity_) {
        // The index goes first, as its key is read from the entry.
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
    return entries_.front().second;
}

}  // namespace imaging::detail
