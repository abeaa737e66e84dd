// Qt's accessibility bridge on X11 and Wayland connects to the desktop
// session's D-Bus the first time a widget tells it something, and the GUI
// thread waits for that. Where no bus address is set in the environment,
// libdbus finds the bus by running dbus-launch: about 20 ms, a sixth of
// Dollwick's whole start-up. Begun on a helper thread as the program starts,
// the connection is made while the window is built, and the bridge finds it
// made: Qt keeps one session connection per process, whichever thread asked
// first. Windows and browsers have no such bridge, nor Qt's offscreen
// platform. One source per kind of system: session_bus_head_start_dbus.cpp,
// session_bus_head_start_none.cpp.
#pragma once

#include <memory>

#include <QString>
#include <QtGlobal>

class QThread;

namespace platform {

// Whether Qt's platform of that name, as QT_QPA_PLATFORM names it, has the
// bridge: X11 and Wayland, alone or first in a list ("wayland;xcb"), and no
// name at all, which is Qt's default on such a desktop.
bool bridges_over_the_session_bus(const QString& platform_name);

class SessionBusHeadStart {
public:
    // Begins the connection if the platform has the bridge. May come before
    // QApplication, on the thread that will make it.
    explicit SessionBusHeadStart(const QString& platform_name = qEnvironmentVariable("QT_QPA_PLATFORM"));
    // Waits for the connection to be made or to fail.
    ~SessionBusHeadStart();
    SessionBusHeadStart(const SessionBusHeadStart&) = delete;
    SessionBusHeadStart& operator=(const SessionBusHeadStart&) = delete;

private:
    std::unique_ptr<QThread> helper_;
};

}  // namespace platform
