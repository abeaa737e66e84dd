#include "toolkit/close_on_signals.h"

#include <functional>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <windows.h>

#include <QMetaObject>

#include "toolkit/handler_guard.h"

namespace platform {
namespace {

// The console calls its handler on a thread of its own, so the handler only
// posts the close to the main loop, which runs it in its own time. The lock
// keeps the watcher from going while a handler posts.
std::mutex watcher_lock;
std::function<void()> post_close;
// Set once the watcher has gone, for a handler that waits for the end.
HANDLE ended = nullptr;

// Once the handler returns from a console close, a log-off or a shut-down,
// Windows ends the process; so it waits, a few seconds at most, for the
// main loop to end, as the program would after its close button.
constexpr DWORD longest_wait_for_the_end_ms = 5000;

bool ends_the_process(DWORD event)
{
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI note_console_event(DWORD event)
{
    {
        const std::lock_guard lock(watcher_lock);
        if (!post_close)
            return FALSE;
        post_close();
    }
    if (ends_the_process(event))
        WaitForSingleObject(ended, longest_wait_for_the_end_ms);
    return TRUE;
}

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

}  // namespace

CloseOnSignals::CloseOnSignals()
{
    const std::lock_guard lock(watcher_lock);
    if (post_close)
        throw std::logic_error("CloseOnSignals: one at a time");
    if (ended == nullptr)
        ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ended == nullptr)
        fail("cannot create the console event's signal");
    ResetEvent(ended);
    // A windowed program has no console of its own: started from a
    // terminal, it joins that one, so that Ctrl+C there reaches it. Started
    // from the Start menu there is none to join, and none opens. Where it
    // has one already, or there is none, the call fails and changes nothing.
    AttachConsole(ATTACH_PARENT_PROCESS);
    if (!SetConsoleCtrlHandler(note_console_event, TRUE))
        fail("cannot handle the console's events");
    // Queued with this object as its context: Qt drops it if this goes first.
    post_close = [this] {
        QMetaObject::invokeMethod(this, [this] { run_guarded([this] { close_window(); }); }, Qt::QueuedConnection);
    };
}

CloseOnSignals::~CloseOnSignals()
{
    SetConsoleCtrlHandler(note_console_event, FALSE);
    {
        const std::lock_guard lock(watcher_lock);
        post_close = nullptr;
    }
    // The event stays for the next watcher: a handler may still be waiting.
    SetEvent(ended);
}

void CloseOnSignals::close_window()
{
    if (window_)
        window_->close();
}

}  // namespace platform
