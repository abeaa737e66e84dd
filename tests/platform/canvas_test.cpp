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
#include <QPushButton>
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

// A view of 100 x 50 on the region (0, 0) to (400, 200), brought to an area
// from where it stands: it moves the least that shows the area whole, as
// near as the region allows, and an area larger than it shows its start.
struct BringIntoViewCase {
    QPoint view;  // where the view starts before, in canvas coordinates
    QRect area;
    QPoint expected;
};

TEST(Canvas, BringsAnAreaIntoViewByTheLeastScroll)
{
    const BringIntoViewCase cases[] = {
        {{0, 0}, {10, 10, 20, 20}, {0, 0}},          // in view: no scroll
        {{0, 0}, {150, 10, 30, 20}, {80, 0}},        // beyond the right edge: just into view
        {{200, 100}, {150, 60, 20, 20}, {150, 60}},  // left of and above the view
        {{0, 0}, {20, 100, 30, 40}, {0, 90}},        // below
        {{0, 0}, {50, 0, 300, 20}, {50, 0}},         // wider than the view: its start
        {{100, 0}, {100, 0, 300, 20}, {100, 0}},     // ... which it shows already
        {{0, 0}, {500, 300, 20, 20}, {300, 150}},    // outside the region: as near as it allows
        {{100, 50}, {-40, -30, 10, 10}, {0, 0}},
    };
    for (const BringIntoViewCase& c : cases) {
        Canvas canvas;
        canvas.resize(100, 50);
        canvas.set_scroll_region(QRect(0, 0, 400, 200));
        QScrollBar horizontal(Qt::Horizontal);
        canvas.attach_scrollbar(&horizontal);
        canvas.bring_into_view(QRect(c.view, canvas.size()));
        ASSERT_EQ(canvas.view_origin(), c.view);
        canvas.bring_into_view(c.area);
        EXPECT_EQ(canvas.view_origin(), c.expected) << c.area.x() << ", " << c.area.y();
        EXPECT_EQ(horizontal.value(), c.expected.x()) << "the scrollbar follows";
    }
}

// However it gets there, the focus in an embedded widget is scrolled into
// view; without a scroll region there is nothing to scroll.
TEST(Canvas, FollowsTheFocusIntoItsEmbeddedWidgets)
{
    QWidget window;
    auto* canvas = new Canvas(&window);
    canvas->resize(100, 50);
    auto* near = new QPushButton("near");
    auto* far = new QPushButton("far");
    for (QPushButton* button : {near, far})
        button->setFixedSize(40, 20);
    canvas->embed_widget(QPointF(0, 0), near, Canvas::Anchor::north_west);
    canvas->embed_widget(QPointF(260, 120), far, Canvas::Anchor::north_west);
    window.resize(100, 50);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    far->setFocus();
    settle();
    EXPECT_EQ(canvas->view_origin(), QPoint(0, 0));
    canvas->set_scroll_region(QRect(0, 0, 300, 140));
    near->setFocus();
    far->setFocus();
    settle();
    EXPECT_EQ(canvas->view_origin(), QPoint(200, 90)) << "the far end of the region";
    near->setFocus();
    settle();
    EXPECT_EQ(canvas->view_origin(), QPoint(0, 0));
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
