// Turns Qt's raw wheel events into wheel notches with a signed delta. A
// classic wheel sends one event of a whole notch (120 units) or more, which
// stays one notch whatever its delta. High-resolution wheels send a notch in
// several partial events (15 or 30 units each), and touchpads a stream of
// small smooth-scroll deltas; both are gathered and give one notch per 120
// units, so that one turn or one gesture does not race through many steps.
#pragma once

#include <vector>

class QWheelEvent;

namespace platform {

class WheelNotches {
public:
    // The signed deltas of the notches that `event` completes, in order: at
    // most one for a wheel, as many as its units make for a touchpad.
    std::vector<int> notch_deltas(const QWheelEvent& event);

private:
    std::vector<int> gather(int delta);

    // Units of a notch begun and not yet complete, signed by its direction.
    int rest_ = 0;
};

}  // namespace platform
