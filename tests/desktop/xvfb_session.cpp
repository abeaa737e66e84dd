#include "tests/desktop/xvfb_session.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/emulation.h"

namespace test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// -displayfd: the server picks a free display and writes its number on
// standard output once it takes clients.
std::vector<std::string> server_arguments()
{
    std::vector<std::string> arguments{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1000x24"};
    // Qt's X11 plugin hands the server its pictures in shared memory where
    // the server offers it, and qemu-user cannot always share that with the
    // server of this machine (for an s390x program it fails, and the
    // connection breaks); without the extension the plain requests carry
    // the same pictures.
    if (under_emulation()) {
        arguments.push_back("-extension");
        arguments.push_back("MIT-SHM");
    }
    return arguments;
}

}  // namespace

XvfbSession::~XvfbSession()
{
    if (xvfb_.running()) {
        xvfb_.send_signal(SIGTERM);
        xvfb_.wait(10s);  // which kills it if it takes longer
    }
}

std::string XvfbSession::start()
{
    fs::permissions(runtime_directory_.path(), fs::perms::owner_all, fs::perm_options::replace);
    try {
        xvfb_.start("Xvfb", server_arguments());
    } catch (const std::system_error& error) {
        return std::string("Xvfb cannot be started (is the xvfb package installed?): ") + error.what();
    }
    if (!xvfb_.wait_until([&] { return xvfb_.output().find('\n') != std::string::npos; }, 60s))
        return "Xvfb named no display within 60 s: " + xvfb_.errors();
    if (!xvfb_.running())
        return "Xvfb ended before it was ready: " + xvfb_.errors();
    display_ = ":" + xvfb_.output().substr(0, xvfb_.output().find('\n'));
    return {};
}

ChildProcess::EnvironmentChanges XvfbSession::client_environment() const
{
    return {{"DISPLAY", display_},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WAYLAND_DISPLAY", {}},
            {"DBUS_SESSION_BUS_ADDRESS", {}},
            {"XDG_RUNTIME_DIR", runtime_directory_.path().string()}};
}

bool XvfbSession::window_shows(const std::string& title, ChildProcess& program,
                               std::chrono::milliseconds timeout) const
{
    // Asked at most every tenth of a second, while what the program writes
    // is read.
    auto next_look = std::chrono::steady_clock::now();
    bool shows = false;
    program.wait_until(
        [&] {
            if (std::chrono::steady_clock::now() < next_look)
                return false;
            shows = window_mapped(title);
            next_look = std::chrono::steady_clock::now() + 100ms;
            return shows;
        },
        timeout);
    return shows;
}

bool XvfbSession::window_mapped(const std::string& title) const
{
    ChildProcess window_info;
    try {
        window_info.start("xwininfo", {"-display", display_, "-name", title});
    } catch (const std::system_error&) {
        return false;
    }
    return window_info.wait(30s) && window_info.output().find("Map State: IsViewable") != std::string::npos;
}

}  // namespace test_support
