#include "imaging/row_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace picture::detail {

namespace {

// Waking a waiting thread and waiting for it to finish costs tens of
// microseconds on a virtual machine, about as long as the filter takes for
// a million and a half multiply-adds; a band smaller than that is done
// sooner on the calling thread alone. Thumbnails stay on one thread, large
// zooms still use every core.
constexpr double cost_per_band = 1'500'000.0;

// Threads for the bands after the first, started once and kept waiting:
// starting a thread for every pass would cost as much as a small pass itself.
class BandThreads {
public:
    explicit BandThreads(int count)
    {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this](std::stop_token stop) { serve(stop); });
    }

    ~BandThreads()
    {
        for (std::jthread& thread : threads_)
            thread.request_stop();
        ready_.notify_all();
    }

    int count() const { return static_cast<int>(threads_.size()); }

    // Runs the bands 1 .. bands - 1 on the threads and band 0 here;
    // returns when all are done.
    void run(int bands, const std::function<void(int)>& band_work)
    {
        {
            const std::lock_guard lock(mutex_);
            work_ = &band_work;
            next_band_ = 1;
            bands_ = bands;
            unfinished_ = bands - 1;
        }
        ready_.notify_all();
        band_work(0);
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return unfinished_ == 0; });
        work_ = nullptr;
    }

private:
    void serve(std::stop_token stop)
    {
        std::unique_lock lock(mutex_);
        while (ready_.wait(lock, stop, [this] { return work_ && next_band_ < bands_; })) {
            const int band = next_band_++;
            const std::function<void(int)>& work = *work_;
            lock.unlock();
            work(band);
            lock.lock();
            if (--unfinished_ == 0)
                finished_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any ready_;
    std::condition_variable finished_;
    const std::function<void(int)>* work_ = nullptr;
    int next_band_ = 0;
    int bands_ = 0;
    int unfinished_ = 0;
    std::vector<std::jthread> threads_;
};

std::atomic<long> jobs_in_bands{0};

}  // namespace

// Asked once: the library reads it from a system file on every call, which
// costs more than scaling a thumbnail's worth of rows.
int core_count()
{
    static const int count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}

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
    // One caller at a time shares the threads; pictures are scaled on the
    // GUI thread, so this is never contended there.
    static std::mutex one_caller;
    static BandThreads band_threads(core_count() - 1);
    const std::lock_guard lock(one_caller);
    jobs_in_bands.fetch_add(1, std::memory_order_relaxed);
    band_threads.run(bands, [&](int band) {
        const int first = static_cast<int>(static_cast<long long>(rows) * band / bands);
        const int end = static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands);
        work(first, end);
    });
}

}  // namespace picture::detail
