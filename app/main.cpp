// Dollwick, a character maker. It takes no arguments and reads its pictures
// from the working directory.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>

#include "app/run_dollwick.h"
#include "app/working_folder.h"
#include "toolkit/failure_notice.h"
#include "toolkit/session_bus_head_start.h"
#include "toolkit/standard_streams.h"

int main(int, char** argv)
{
    // Before anything opens a file, which would otherwise take a closed
    // stream's number.
    platform::open_closed_standard_streams();
    // Then, while this is still the program's only thread: finding the bus
    // may fork (see the header).
    platform::SessionBusHeadStart session_bus;
    // Qt sees only the program's name: its own options (-reverse,
    // -qwindowtitle, -platform ...) would otherwise reshape a window that
    // takes no command line. QT_QPA_PLATFORM still chooses the platform.
    // QApplication keeps both references for its whole life.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    QApplication::setApplicationName("Dollwick");
    // The app id on Wayland and the WM_CLASS on X11, by which docks and task
    // switchers match the window to its desktop entry and its icon.
    QGuiApplication::setDesktopFileName("example.dollwick.Dollwick");
    // Started from the Start menu or Explorer on Windows, the program finds
    // its working folder itself; elsewhere nothing beside it says to move.
    // Its lock is held until the program ends.
    std::unique_ptr<dollwick::WorkingFolderLock> working_folder;
    try {
        working_folder = dollwick::enter_working_folder(
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()),
            std::filesystem::path(qEnvironmentVariable("LOCALAPPDATA").toStdU16String()));
    } catch (const dollwick::AlreadyRunning& error) {
        platform::tell_failure("Dollwick", error.what());
        return 1;
    } catch (const std::exception& error) {
        platform::tell_failure("Dollwick", std::string("cannot prepare the working folder: ") + error.what());
        return 1;
    }
    return dollwick::run_dollwick();
}
