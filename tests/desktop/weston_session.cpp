/*
 * Runs weston as a child process and lets test programs connect to it. Starting makes the runtime
 * directory private, launches the compositor and waits for its socket to appear there. Clients are
 * given the same directory and socket name, and a screenshot is taken by running
 * weston-screenshooter as one such client, so both need a start that returned an empty string.
 */
#include "tests/desktop/weston_session.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QDir>
#include <QRegularExpression>

namespace test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The name can be fixed because the socket lies in each session's own runtime directory. The
// server option, the wait for the socket and the clients' environment must all use it.
constexpr const char* socket_name = "wayland-dollwick-test";
constexpr int output_width = 1280;
constexpr int output_height = 800;

// Takes the first number after the program's name, so "weston 12.0.1" gives 12. The result is 0 if
// weston cannot be started, does not finish in time or prints something else; the older option
// names are then used, and the real start reports the trouble.
int weston_major_version()
{
    ChildProcess version;
    try {
        version.start("weston", {"--version"});
    } catch (const std::system_error&) {
        return 0;
    }
    if (!version.wait(10s))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(R"(weston (\d+))").match(QString::fromStdString(version.output()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Weston 12 renamed the backend and the renderer options.
std::vector<std::string> headless_options(int scale)
{
    // For example, 13 selects --renderer=pixman, while 11 or an unknown version (0) selects
    // --use-pixman.
    const bool new_names = weston_major_version() >= 12;
    return {new_names ? "--backend=headless" : "--backend=headless-backend.so",
            new_names ? "--renderer=pixman" : "--use-pixman",
            "--width=" + std::to_string(output_width),
            "--height=" + std::to_string(output_height),
            "--scale=" + std::to_string(scale),
            std::string("--socket=") + socket_name,
            // Lets weston-screenshooter read the output.
            "--debug",
            "--idle-time=0"};
}

}  // namespace

WestonSession::~WestonSession()
{
    // Nothing runs if start was not called or failed. Members are destroyed after this body, so
    // the compositor is stopped while its runtime directory still exists.
    if (weston_.running()) {
        weston_.send_signal(SIGTERM);
        weston_.wait(10s);  // which kills it if it takes longer
    }
}

std::string WestonSession::start(int scale)
{
    // Wayland wants its runtime directory private to the user.
    fs::permissions(runtime_directory_.path(), fs::perms::owner_all, fs::perm_options::replace);
    try {
        weston_.start("weston", headless_options(scale), {.environment = compositor_environment()});
    } catch (const std::system_error& error) {
        return std::string("weston cannot be started (is the weston package installed?): ") + error.what();
    }
    const fs::path socket = runtime_directory_.path() / socket_name;
    if (weston_.wait_until([&] { return fs::exists(socket); }, 30s))
        return {};
    const std::string said = weston_.output() + weston_.errors();
    // Tells a compositor that ended early from one that still runs but made no socket in time.
    if (!weston_.running())
        return "weston ended before it was ready: " + said;
    return "weston made no socket within 30 s: " + said;
}

ChildProcess::EnvironmentChanges WestonSession::compositor_environment() const
{
    // The empty entries override the displays that the test run itself may have inherited.
    return {{"XDG_RUNTIME_DIR", runtime_directory_.path().string()}, {"WAYLAND_DISPLAY", {}}, {"DISPLAY", {}}};
}

ChildProcess::EnvironmentChanges WestonSession::client_environment() const
{
    ChildProcess::EnvironmentChanges environment = compositor_environment();
    // Replaces the empty entry from the compositor's environment; DISPLAY keeps its own, and
    // naming the Qt platform stops Qt from choosing another one.
    environment["WAYLAND_DISPLAY"] = socket_name;
    environment["QT_QPA_PLATFORM"] = "wayland";
    return environment;
}

QImage WestonSession::screenshot(std::string& why) const
{
    // Each shot gets a new folder as its working directory, so the picture can be found by its
    // extension without knowing its name.
    ScratchDirectory folder;
    ChildProcess shooter;
    try {
        shooter.start("weston-screenshooter", {},
                      {.environment = client_environment(), .working_directory = folder.path()});
    } catch (const std::system_error& error) {
        why = error.what();
        return {};
    }
    if (!shooter.wait(30s) || shooter.exit_code() != 0) {
        why = "weston-screenshooter failed: " + shooter.output() + shooter.errors();
        return {};
    }
    const QStringList shots = QDir(QString::fromStdString(folder.path().string())).entryList({"*.png"});
    if (shots.isEmpty()) {
        why = "weston-screenshooter wrote no picture: " + shooter.output() + shooter.errors();
        return {};
    }
    // The picture is decoded into memory here, before the folder goes out of scope.
    return QImage(QString::fromStdString((folder.path() / shots.first().toStdString()).string()));
}

}  // namespace test_support
