// The canvas as a program uses it on its own, and failures inside its own
// event handling: whatever a handler of its signals throws is reported on
// standard error as the handler guard does, and never reaches Qt, which does
// not expect exceptions and would end the program or leave the event
// half-delivered.
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "toolkit/canvas.h"

namespace {

using platform::Canvas;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A 2 x 2 picture centred on (11, 11) covers (10, 10) to (11, 11); with the
// region starting at (5, 5) the view shows it at (5, 5).
TEST(Canvas, DrawsPicturesOnItsBackgroundAsScrolledAndReportsItsSize)
{
    Canvas canvas;
    std::optional<QSize> reported;
    QObject::connect(&canvas, &Canvas::resized, [&](int width, int height) { reported = QSize(width, height); });
    canvas.set_background(Qt::white);
    QImage red(2, 2, QImage::Format_RGBA8888);
    red.fill(Qt::red);
    canvas.create_image(QPointF(11, 11), red);
    canvas.set_scroll_region(QRect(5, 5, 100, 100));
    canvas.resize(40, 30);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    settle();
    EXPECT_EQ(reported, QSize(40, 30));
    EXPECT_EQ(canvas.background(), QColor(Qt::white));
    EXPECT_EQ(canvas.view_origin(), QPoint(5, 5));
    const QImage shown = canvas.grab().toImage();
    for (const auto& [x, y, colour] : {std::tuple{5, 5, Qt::red}, {6, 6, Qt::red}, {4, 5, Qt::white}, {7, 6, Qt::white}})
        EXPECT_EQ(shown.pixelColor(x, y), QColor(colour)) << x << ", " << y;
    EXPECT_EQ(canvas.item_count(), 1);
    EXPECT_EQ(canvas.bounding_box(), QRect(10, 10, 2, 2));

    canvas.resize(50, 20);
    EXPECT_EQ(reported, QSize(50, 20));
    canvas.remove_all_items();
    EXPECT_EQ(canvas.item_count(), 0);
    EXPECT_EQ(canvas.bounding_box(), std::nullopt);
}

void resize_to(Canvas& canvas, QSize size)
{
    canvas.resize(size);
}

void turn_wheel(Canvas& canvas)
{
    const QPointF at(10, 10);
    QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &event);
}

std::function<void()> failing_once(const char* message)
{
    return [message, failed = false]() mutable {
        if (!failed) {
            failed = true;
            throw std::runtime_error(message);
        }
    };
}

struct FailingHandlerCase {
    const char* name;
    // Connects a handler to the canvas's signal that throws `message` the
    // first time it runs.
    std::function<void(Canvas&, const char* message)> connect_failing_handler;
    // What the user does that makes the canvas emit it.
    std::function<void(Canvas&)> act;
};

const FailingHandlerCase failing_handler_cases[] = {
    {"resize",
     [](Canvas& canvas, const char* message) {
         QObject::connect(&canvas, &Canvas::resized, &canvas, failing_once(message));
     },
     [](Canvas& canvas) { resize_to(canvas, canvas.size() + QSize(30, 20)); }},
    {"wheel",
     [](Canvas& canvas, const char* message) {
         canvas.report_wheel_notches();
         QObject::connect(&canvas, &Canvas::wheel_turned, &canvas, failing_once(message));
     },
     [](Canvas& canvas) { turn_wheel(canvas); }},
};

void PrintTo(const FailingHandlerCase& c, std::ostream* out)
{
    *out << c.name;
}

class CanvasFailingHandler : public testing::TestWithParam<FailingHandlerCase> {};

TEST_P(CanvasFailingHandler, IsReportedAndTheCanvasGoesOn)
{
    Canvas canvas;
    canvas.resize(200, 100);
    canvas.show();
    GetParam().connect_failing_handler(canvas, "the handler failed");

    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(GetParam().act(canvas));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("error in event handler: the handler failed"), std::string::npos) << errors;

    int heard = 0;
    QObject::connect(&canvas, &Canvas::resized, &canvas, [&heard] { ++heard; });
    testing::internal::CaptureStderr();
    resize_to(canvas, QSize(120, 80));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(canvas.size(), QSize(120, 80));
    EXPECT_EQ(heard, 1) << "a later resize is still delivered";
}

INSTANTIATE_TEST_SUITE_P(Signals, CanvasFailingHandler, testing::ValuesIn(failing_handler_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
