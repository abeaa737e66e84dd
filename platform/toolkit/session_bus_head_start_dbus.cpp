#include "toolkit/session_bus_head_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QThread>

#include "toolkit/handler_guard.h"

namespace platform {
namespace {

// The user's bus as libdbus looks for it when no address is set: a socket
// named "bus" in the runtime folder, owned by this user.
bool runtime_folder_holds_the_user_bus()
{
    const QByteArray runtime_folder = qgetenv("XDG_RUNTIME_DIR");
    if (runtime_folder.isEmpty())
        return false;
    struct stat bus {};
    return ::stat((runtime_folder + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode)
           && bus.st_uid == ::getuid();
}

void connect_to_the_session_bus()
{
    run_guarded([] { QDBusConnection::sessionBus(); });
}

}  // namespace

bool bridges_over_the_session_bus(const QString& platform_name)
{
    return platform_name.isEmpty() || platform_name.startsWith(QLatin1String("xcb"))
           || platform_name.startsWith(QLatin1String("wayland"));
}

bool finding_the_session_bus_forks()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address.contains("autolaunch:");
    return !runtime_folder_holds_the_user_bus();
}

// The helper is a QThread made here, not a thread of the C++ library: Qt
// takes the first thread that it meets for its main thread, and that must be
// the one that makes QApplication.
SessionBusHeadStart::SessionBusHeadStart(const QString& platform_name)
{
    if (!bridges_over_the_session_bus(platform_name))
        return;
    if (finding_the_session_bus_forks()) {
        connect_to_the_session_bus();
        return;
    }
    helper_.reset(QThread::create(connect_to_the_session_bus));
    helper_->start();
}

SessionBusHeadStart::~SessionBusHeadStart()
{
    if (helper_)
        helper_->wait();
}

}  // namespace platform
