// Sharing a few pieces of work between the calling thread and threads of
// Qt's thread pool, each piece done exactly once. Where Qt has no threads
// (the browser's), the calling thread does them all, one after the other.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace imaging::detail {

// Calls piece(0) ... piece(count - 1), each exactly once, on the calling
// thread and on at most `helpers` threads of the pool, and returns only when
// every piece has stopped, so a piece may use whatever the caller owns.
//
// When pieces throw, the exception of the lowest-numbered one is rethrown,
// as calling them in order would have met it first; pieces numbered after a
// failed one may be skipped. A piece must touch no GUI object.
//
// The calling thread takes pieces itself, and it waits for the pieces that a
// helper has begun, never for a helper to begin: a helper that starts late
// (the pool's threads busy, a nested call, a slow machine) finds nothing left
// and ends. So a slow helper costs time, never a second copy of its piece.
void share_work(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& piece);

struct Batch;

// The same sharing, begun now and finished later: the helpers set to work at
// once while the calling thread goes on with something else, such as
// building a window, and finish() has it take the pieces still left and wait
// for those begun, rethrowing as share_work does. A SharedWork dropped
// unfinished starts no further piece and waits for those begun, so `piece`
// may use whatever outlives it; their errors are dropped with it.
class SharedWork {
public:
    SharedWork(std::size_t count, std::size_t helpers, std::function<void(std::size_t)> piece);
    ~SharedWork();
    SharedWork(const SharedWork&) = delete;
    SharedWork& operator=(const SharedWork&) = delete;

    // Once only.
    void finish();

private:
    std::shared_ptr<Batch> batch_;
};

// The cores that work is spread over.
int core_count();

}  // namespace imaging::detail
