// A headless X11 desktop for tests: Xvfb on a display number it picks itself,
// with no window manager, no session bus and no other client.
#pragma once

#include <chrono>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace test_support {

class XvfbSession {
public:
    XvfbSession() = default;
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // Starts the server and waits until it takes clients; on failure, the
    // reason, with what Xvfb said, and no session.
    std::string start();

    // The environment in which a program is a client of this server alone:
    // no Wayland desktop, no session bus named, and a runtime folder of its
    // own that holds no bus socket.
    ChildProcess::EnvironmentChanges client_environment() const;

    // Waits until a top-level window of that title is mapped on the screen,
    // `program` has ended, or `timeout` has passed; whether it was mapped.
    bool window_shows(const std::string& title, ChildProcess& program, std::chrono::milliseconds timeout) const;

private:
    bool window_mapped(const std::string& title) const;

    ScratchDirectory runtime_directory_;
    ChildProcess xvfb_;
    std::string display_;
};

}  // namespace test_support
