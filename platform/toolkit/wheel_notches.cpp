#include "toolkit/wheel_notches.h"

#include <QWheelEvent>

namespace platform {
namespace {

constexpr int units_per_notch = 120;

bool from_touchpad(const QWheelEvent& event)
{
    return event.phase() != Qt::NoScrollPhase || !event.pixelDelta().isNull();
}

}  // namespace

std::vector<int> WheelNotches::notch_deltas(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    if (!from_touchpad(event)) {
        touchpad_rest_ = 0;
        return delta != 0 ? std::vector<int>{delta} : std::vector<int>{};
    }
    if (event.phase() == Qt::ScrollBegin)
        touchpad_rest_ = 0;
    touchpad_rest_ += delta;
    // Whole notches leave, the rest waits for the gesture's next events.
    const int notches = touchpad_rest_ / units_per_notch;
    touchpad_rest_ -= notches * units_per_notch;
    return std::vector<int>(static_cast<std::size_t>(notches < 0 ? -notches : notches),
                            notches < 0 ? -units_per_notch : units_per_notch);
}

}  // namespace platform
