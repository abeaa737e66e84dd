// Raw wheel deltas and the notches they make, one stream of events a row:
// a classic wheel, a high-resolution wheel and a touchpad.
#include <initializer_list>
#include <vector>

#include <QWheelEvent>
#include <gtest/gtest.h>

#include "toolkit/wheel_notches.h"

namespace {

// One wheel event as Qt reports it: the vertical angle delta and, from a
// touchpad, a pixel delta and a scroll phase.
struct RawWheel {
    int angle;
    int pixels = 0;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
};

RawWheel wheel(int angle)
{
    return {angle};
}

// A touchpad event: pixels beside the angle, which tell where the event
// comes from; the notches are counted in angle units all the same.
RawWheel touchpad(int angle, Qt::ScrollPhase phase = Qt::ScrollUpdate)
{
    return {angle, angle / 6, phase};
}

using Stream = std::vector<RawWheel>;

Stream repeat(int times, RawWheel event)
{
    return Stream(static_cast<std::size_t>(times), event);
}

Stream in_turn(std::initializer_list<Stream> parts)
{
    Stream stream;
    for (const Stream& part : parts)
        stream.insert(stream.end(), part.begin(), part.end());
    return stream;
}

std::vector<int> notches_of(const Stream& stream)
{
    platform::WheelNotches notches;
    std::vector<int> deltas;
    for (const RawWheel& raw : stream) {
        const QPointF at(10, 10);
        const QWheelEvent event(at, at, QPoint(0, raw.pixels), QPoint(0, raw.angle), Qt::NoButton, Qt::NoModifier,
                                raw.phase, false);
        for (const int delta : notches.notch_deltas(event))
            deltas.push_back(delta);
    }
    return deltas;
}

struct NotchCase {
    const char* label;
    Stream events;
    std::vector<int> notches;
};

using enum Qt::ScrollPhase;

TEST(WheelNotches, RawDeltasMakeTheirNotches)
{
    const NotchCase cases[] = {
        {"a classic notch is one", {wheel(120)}, {120}},
        {"a classic notch back is one back", {wheel(-120)}, {-120}},
        {"240 at once from a wheel is one notch of 240", {wheel(240)}, {240}},
        {"a delta of 0 is none", {wheel(0), wheel(0)}, {}},
        {"eight high-resolution events of 15 are one", repeat(8, wheel(15)), {120}},
        {"four of 30 are one", repeat(4, wheel(30)), {120}},
        {"seven of 15 are none yet", repeat(7, wheel(15)), {}},
        {"sixteen of 15 are two", repeat(16, wheel(15)), {120, 120}},
        {"eight of -15 are one back", repeat(8, wheel(-15)), {-120}},
        {"uneven parts add up: 100 and 20", {wheel(100), wheel(20)}, {120}},
        {"a reversal drops the partial notch", in_turn({repeat(7, wheel(15)), repeat(8, wheel(-15))}), {-120}},
        {"a reversal and back starts over",
         in_turn({repeat(3, wheel(30)), {wheel(-30)}, repeat(3, wheel(30))}), {}},
        {"the rest after a notch waits for more", in_turn({repeat(5, wheel(30)), repeat(3, wheel(30))}), {120, 120}},
        {"a whole notch ends a partial one", in_turn({repeat(7, wheel(15)), {wheel(120), wheel(15)}}), {120}},
        {"a gesture gathers 120 units a notch",
         in_turn({{touchpad(15, ScrollBegin)}, repeat(9, touchpad(15))}), {120}},
        {"one touchpad event of 360 is three notches", {touchpad(360)}, {120, 120, 120}},
        {"pixels without a phase are a touchpad too", {{360, 60, NoScrollPhase}}, {120, 120, 120}},
        {"a phase without pixels is a touchpad too", {{360, 0, ScrollUpdate}}, {120, 120, 120}},
        {"a touchpad's rest is kept within a gesture",
         {touchpad(-130), touchpad(-110)}, {-120, -120}},
        {"a new gesture drops the last one's rest",
         {touchpad(100, ScrollBegin), touchpad(0, ScrollEnd), touchpad(0, ScrollBegin), touchpad(100)}, {}},
        {"a classic notch after a gesture's rest is one, and ends it",
         {touchpad(100), wheel(120), touchpad(20)}, {120}},
    };
    for (const NotchCase& c : cases)
        EXPECT_EQ(notches_of(c.events), c.notches) << c.label;
}

}  // namespace
