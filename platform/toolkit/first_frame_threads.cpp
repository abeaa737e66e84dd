#include "toolkit/first_frame_threads.h"

#include <QtGlobal>

// A Qt without threads, as a browser's may be, fills on the GUI thread alone.
#if QT_CONFIG(thread)

#include <QEvent>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include "toolkit/handler_guard.h"

namespace platform {
namespace {

// A top-level window's own paint event comes first in each frame, before its
// children's; a zero timer queued then runs once the whole frame is painted.
// Qt's own choice is as many threads as cores.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWidget& window) : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            run_guarded([this, watched] {
                watched->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] {
                    run_guarded([this] {
                        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
                        deleteLater();
                    });
                });
            });
        return false;
    }
};

}  // namespace

void paint_first_frame_with_one_helper(QWidget& window)
{
    new FirstFrameWatch(window);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

}  // namespace platform

#else

namespace platform {

void paint_first_frame_with_one_helper(QWidget&) {}

}  // namespace platform

#endif
