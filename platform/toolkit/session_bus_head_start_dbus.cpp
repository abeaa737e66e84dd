#include "toolkit/session_bus_head_start.h"

#include <QDBusConnection>
#include <QThread>

#include "toolkit/handler_guard.h"

namespace platform {

bool bridges_over_the_session_bus(const QString& platform_name)
{
    return platform_name.isEmpty() || platform_name.startsWith(QLatin1String("xcb"))
           || platform_name.startsWith(QLatin1String("wayland"));
}

// The helper is a QThread made here, not a thread of the C++ library: Qt
// takes the first thread that it meets for its main thread, and that must be
// the one that makes QApplication.
SessionBusHeadStart::SessionBusHeadStart(const QString& platform_name)
{
    if (!bridges_over_the_session_bus(platform_name))
        return;
    helper_.reset(QThread::create([] { run_guarded([] { QDBusConnection::sessionBus(); }); }));
    helper_->start();
}

SessionBusHeadStart::~SessionBusHeadStart()
{
    if (helper_)
        helper_->wait();
}

}  // namespace platform
