/*
 * Carries SIGINT and SIGTERM into the main loop through one process-wide pipe, whose notifier
 * calls close_window(). The constructor opens the pipe before installing the handler, and the
 * destructor restores the default action before closing it, so the handler has an open descriptor
 * to write to. A byte written before the loop runs waits in the pipe.
 */
#include "toolkit/close_on_signals.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "toolkit/handler_guard.h"

namespace platform {
namespace {

// A signal handler may do almost nothing, so it only writes one byte into a
// pipe; the main loop reads it and closes the window in its own time.
int signal_pipe[2] = {-1, -1};

extern "C" void note_signal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved_errno = errno;
    const char byte = 1;
    // Non-blocking, so a full pipe drops the byte; those already queued still wake the loop.
    [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

void handle_signals_with(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGINT, SIGTERM})
        if (sigaction(signal_number, &action, nullptr) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot handle SIGINT and SIGTERM");
}

}  // namespace

CloseOnSignals::CloseOnSignals()
{
    if (signal_pipe[0] != -1)
        throw std::logic_error("CloseOnSignals: one at a time");
    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot create the signal pipe");
    notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, guarded([this] { close_window(); }));
    handle_signals_with(note_signal);
}

CloseOnSignals::~CloseOnSignals()
{
    try {
        handle_signals_with(SIG_DFL);
    } catch (const std::exception& error) {
        report_handler_error(error.what());
    }
    notifier_->setEnabled(false);
    close(signal_pipe[0]);
    close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
}

void CloseOnSignals::close_window()
{
    // Empties the pipe, or the notifier would fire again; three signals queued together thus give
    // one close.
    char bytes[64];
    while (read(signal_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (window_)
        window_->close();
}

}  // namespace platform
