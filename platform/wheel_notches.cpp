/*
 * Sorts wheel events by source: a vertical delta from a plain wheel passes through unchanged,
 * while touchpad deltas gather in touchpad_rest_, kept between calls, until they amount to a notch
 * of 120 units either way.
 */
#include "platform/wheel_notches.h"

#include <QWheelEvent>

namespace platform {
namespace {

constexpr int units_per_notch = 120;

bool from_touchpad(const QWheelEvent& event)
{
    return event.phase() != Qt::NoScrollPhase || !event.pixelDelta().isNull();
}

}  // namespace

int WheelNotches::notch_delta(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    if (!from_touchpad(event)) {
        touchpad_rest_ = 0;
        return delta;
    }
    // What the last gesture left over must not count towards this one.
    if (event.phase() == Qt::ScrollBegin)
        touchpad_rest_ = 0;
    touchpad_rest_ += delta;
    if (touchpad_rest_ >= units_per_notch) {
        touchpad_rest_ -= units_per_notch;
        return units_per_notch;
    }
    if (touchpad_rest_ <= -units_per_notch) {
        touchpad_rest_ += units_per_notch;
        return -units_per_notch;
    }
    return 0;
}

}  // namespace platform
