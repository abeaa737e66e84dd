// Qt's accessibility bridge on X11 and Wayland connects to the desktop
// session's D-Bus the first time a widget tells it something, and the GUI
// thread waits for that. Begun as the program starts, the connection is made
// while the window is built, and the bridge finds it made: Qt keeps one
// session connection per process, whichever thread asked first.
//
// Where the environment names the bus, or the user's bus socket is in the
// runtime folder, connecting forks nothing, and a helper thread does it beside
// the building of the window. Otherwise libdbus finds the bus by forking and
// running dbus-launch, and a fork is safe only while no other thread of the
// program may hold a lock that the child needs (the sanitizers' allocator's,
// among others, is not fork-aware): then the connection is made at once,
// while the program has no thread but this one.
//
// Windows and browsers have no such bridge, nor Qt's offscreen platform. One
// source per kind of system: session_bus_head_start_dbus.cpp,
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

// Whether libdbus, in this environment, would start a process to find the
// session bus: no address names it, or one asks for "autolaunch:", and the
// runtime folder holds no bus socket of this user's.
bool finding_the_session_bus_forks();

class SessionBusHeadStart {
public:
    // Begins the connection if the platform has the bridge. Comes before
    // QApplication, and before anything else starts a thread.
    explicit SessionBusHeadStart(const QString& platform_name = qEnvironmentVariable("QT_QPA_PLATFORM"));
    // Waits for the connection to be made or to fail.
    ~SessionBusHeadStart();
    SessionBusHeadStart(const SessionBusHeadStart&) = delete;
    SessionBusHeadStart& operator=(const SessionBusHeadStart&) = delete;

private:
    std::unique_ptr<QThread> helper_;
};

}  // namespace platform
