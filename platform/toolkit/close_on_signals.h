// SIGINT (Ctrl+C in the terminal) and SIGTERM (logging out of the desktop)
// as a request to close a window, like its close button: the main loop then
// returns and the program ends as after any close, cleaning up on the way.
// On Windows the same goes for the console's events: Ctrl+C, Ctrl+Break,
// closing the console, logging off and shutting down; a page in a browser has
// neither. One source per system: close_on_signals_posix.cpp,
// close_on_signals_windows.cpp, close_on_signals_browser.cpp.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

namespace platform {

// While it lives, the two signals close the watched window; afterwards they
// end the process again as by default. One at a time in a process. A signal
// that comes before the window is watched, while the program is still
// starting, closes it as soon as the main loop runs.
class CloseOnSignals : public QObject {
public:
    CloseOnSignals();
    ~CloseOnSignals() override;
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

    void watch(QWidget& window) { window_ = &window; }

private:
    void close_window();

    QPointer<QWidget> window_;
    // On POSIX, what wakes the main loop when a signal has come; Windows
    // posts to it instead.
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
