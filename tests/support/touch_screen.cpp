/*
 * Sends made-up touch events through QTest to the window that holds a widget. Positions are
 * converted from the widget's coordinates to the window's before the press, so later moves do not
 * depend on where the widget has gone. swipe and tap go through Finger, while pinch drives two
 * touch points itself; both use the one shared device. Finger has no destructor that releases, so
 * whoever presses one must also call lift.
 */
#include "tests/support/touch_screen.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace test_support {
namespace {

// windowHandle is null until the top-level widget has a native window, so the widget must have
// been shown or created first.
QWindow* window_of(QWidget& widget)
{
    return widget.window()->windowHandle();
}

QPoint in_window(QWidget& widget, QPoint at)
{
    return widget.mapTo(widget.window(), at);
}

}  // namespace

QPointingDevice& touch_screen()
{
    static QPointingDevice* const device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return *device;
}

Finger::Finger(QWidget& widget, QPoint at) : window_(window_of(widget)), at_(in_window(widget, at))
{
    QTest::touchEvent(window_, &touch_screen()).press(0, at_, window_);
}

void Finger::move_by(QPoint by, int steps)
{
    const QPoint from = at_;
    for (int step = 1; step <= steps; ++step) {
        // Each position is worked out from the start, not from the last one, so rounding does not
        // add up: 10 pixels in 3 steps gives 3, 7 and exactly 10.
        at_ = from + by * step / steps;
        QTest::touchEvent(window_, &touch_screen()).move(0, at_, window_);
    }
}

void Finger::lift()
{
    QTest::touchEvent(window_, &touch_screen()).release(0, at_, window_);
}

void swipe(QWidget& widget, QPoint from, QPoint by, int steps)
{
    Finger finger(widget, from);
    finger.move_by(by, steps);
    finger.lift();
}

void tap(QWidget& widget, QPoint at)
{
    Finger(widget, at).lift();
}

void pinch(QWidget& widget, QPoint centre, const std::vector<int>& spreads)
{
    QWindow* window = window_of(widget);
    const QPoint middle = in_window(widget, centre);
    auto left = [&](int spread) { return middle - QPoint(spread / 2, 0); };
    // The right finger takes the odd pixel: a spread of 5 puts the fingers 2 left and 3 right of
    // the middle.
    auto right = [&](int spread) { return middle + QPoint(spread - spread / 2, 0); };
    QTest::touchEvent(window, &touch_screen()).press(0, left(spreads.front()), window);
    // Qt's test touch sequence does not keep a stationary finger's position:
    // the first finger is moved to where it is.
    QTest::touchEvent(window, &touch_screen())
        .move(0, left(spreads.front()), window)
        .press(1, right(spreads.front()), window);
    // The press has already used the first spread, so spreads must hold at least one. Both moves
    // share one statement and so go out as one event.
    for (std::size_t i = 1; i < spreads.size(); ++i)
        QTest::touchEvent(window, &touch_screen()).move(0, left(spreads[i]), window).move(1, right(spreads[i]), window);
    QTest::touchEvent(window, &touch_screen())
        .release(0, left(spreads.back()), window)
        .release(1, right(spreads.back()), window);
}

}  // namespace test_support
