#include "imaging/row_bands.h"

#include <algorithm>
#include <atomic>

#include "imaging/shared_work.h"

namespace imaging::detail {

namespace {

// Waking a waiting thread and waiting for it to finish costs tens of
// microseconds on a virtual machine, about as long as the filter takes for
// a million and a half multiply-adds; a band smaller than that is done
// sooner on the calling thread alone. Thumbnails stay on one thread, large
// zooms still use every core.
constexpr double cost_per_band = 1'500'000.0;

std::atomic<long> jobs_in_bands{0};

}  // namespace

long banded_jobs()
{
    return jobs_in_bands.load(std::memory_order_relaxed);
}

void for_each_band(int rows, double cost, const std::function<void(int, int)>& work)
{
    const int affordable = static_cast<int>(cost / cost_per_band);
    const int bands = std::clamp(affordable, 1, std::min(core_count(), rows));
    if (bands <= 1) {
        work(0, rows);
        return;
    }
    jobs_in_bands.fetch_add(1, std::memory_order_relaxed);
    share_work(static_cast<std::size_t>(bands), static_cast<std::size_t>(bands - 1), [&](std::size_t band) {
        const int first = static_cast<int>(static_cast<long long>(rows) * static_cast<long long>(band) / bands);
        const int end = static_cast<int>(static_cast<long long>(rows) * static_cast<long long>(band + 1) / bands);
        work(first, end);
    });
}

}  // namespace imaging::detail
