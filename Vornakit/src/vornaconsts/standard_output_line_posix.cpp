#include "Vornakit/src/vornaconsts/standard_output_line.h"

#include <csignal>
#include <ctime>
#include <iostream>

#include <pthread.h>

namespace vornaconsts::detail {
namespace {

// While it lives, SIGPIPE is held back on this thread: a write into a pipe
// whose reader has gone then fails with EPIPE instead of ending the process.
// The signal that such a write raised is taken before it is let through
// again; one that was waiting already is left for the process as it came.
class SigpipeHeldBack {
public:
    SigpipeHeldBack()
    {
        sigemptyset(&broken_pipe_);
        sigaddset(&broken_pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &broken_pipe_, &previous_mask_);
        was_pending_ = is_pending();
    }
    ~SigpipeHeldBack()
    {
        if (!was_pending_ && is_pending()) {
            const timespec no_wait{0, 0};
            sigtimedwait(&broken_pipe_, nullptr, &no_wait);
        }
        pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
    }
    SigpipeHeldBack(const SigpipeHeldBack&) = delete;
    SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;

private:
    bool is_pending() const
    {
        sigset_t pending;
        sigemptyset(&pending);
        return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t broken_pipe_;
    sigset_t previous_mask_;
    bool was_pending_ = false;
};

}  // namespace

void write_line_if_possible(const std::string& text)
{
    const SigpipeHeldBack held_back;
    std::cout << text << '\n' << std::flush;
    // A stream that has failed once stays failed until cleared, and would
    // drop every later line even where standard output has come back.
    std::cout.clear();
}

}  // namespace vornaconsts::detail
