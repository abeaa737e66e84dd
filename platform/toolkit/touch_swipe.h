// One finger on a canvas, from touch to lift: a tap or a swipe.
//
// Until the finger has moved the drag distance, it is a tap, which the
// widget under the finger gets on the lift as a left-button press and
// release, as from a mouse. Beyond that it is a swipe and presses nothing:
// it scrolls the innermost canvas, this one or one holding it, that can
// scroll along the swipe's main axis, so that in a pane of strips a
// sideways swipe scrolls the strip and an upright one the pane. The view
// follows the finger and glides on after the lift with Qt's kinetic
// scrolling, stopping at the ends. A finger that stops a glide presses
// nothing either.
//
// A touch on a scroll bar is left to Qt, which gives it to the scroll bar
// as a mouse, so its handle is dragged as before.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class QEventPoint;
class QPointingDevice;

namespace platform {

class Canvas;

class TouchSwipe {
public:
    explicit TouchSwipe(Canvas& canvas) : canvas_(canvas) {}

    // Whether the canvas takes the touch that `point` begins.
    bool press(const QEventPoint& point, quint64 timestamp);
    void move(const QEventPoint& point, quint64 timestamp);
    void release(const QEventPoint& point, quint64 timestamp, const QPointingDevice* device);
    void cancel();

private:
    void begin_swipe(QPointF finger);

    Canvas& canvas_;
    int finger_ = -1;  // the touch point followed, -1 between touches
    QPointF start_;    // where it touched, on the screen
    quint64 start_time_ = 0;
    QPointer<QWidget> touched_;  // the widget under the finger when it touched
    bool tap_ = false;           // still a tap
    QPointer<Canvas> scrolled_;  // the canvas the swipe scrolls
};

}  // namespace platform
