#include "toolkit/wheel_notches.h"

#include <cstdlib>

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
    if (from_touchpad(event)) {
        if (event.phase() == Qt::ScrollBegin)
            rest_ = 0;
        return gather(delta);
    }
    // A whole notch comes from a classic wheel and is one notch as it is,
    // even of 240 units; it also ends any partial notch begun before it,
    // which a wheel that sends whole notches never finishes.
    if (std::abs(delta) >= units_per_notch) {
        rest_ = 0;
        return {delta};
    }
    return gather(delta);
}

// Adds `delta` to the notch begun and returns the notches it completes. A
// turn the other way drops the partial notch of the old direction, as the
// user has taken it back; the units left over after the last whole notch
// wait, with no time limit, for the next event in the same direction.
std::vector<int> WheelNotches::gather(int delta)
{
    if (delta == 0)
        return {};
    if ((rest_ < 0) != (delta < 0))
        rest_ = 0;
    rest_ += delta;
    const int notches = std::abs(rest_) / units_per_notch;
    const int notch = rest_ < 0 ? -units_per_notch : units_per_notch;
    rest_ -= notches * notch;
    return std::vector<int>(static_cast<std::size_t>(notches), notch);
}

}  // namespace platform
