#include "imaging/shared_work.h"

#include <QtGlobal>

// Where Qt has threads the pieces are shared with its pool; a Qt without
// them, as the browser's is, leaves the one thread, which does every piece.
#if QT_CONFIG(thread)

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include "imaging/thread_handoff.h"

namespace imaging::detail {

// One call's pieces, shared with the helpers it asked for, so that a helper
// that starts only after the call has returned finds everything alive. It
// then claims no piece, so it never calls `piece`.
struct Batch {
    Batch(std::size_t count, std::function<void(std::size_t)> piece)
        : piece(std::move(piece)), count(count), first_failed(count)
    {
    }

    // Takes pieces nobody has taken until there are none.
    void take_pieces()
    {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            std::exception_ptr error;
            if (i < first_failed.load(std::memory_order_relaxed)) {
                try {
                    piece(i);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            // The error is moved, not copied, under the lock: the thread that
            // rethrows it then holds its only reference, so the exception is
            // freed where it is caught, never by a helper still on its way out.
            const std::lock_guard lock(mutex);
            if (error && i < first_failed.load(std::memory_order_relaxed)) {
                first_failed.store(i, std::memory_order_relaxed);
                first_error = std::move(error);
            }
            if (++stopped == count)
                all_stopped.notify_all();
        }
    }

    void wait_until_all_stopped()
    {
        std::unique_lock lock(mutex);
        all_stopped.wait(lock, [this] { return stopped == count; });
        if (first_error)
            std::rethrow_exception(std::exchange(first_error, nullptr));
    }

    // Claims every piece not yet begun, counted as stopped without running,
    // and waits for those begun; their errors go with the batch.
    void abandon() noexcept
    {
        const std::size_t begun = std::min(next.exchange(count, std::memory_order_relaxed), count);
        std::unique_lock lock(mutex);
        stopped += count - begun;
        all_stopped.wait(lock, [this] { return stopped == count; });
        first_error = nullptr;
    }

    const std::function<void(std::size_t)> piece;
    const std::size_t count;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> first_failed;  // count while none has failed
    std::mutex mutex;
    std::condition_variable all_stopped;
    std::size_t stopped = 0;
    std::exception_ptr first_error;
};

namespace {

// One helper's task: to take pieces of a batch. Handed to the pool as a task
// of our own making, whose address the thread that runs it knows before it
// reads anything of it, so that the hand-off can be told to ThreadSanitizer
// (imaging/thread_handoff.h). The pool deletes it once it has run.
class Helper : public QRunnable {
public:
    explicit Helper(std::shared_ptr<Batch> batch) : batch_(std::move(batch)) { handing_over(this); }

    void run() override
    {
        taking_over(this);
        batch_->take_pieces();
    }

private:
    const std::shared_ptr<Batch> batch_;
};

// A pool of our own, not Qt's global one, for two settings: its threads never
// expire, so a call after a pause does not wait for a thread to start, and a
// program that runs short of memory has its threads already; and it has one
// thread fewer than the cores, since the calling thread works too.
class HelperThreads : public QThreadPool {
public:
    HelperThreads()
    {
        setExpiryTimeout(-1);
        setMaxThreadCount(std::max(1, core_count() - 1));
    }
};

QThreadPool& helper_threads()
{
    static HelperThreads pool;
    return pool;
}

}  // namespace

// Asked once: the library reads it from a system file on every call, which
// costs more than scaling a thumbnail's worth of rows.
int core_count()
{
    static const int count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}

void share_work(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& piece)
{
    if (count == 0)
        return;
    // The calling thread takes pieces too, so one fewer helper will do. A
    // call from inside a piece, on a thread of the pool, takes none: the
    // threads are sharing out the work around it already, and each helper
    // more would be one more thread started, with its stack and its heap.
    if (helper_threads().contains(QThread::currentThread()))
        helpers = 0;
    // The pieces refer to the caller's own `piece`, which outlives the call.
    SharedWork work(count, std::min(helpers, count - 1), [&piece](std::size_t i) { piece(i); });
    work.finish();
}

SharedWork::SharedWork(std::size_t count, std::size_t helpers, std::function<void(std::size_t)> piece)
{
    if (count == 0)
        return;
    batch_ = std::make_shared<Batch>(count, std::move(piece));
    // Until finish() the calling thread takes none, so a helper a piece.
    helpers = std::min({helpers, count, static_cast<std::size_t>(core_count() - 1)});
    // Queued rather than tried: a helper of the previous call may still be
    // on its way back to the pool, and a tried one would then be refused.
    // One that starts only once all pieces are taken ends at once, and one
    // the pool cannot have (no memory for the task) is simply not had: the
    // calling thread does its share.
    try {
        for (std::size_t h = 0; h < helpers; ++h) {
            auto helper = std::make_unique<Helper>(batch_);
            helper_threads().start(helper.get());
            helper.release();  // the pool's now
        }
    } catch (const std::bad_alloc&) {
    }
}

SharedWork::~SharedWork()
{
    if (batch_)
        batch_->abandon();
}

void SharedWork::finish()
{
    if (!batch_)
        return;
    const std::shared_ptr<Batch> batch = std::move(batch_);
    batch->take_pieces();
    batch->wait_until_all_stopped();
}

}  // namespace imaging::detail

#else

#include <utility>

namespace imaging::detail {

int core_count()
{
    return 1;
}

// In order, so that a failing piece is the lowest-numbered one that fails
// and those after it are skipped.
void share_work(std::size_t count, std::size_t, const std::function<void(std::size_t)>& piece)
{
    for (std::size_t i = 0; i < count; ++i)
        piece(i);
}

// With no helper to begin any piece, all wait for finish(); dropped
// unfinished, the work does none.
struct Batch {
    std::size_t count;
    std::function<void(std::size_t)> piece;
};

SharedWork::SharedWork(std::size_t count, std::size_t, std::function<void(std::size_t)> piece)
    : batch_(std::make_shared<Batch>(Batch{count, std::move(piece)}))
{
}

SharedWork::~SharedWork() = default;

void SharedWork::finish()
{
    if (!batch_)
        return;
    const std::shared_ptr<Batch> batch = std::move(batch_);
    share_work(batch->count, 0, batch->piece);
}

}  // namespace imaging::detail

#endif
