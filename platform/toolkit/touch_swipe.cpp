#include "toolkit/touch_swipe.h"

#include <cmath>

#include <QApplication>
#include <QEventPoint>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

#include "toolkit/canvas.h"

namespace platform {
namespace {

// The scroller that moves `canvas` along the finger and glides on after it,
// made on first use. The swipe has already gone the drag distance when the
// scroller hears of it, so it follows the finger from the first move, and
// it never overshoots: past the ends there is nothing to show.
QScroller& kinetic_scroller(Canvas& canvas)
{
    const bool made = QScroller::hasScroller(&canvas);
    QScroller* scroller = QScroller::scroller(&canvas);
    if (!made) {
        QScrollerProperties properties = scroller->scrollerProperties();
        const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
        properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.0);
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
        scroller->setScrollerProperties(properties);
    }
    return *scroller;
}

// The innermost canvas from `canvas` outwards that can scroll along `axis`.
Canvas* scrollable_canvas(Canvas& canvas, Qt::Orientation axis)
{
    for (QWidget* widget = &canvas; widget; widget = widget->parentWidget())
        if (auto* holder = qobject_cast<Canvas*>(widget); holder && holder->can_scroll(axis))
            return holder;
    return nullptr;
}

// Stops whatever glide the canvases from `canvas` outwards are in, and
// says whether one was gliding.
bool stop_gliding(Canvas& canvas)
{
    bool stopped = false;
    for (QWidget* widget = &canvas; widget; widget = widget->parentWidget()) {
        if (!QScroller::hasScroller(widget))
            continue;
        QScroller* scroller = QScroller::scroller(widget);
        if (scroller->state() == QScroller::Scrolling) {
            scroller->stop();
            stopped = true;
        }
    }
    return stopped;
}

void send_mouse_button(QWidget& widget, QEvent::Type type, QPointF global, const QPointingDevice* device)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, widget.mapFromGlobal(global), widget.window()->mapFromGlobal(global), global,
                      Qt::LeftButton, held, Qt::NoModifier, device);
    QApplication::sendEvent(&widget, &event);
}

// A tap is a press and a release where the finger was. The press may close
// the widget's window or delete it.
void click(QPointer<QWidget> widget, QPointF global, const QPointingDevice* device)
{
    send_mouse_button(*widget, QEvent::MouseButtonPress, global, device);
    if (widget)
        send_mouse_button(*widget, QEvent::MouseButtonRelease, global, device);
}

Qt::Orientation main_axis(QPointF moved)
{
    return std::abs(moved.x()) >= std::abs(moved.y()) ? Qt::Horizontal : Qt::Vertical;
}

}  // namespace

bool TouchSwipe::press(const QEventPoint& point, quint64 timestamp)
{
    QWidget* touched = canvas_.childAt(point.position().toPoint());
    if (qobject_cast<QScrollBar*>(touched))
        return false;
    finger_ = point.id();
    start_ = point.globalPosition();
    start_time_ = timestamp;
    touched_ = touched;
    tap_ = !stop_gliding(canvas_);
    scrolled_ = nullptr;
    return true;
}

void TouchSwipe::begin_swipe(QPointF finger)
{
    tap_ = false;
    scrolled_ = scrollable_canvas(canvas_, main_axis(finger - start_));
    if (scrolled_)
        kinetic_scroller(*scrolled_).handleInput(QScroller::InputPress, scrolled_->mapFromGlobal(start_),
                                                 static_cast<qint64>(start_time_));
}

void TouchSwipe::move(const QEventPoint& point, quint64 timestamp)
{
    if (point.id() != finger_)
        return;
    const QPointF finger = point.globalPosition();
    if (tap_ && (finger - start_).manhattanLength() >= QApplication::startDragDistance())
        begin_swipe(finger);
    if (scrolled_)
        kinetic_scroller(*scrolled_).handleInput(QScroller::InputMove, scrolled_->mapFromGlobal(finger),
                                                 static_cast<qint64>(timestamp));
}

void TouchSwipe::release(const QEventPoint& point, quint64 timestamp, const QPointingDevice* device)
{
    if (point.id() != finger_)
        return;
    move(point, timestamp);
    finger_ = -1;
    if (scrolled_)
        kinetic_scroller(*scrolled_).handleInput(QScroller::InputRelease, scrolled_->mapFromGlobal(point.globalPosition()),
                                                 static_cast<qint64>(timestamp));
    else if (tap_ && touched_)
        click(touched_, point.globalPosition(), device);
    scrolled_ = nullptr;
}

void TouchSwipe::cancel()
{
    if (scrolled_)
        kinetic_scroller(*scrolled_).stop();
    finger_ = -1;
    scrolled_ = nullptr;
}

}  // namespace platform
