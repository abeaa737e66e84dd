// Dollwick's start-up as far as its first frame: the session bus's head
// start, the QApplication, the editor and its window shown; it exits as soon
// as the preview has been painted for the first time, so that a benchmark can
// time a whole process from its start to its first frame. It leaves out what
// the program does besides: naming the application and its desktop entry,
// finding a working folder (it runs in the one it is started in), the
// handler that closes the window on Ctrl+C, and emptying Temp/ at the end.
#include <QApplication>

#include "app/editor.h"
#include "bench/quit_on_first_paint.h"
#include "support/headless_session.h"
#include "toolkit/canvas.h"
#include "toolkit/session_bus_head_start.h"

int main(int argc, char** argv)
{
    support::HeadlessSession headless_session;
    platform::SessionBusHeadStart session_bus;
    QApplication application(argc, argv);
    dollwick::Editor editor;
    QuitOnFirstPaint quit_on_first_paint;
    editor.canvas().installEventFilter(&quit_on_first_paint);
    editor.window().show();
    return QApplication::exec();
}
