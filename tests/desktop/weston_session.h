// A headless Wayland desktop for tests: weston with its headless backend and
// its CPU renderer, at a given output scale, on a socket of its own, with
// screenshots allowed.
#pragma once

#include <string>

#include <QImage>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace test_support {

class WestonSession {
public:
    WestonSession() = default;
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // Starts the compositor and waits for its socket; on failure, the
    // reason, with what weston said, and no session.
    std::string start(int scale);

    // The environment in which a program is a client of this compositor.
    ChildProcess::EnvironmentChanges client_environment() const;

    // The whole output as the compositor last drew it, in device pixels; a
    // null picture, with the reason in `why`, if it cannot be taken.
    QImage screenshot(std::string& why) const;

private:
    // The compositor's own: a runtime directory of its own, and no other
    // desktop to join.
    ChildProcess::EnvironmentChanges compositor_environment() const;

    ScratchDirectory runtime_directory_;
    ChildProcess weston_;
};

}  // namespace test_support
