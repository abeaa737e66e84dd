// Starts like Dollwick does and exits as soon as the preview has been painted
// for the first time, so that a benchmark can time a whole process from its
// start to its first frame.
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
