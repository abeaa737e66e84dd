#include "imaging/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace picture {

namespace {

using Clock = std::chrono::steady_clock;

// More helpers than a composition has files would only sleep.
constexpr unsigned most_helpers = 7;

struct Piece {
    bool made = false;
    QImage picture;
    std::exception_ptr error;
};

// One call's pieces, shared with the helpers that join it, so that a helper
// still at a piece when the call has returned finds everything alive.
struct Batch {
    Batch(std::size_t count, std::function<QImage(std::size_t)> make)
        : make(std::move(make)), count(count), pieces(count)
    {
    }

    // Makes piece i and keeps the result unless another thread was first.
    void run(std::size_t i)
    {
        Piece made;
        try {
            made.picture = make(i);
        } catch (...) {
            made.error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        if (pieces[i].made)
            return;
        pieces[i] = std::move(made);
        pieces[i].made = true;
        if (++made_count == count)
            all_made.notify_all();
    }

    // Takes pieces nobody has started until there are none; returns how
    // many it took.
    std::size_t take_pieces()
    {
        std::size_t taken = 0;
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count; ++taken)
            run(i);
        return taken;
    }

    bool is_made(std::size_t i)
    {
        const std::lock_guard lock(mutex);
        return pieces[i].made;
    }

    const std::function<QImage(std::size_t)> make;
    const std::size_t count;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable all_made;
    std::vector<Piece> pieces;
    std::size_t made_count = 0;
};

// Helpers sleep on a condition variable between calls; a call is announced
// by a new generation number and the batch to join.
class Pool {
public:
    Pool()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned helpers = std::min(cores - 1, most_helpers);
        // A system that refuses a thread leaves the pool with fewer helpers;
        // with none, every call makes its pieces on its own thread.
        try {
            for (unsigned i = 0; i < helpers; ++i)
                helpers_.emplace_back([this] { serve(); });
        } catch (...) {  // std::system_error, or no memory for one more
        }
    }

    ~Pool()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& helper : helpers_)
            helper.join();
    }

    bool has_helpers() const { return !helpers_.empty(); }

    // Runs the batch with the helpers, unless another call is running.
    bool try_run(const std::shared_ptr<Batch>& batch)
    {
        if (running_.exchange(true, std::memory_order_acquire))
            return false;
        {
            const std::lock_guard lock(mutex_);
            current_ = batch;
            ++generation_;
        }
        wake_.notify_all();
        const Clock::time_point start = Clock::now();
        const std::size_t taken = batch->take_pieces();
        finish(*batch, (Clock::now() - start) / std::max<std::size_t>(1, taken));
        {
            const std::lock_guard lock(mutex_);
            current_.reset();  // a helper waking only now finds nothing to join
        }
        running_.store(false, std::memory_order_release);
        return true;
    }

private:
    // Gives the helpers' pieces about the time this thread took for one of
    // its own, then makes those still missing itself.
    static void finish(Batch& batch, Clock::duration time_per_piece)
    {
        const Clock::duration grace = std::max<Clock::duration>(time_per_piece, std::chrono::microseconds(200));
        {
            std::unique_lock lock(batch.mutex);
            if (batch.all_made.wait_for(lock, grace, [&] { return batch.made_count == batch.count; }))
                return;
        }
        for (std::size_t i = 0; i < batch.count; ++i)
            if (!batch.is_made(i))
                batch.run(i);
    }

    void serve()
    {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            const std::shared_ptr<Batch> batch = current_;
            if (!batch)
                continue;
            lock.unlock();
            batch->take_pieces();
            lock.lock();
        }
    }

    std::atomic<bool> running_{false};  // set while a call's batch runs
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Batch> current_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

}  // namespace

std::vector<QImage> make_side_by_side(std::size_t count, std::function<QImage(std::size_t)> make)
{
    const auto batch = std::make_shared<Batch>(count, std::move(make));
    Pool& helpers = pool();
    if (count < 2 || !helpers.has_helpers() || !helpers.try_run(batch))
        batch->take_pieces();
    std::vector<QImage> pictures;
    pictures.reserve(count);
    const std::lock_guard lock(batch->mutex);
    for (Piece& piece : batch->pieces) {
        if (piece.error)
            std::rethrow_exception(piece.error);
        pictures.push_back(std::move(piece.picture));
    }
    return pictures;
}

}  // namespace picture
