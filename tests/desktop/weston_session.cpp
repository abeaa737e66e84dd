#include "tests/desktop/weston_session.h"

#include <chrono>
#include <filesystem>

#include <QDir>
#include <QRegularExpression>

namespace test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* socket_name = "wayland-dollwick-test";
constexpr int output_width = 1280;
constexpr int output_height = 800;

int weston_major_version()
{
    QProcess version;
    version.start("weston", {"--version"});
    if (!version.waitForFinished(10000))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(R"(weston (\d+))").match(QString::fromUtf8(version.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Weston 12 renamed the backend and the renderer options.
QStringList headless_options(int scale)
{
    const bool new_names = weston_major_version() >= 12;
    return {new_names ? "--backend=headless" : "--backend=headless-backend.so",
            new_names ? "--renderer=pixman" : "--use-pixman",
            QString("--width=%1").arg(output_width),
            QString("--height=%1").arg(output_height),
            QString("--scale=%1").arg(scale),
            QString("--socket=%1").arg(socket_name),
            // Lets weston-screenshooter read the output.
            "--debug",
            "--idle-time=0"};
}

}  // namespace

WestonSession::~WestonSession()
{
    if (weston_.state() != QProcess::NotRunning) {
        weston_.terminate();
        if (!weston_.waitForFinished(10000))
            weston_.kill();
        weston_.waitForFinished(10000);
    }
}

std::string WestonSession::start(int scale)
{
    // Wayland wants its runtime directory private to the user.
    fs::permissions(runtime_directory_.path(), fs::perms::owner_all, fs::perm_options::replace);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_directory_.path().string()));
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    weston_.setProcessEnvironment(environment);
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    weston_.start("weston", headless_options(scale));
    if (!weston_.waitForStarted(10000))
        return "weston cannot be started (is the weston package installed?): " + weston_.errorString().toStdString();
    const fs::path socket = runtime_directory_.path() / socket_name;
    for (auto waited = 0ms; waited < 30s; waited += 50ms) {
        if (fs::exists(socket))
            return {};
        if (weston_.state() == QProcess::NotRunning || weston_.waitForFinished(50))
            return "weston ended before it was ready: " + weston_.readAll().toStdString();
    }
    return "weston made no socket within 30 s: " + weston_.readAll().toStdString();
}

QProcessEnvironment WestonSession::client_environment() const
{
    QProcessEnvironment environment = weston_.processEnvironment();
    environment.insert("WAYLAND_DISPLAY", socket_name);
    environment.insert("QT_QPA_PLATFORM", "wayland");
    return environment;
}

QImage WestonSession::screenshot(std::string& why) const
{
    ScratchDirectory folder;
    QProcess shooter;
    shooter.setProcessEnvironment(client_environment());
    shooter.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    shooter.setProcessChannelMode(QProcess::MergedChannels);
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(30000) || shooter.exitCode() != 0) {
        why = "weston-screenshooter failed: " + shooter.readAll().toStdString();
        return {};
    }
    const QStringList shots = QDir(QString::fromStdString(folder.path().string())).entryList({"*.png"});
    if (shots.isEmpty()) {
        why = "weston-screenshooter wrote no picture: " + shooter.readAll().toStdString();
        return {};
    }
    return QImage(QString::fromStdString((folder.path() / shots.first().toStdString()).string()));
}

}  // namespace test_support
