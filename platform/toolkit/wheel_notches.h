// Turns Qt's wheel events into wheel notches with a signed delta. A mouse
// wheel event is one notch whatever its delta; a touchpad's stream of small
// smooth-scroll deltas is added up and gives one notch per 120 units, so one
// gesture does not race through many steps.
#pragma once

#include <vector>

class QWheelEvent;

namespace platform {

class WheelNotches {
public:
    // The signed deltas of the notches that `event` completes, in order: at
    // most one for a mouse wheel, as many as its units make for a touchpad.
    std::vector<int> notch_deltas(const QWheelEvent& event);

private:
    int touchpad_rest_ = 0;
};

}  // namespace platform
