// Turns two fingers spread apart or pinched together into steps, as
// WheelNotches turns a wheel into notches. A pinch begins when a second
// finger touches and ends when fewer than two are left; its level counts
// the steps from where it began, one for every quarter by which the
// distance between the fingers has grown (or shrunk by the same ratio).
// The level follows the fingers once they are three quarters of a step
// from it, to the nearest step, so that fingers that shake halfway do not
// flicker between two levels, and fingers that come back to where they
// began are back at level 0.
#pragma once

#include <optional>

class QTouchEvent;

namespace platform {

class PinchSteps {
public:
    struct Change {
        bool began = false;
        std::optional<int> level;  // the new level, when it changed
    };

    Change follow(const QTouchEvent& event);

private:
    // The fingers' distance when the pinch began; none outside a pinch.
    std::optional<double> start_spread_;
    int level_ = 0;
};

}  // namespace platform
