// Fingers on Qt's own touch path: a touch screen device, and touch presses,
// moves and releases sent to a widget's window, as the platform plugins
// send them. A finger stays where it is on the screen while what it
// touched moves under it.
#pragma once

#include <vector>

#include <QPoint>

class QPointingDevice;
class QWidget;
class QWindow;

namespace test_support {

// One touch screen for the whole test program.
QPointingDevice& touch_screen();

class Finger {
public:
    // Pressed on `widget` at `at`, in the widget's coordinates.
    Finger(QWidget& widget, QPoint at);
    // Drawn by `by` in `steps` even moves.
    void move_by(QPoint by, int steps = 8);
    void lift();

private:
    QWindow* window_;
    QPoint at_;  // in the window's coordinates
};

// A finger pressed at `from`, drawn by `by` and lifted.
void swipe(QWidget& widget, QPoint from, QPoint by, int steps = 8);

// A finger pressed and lifted at `at`.
void tap(QWidget& widget, QPoint at);

// Two fingers either side of `centre`, level with it, `spreads.front()`
// apart, moved apart or together to each of the other spreads in turn and
// then lifted.
void pinch(QWidget& widget, QPoint centre, const std::vector<int>& spreads);

}  // namespace test_support
