#include "toolkit/pinch_steps.h"

#include <cmath>
#include <vector>

#include <QLineF>
#include <QTouchEvent>

namespace platform {
namespace {

constexpr double spread_per_step = 1.25;
// How far past half a step the fingers must go before the level follows
// them, in steps.
constexpr double hysteresis = 0.25;
// Fingers closer than this cannot be told apart well enough to measure
// their spread by.
constexpr double least_spread = 8;

std::vector<QPointF> fingers_down(const QTouchEvent& event)
{
    std::vector<QPointF> down;
    for (const QEventPoint& point : event.points())
        if (point.state() != QEventPoint::State::Released)
            down.push_back(point.position());
    return down;
}

}  // namespace

PinchSteps::Change PinchSteps::follow(const QTouchEvent& event)
{
    const std::vector<QPointF> down = fingers_down(event);
    if (down.size() < 2) {
        start_spread_.reset();
        return {};
    }
    const double spread = QLineF(down[0], down[1]).length();
    if (!start_spread_) {
        if (spread < least_spread)
            return {};
        start_spread_ = spread;
        level_ = 0;
        return {true, std::nullopt};
    }
    const double steps = std::log(std::max(spread, 1.0) / *start_spread_) / std::log(spread_per_step);
    if (std::abs(steps - level_) < 1 - hysteresis)
        return {};
    const int level = static_cast<int>(std::lround(steps));
    level_ = level;
    return {false, level};
}

}  // namespace platform
