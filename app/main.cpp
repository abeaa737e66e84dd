// Dollwick, a character maker. It takes no arguments and reads its pictures
// from the working directory.
#include <QApplication>

#include "app/run_dollwick.h"

int main(int, char** argv)
{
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
    return dollwick::run_dollwick();
}
