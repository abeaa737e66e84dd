/*
 * Checks two scrolling frames, a strip that scrolls sideways and a pane that scrolls vertically,
 * each made of a canvas, an inner frame for the content and a scroll bar. The tests put fixed-size
 * widgets into the inner frame, show a window, let pending layout work finish with settle(), and
 * then compare scroll region, bar value and child position, which have to agree. Later groups
 * drive the same frames by mouse, keyboard focus and simulated touch, alone and with strips nested
 * in a pane. Sizes are chosen so that the scroll ranges can be worked out by hand.
 */
#include "Vornakit/vornawidgets.h"

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/eventually.h"
#include "tests/support/in_sight.h"
#include "tests/support/window_frames.h"
#include "tests/support/this_system.h"
#include "tests/support/touch_screen.h"

namespace {

using vornawidgets::Canvas;
using vornawidgets::Scrollbarframe;
using vornawidgets::VerticalScrollbarframe;

// A block of content of a fixed size, put into an inner frame.
QWidget* put_content(QFrame* child, QSize size)
{
    // Repeated calls add to the same layout, so blocks pile up in one frame. The cast holds
    // because the layouts these tests give an inner frame are box layouts.
    auto* layout = child->layout() ? static_cast<QBoxLayout*>(child->layout()) : new QHBoxLayout(child);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* block = new QWidget(child);
    block->setFixedSize(size);
    layout->addWidget(block);
    return block;
}

// Scroll regions compared as (x1, y1) to (x2, y2).
std::array<int, 4> corners(QRect r)
{
    // QRect::right() is left + width - 1, so the far corner is computed from the size. A region at
    // (-100, -30) of 200 x 60 gives 100 and 30, not 99 and 29.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Handling one event can post others, as when a new layout resizes a child whose resize then
// changes the canvas. Several rounds let such a chain run out before a test measures.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(Scrollbarframe, WritesThePlatformNameOnceAndThePaneNothing)
{
    QWidget parent;
    testing::internal::CaptureStdout();
    // Declared after its parent and therefore destroyed first; in the opposite order the parent
    // would delete an object that lives on the stack.
    Scrollbarframe strip(&parent);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), test_support::platform_lines(1));
    testing::internal::CaptureStdout();
    VerticalScrollbarframe pane(&parent);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Scrollbarframe, FitsItsRegionAndHeightToTheContentWhenIdle)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* strip = new Scrollbarframe(&window);
    layout->addWidget(strip);
    layout->addStretch(1);  // the strip keeps its natural height
    put_content(strip->child, QSize(200, 60));
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    // The 200 x 60 content is centred on the canvas origin, so the region runs from -100 to 100
    // and from -30 to 30.
    EXPECT_EQ(corners(strip->canvas->scroll_region()), (std::array<int, 4>{-100, -30, 100, 30}));
    EXPECT_EQ(strip->canvas->sizeHint().height(), 60);
    EXPECT_EQ(strip->canvas->height(), 60);
    EXPECT_EQ(strip->height(), 60 + strip->xscr->height()) << "as tall as its content plus the scrollbar";
}

TEST(Scrollbarframe, AnUpdateWithOrWithoutAnEventTakesTheLaidOutHeight)
{
    QWidget parent;
    Scrollbarframe strip(&parent);
    QWidget* block = put_content(strip.child, QSize(100, 60));
    parent.show();
    settle();
    block->setFixedSize(100, 80);
    // setFixedSize only posts a layout request, so the inner frame is still 60 high and an update
    // at this point takes that height.
    strip.update_size();
    EXPECT_EQ(strip.canvas->sizeHint().height(), 60) << "the content is not laid out anew yet";
    settle();
    ASSERT_EQ(strip.child->height(), 80);
    strip.update_size();
    EXPECT_EQ(strip.canvas->sizeHint().height(), 80);
    block->setFixedSize(100, 40);
    settle();
    // Neither size in the event matches the content; the height expected afterwards is still the
    // 40 of the laid-out inner frame.
    const QResizeEvent event(QSize(10, 10), QSize(5, 5));
    strip.update_size(event);
    EXPECT_EQ(strip.canvas->sizeHint().height(), 40);
}

TEST(Scrollbarframe, ContentWiderThanTheStripScrollsHorizontallyOnly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* strip = new Scrollbarframe(&window);
    layout->addWidget(strip);
    put_content(strip->child, QSize(500, 60));
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    // The range is the part of the row that does not fit. The bar counts from the left end of the
    // region, so value 0 shows the start of the row and 120 moves it 120 pixels left.
    EXPECT_EQ(strip->xscr->maximum(), 500 - strip->canvas->width());
    EXPECT_EQ(strip->child->x(), 0) << "the row is shown from its start";
    strip->xscr->setValue(120);
    EXPECT_EQ(strip->child->x(), -120);
    EXPECT_EQ(strip->child->y(), 0);
}

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new VerticalScrollbarframe(&window);
        layout->addWidget(pane);
        put_content(pane->child, QSize(280, 500));
    }

    // Shows the window so that the pane's canvas is `width` pixels wide.
    void show_with_canvas_width(int width)
    {
        // With no margins in the layout, the window's width is shared by canvas and scroll bar, so
        // adding the bar's own width leaves the canvas exactly `width`.
        window.resize(width + pane->scr->sizeHint().width(), 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        // A failed ASSERT ends this helper but not the test that called it.
        ASSERT_EQ(pane->canvas->width(), width);
    }

    QWidget window;
    QHBoxLayout* layout = nullptr;
    VerticalScrollbarframe* pane = nullptr;
};

TEST_F(PaneTest, TheRegionLagsOneResizeBehindTheWidenedContent)
{
    show_with_canvas_width(300);
    EXPECT_EQ(corners(pane->canvas->scroll_region()), (std::array<int, 4>{0, 0, 280, 500}));
    // The inner frame is stretched to the canvas width less 4 pixels, 300 - 4 = 296, after the
    // region was taken from its earlier width of 280.
    EXPECT_EQ(pane->child->width(), 296);
    EXPECT_EQ(pane->child->height(), 500);
    EXPECT_EQ(pane->scr->maximum(), 200) << "scrolls vertically";

    window.resize(400 + pane->scr->width(), 300);
    settle();
    // The second resize reads the 296 left by the first and only then widens the frame to 400 - 4
    // = 396, so the region is again one step behind.
    EXPECT_EQ(corners(pane->canvas->scroll_region()), (std::array<int, 4>{0, 0, 296, 500}));
    EXPECT_EQ(pane->child->width(), 396);
}

TEST_F(PaneTest, ContentAddedAfterAResizeIsReachedOnlyAfterTheNext)
{
    show_with_canvas_width(300);
    put_content(pane->child, QSize(280, 100));
    auto* blocks = static_cast<QBoxLayout*>(pane->child->layout());
    // The new block first stands beside the old one; turning the layout stacks them. With the
    // spacing at 0 the height is exactly 500 + 100.
    blocks->setDirection(QBoxLayout::TopToBottom);
    blocks->setSpacing(0);
    settle();
    EXPECT_EQ(pane->child->height(), 600);
    EXPECT_EQ(pane->canvas->scroll_region().height(), 500) << "not refreshed by new content";
    // One pixel is enough: what counts is that a resize happens, not by how much.
    window.resize(window.width() + 1, 300);
    settle();
    EXPECT_EQ(pane->canvas->scroll_region().height(), 600);
}

TEST_F(PaneTest, ACanvasOfFourPixelsOrLessStillShowsTheContent)
{
    // 3 - 4 would be a negative width, so the inner frame is not stretched but keeps the 280 of
    // its content.
    show_with_canvas_width(3);
    EXPECT_TRUE(pane->child->isVisible());
    EXPECT_EQ(pane->child->width(), 280) << "its own requested width";
}

// What a caller embeds in a frame's canvas, as in the frame's own inner
// frame, belongs to the canvas that the caller holds, and a click where the
// canvas shows it reaches it through the window.
struct FrameCase {
    const char* name;
    // Puts the frame into `window`'s layout; gives its canvas and inner frame.
    std::function<std::pair<Canvas*, QFrame*>(QWidget& window)> build;
};

// Each build function relies on the window already having a layout. The frames belong to the
// window, which deletes them.
const FrameCase frame_cases[] = {
    {"strip",
     [](QWidget& window) {
         auto* strip = new Scrollbarframe(&window);
         window.layout()->addWidget(strip);
         return std::pair{strip->canvas, strip->child};
     }},
    {"pane",
     [](QWidget& window) {
         auto* pane = new VerticalScrollbarframe(&window);
         window.layout()->addWidget(pane);
         return std::pair{pane->canvas, pane->child};
     }},
};

// GoogleTest prints a parameter with this function; without it the report would show the raw bytes
// of the struct.
void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameCanvas : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameCanvas, IsTheParentOfWhatIsEmbeddedInItAndPassesItTheClicksOnIt)
{
    QWidget window;
    // A layout constructed with a widget as its parent installs itself there, so build finds it
    // through window.layout().
    new QVBoxLayout(&window);
    const auto [canvas, child] = GetParam().build(window);
    put_content(child, QSize(100, 40));
    auto* button = new QPushButton("embedded", &window);
    // The canvas point (0, 0) is inside either frame's scroll region.
    canvas->embed_widget(QPointF(0, 0), button, Canvas::Anchor::north_west);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    EXPECT_EQ(child->parentWidget(), canvas);
    EXPECT_EQ(button->parentWidget(), canvas);

    QSignalSpy clicked(button, &QPushButton::clicked);
    // Subtracting the view origin turns a canvas point into a widget position: with an origin of
    // (-50, -20), the point (3, 3) is shown at (53, 23). Three pixels in from the corner is inside
    // the button.
    const QPoint shown_at = canvas->mapTo(&window, QPoint(3, 3) - canvas->view_origin());
    // Sent to the window and not to the button, so that Qt has to find the receiver itself; a
    // widget lying over the button would take the click and fail the test.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, shown_at);
    EXPECT_EQ(clicked.count(), 1) << "at " << shown_at.x() << ", " << shown_at.y() << " of the window";
}

// The generated names become part of the test names, so `name` may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Frames, FrameCanvas, testing::ValuesIn(frame_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen reader takes the nearest frame above the focus for its window: a
// frame that lays out a program's widgets must not look like one.
class FrameForScreenReaders : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameForScreenReaders, NeitherItNorItsInnerFrameLooksLikeAWindow)
{
    QWidget window;
    new QVBoxLayout(&window);
    auto* button = new QPushButton("inside", GetParam().build(window).second);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Searched both ways, upwards from the embedded button and downwards from the window; neither
    // may come across a frame.
    EXPECT_THAT(test_support::frames_above(*button), testing::IsEmpty());
    EXPECT_THAT(test_support::frames_below(*QAccessible::queryAccessibleInterface(&window)), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameForScreenReaders, testing::ValuesIn(frame_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A keyboard user always sees where the focus is: the frames scroll it into
// sight, by the least amount, and only when it is not in sight already.

// A row of `count` buttons of `size`, each taking the focus by Tab.
std::vector<QPushButton*> put_buttons(QFrame* child, int count, QSize size)
{
    // As in put_content, a second call appends to the same row, which lets a test mix button
    // sizes.
    auto* layout = child->layout() ? static_cast<QBoxLayout*>(child->layout()) : new QHBoxLayout(child);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < count; ++i) {
        buttons.push_back(new QPushButton(QString::number(i), child));
        buttons.back()->setFixedSize(size);
        buttons.back()->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(buttons.back());
    }
    return buttons;
}

// Keyboard focus needs an active window, not merely a visible one. Without it focusWidget() can be
// null, and press() would have nothing to send its key to.
void show_active(QWidget& window, QSize size)
{
    window.resize(size);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
}

// Sends the key to whatever has the focus and returns who has it afterwards, so a test can follow
// the tab order step by step. Some widget must have the focus already.
QWidget* press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    settle();
    return QApplication::focusWidget();
}

// Where a widget lies on the canvas's screen.
QRect shown_rect(const Canvas& canvas, const QWidget& widget)
{
    // The canvas has to be an ancestor of the widget, as mapTo requires. A widget scrolled out to
    // the left gets a negative left edge.
    return QRect(widget.mapTo(&canvas, QPoint(0, 0)), widget.size());
}

// A pane that fills `window`.
VerticalScrollbarframe* pane_filling(QWidget& window)
{
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pane = new VerticalScrollbarframe(&window);
    layout->addWidget(pane);
    return pane;
}

// `count` strips stacked in `pane`, the platform lines they write left out.
std::vector<Scrollbarframe*> put_strips(VerticalScrollbarframe& pane, int count)
{
    // Gives the inner frame a new layout, so it can be called just once for a pane.
    auto* rows = new QVBoxLayout(pane.child);
    rows->setContentsMargins(0, 0, 0, 0);
    std::vector<Scrollbarframe*> strips;
    for (int row = 0; row < count; ++row) {
        // GoogleTest allows one capture of stdout at a time, so each is closed before the next
        // strip is built.
        testing::internal::CaptureStdout();
        strips.push_back(new Scrollbarframe(pane.child));
        testing::internal::GetCapturedStdout();
        rows->addWidget(strips.back());
    }
    return strips;
}

TEST(FocusInSight, TabAndShiftTabScrollAStripByTheLeastThatShowsTheButton)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton("before", &window);
    layout->addWidget(before);
    auto* strip = new Scrollbarframe(&window);
    layout->addWidget(strip);
    // Eight buttons of 70 need at least 560 pixels in a window 300 wide, so some of them start out
    // of sight.
    const std::vector<QPushButton*> buttons = put_buttons(strip->child, 8, QSize(70, 30));
    show_active(window, QSize(300, 150));
    before->setFocus();
    settle();

    const auto step_onto = [&](QPushButton* button, Qt::KeyboardModifiers modifiers) {
        // This and the origin are read before the key press, because the press itself may scroll.
        const bool was_in_sight = test_support::wholly_in_sight(*button);
        const QPoint origin = strip->canvas->view_origin();
        ASSERT_EQ(press(Qt::Key_Tab, modifiers), button);
        EXPECT_TRUE(test_support::wholly_in_sight(*button)) << button->text().toStdString();
        const QRect shown = shown_rect(*strip->canvas, *button);
        // A button already in sight must not move the view. One that was hidden must end flush
        // with an edge: on a canvas 280 wide, a 70-pixel button coming in from the right lies from
        // 210 to 279.
        if (was_in_sight)
            EXPECT_EQ(strip->canvas->view_origin(), origin) << "no scroll to " << button->text().toStdString();
        else
            EXPECT_TRUE(shown.left() == 0 || shown.right() == strip->canvas->width() - 1)
                << "just into sight: " << button->text().toStdString();
        // The bar's value is the distance of the view from the left end of the region: an origin
        // of -40 in a region that starts at -100 gives 60.
        EXPECT_EQ(strip->xscr->value(), strip->canvas->view_origin().x() - strip->canvas->scroll_region().left());
    };
    for (QPushButton* button : buttons)
        step_onto(button, Qt::NoModifier);
    EXPECT_GT(strip->xscr->value(), 0) << "the last button lies beyond the first view";
    // The last button has the focus already, so the way back begins with the one before it.
    for (auto button = buttons.rbegin() + 1; button != buttons.rend(); ++button)
        step_onto(*button, Qt::ShiftModifier);
    EXPECT_EQ(strip->xscr->value(), 0);
}

TEST(FocusInSight, NestedFramesBringTheStripAndThenTheButtonIntoSight)
{
    QWidget window;
    VerticalScrollbarframe* pane = pane_filling(window);
    std::vector<QPushButton*> buttons;
    for (Scrollbarframe* strip : put_strips(*pane, 4))
        for (QPushButton* button : put_buttons(strip->child, 6, QSize(80, 40)))
            buttons.push_back(button);
    // Small enough to force scrolling on both axes: a row needs at least 6 * 80 = 480 pixels of
    // width, and four strips at least 4 * 40 = 160 of height.
    show_active(window, QSize(250, 120));
    buttons.front()->setFocus();
    settle();
    ASSERT_TRUE(test_support::wholly_in_sight(*buttons.front()));
    for (auto button = buttons.begin() + 1; button != buttons.end(); ++button) {
        ASSERT_EQ(press(Qt::Key_Tab), *button);
        EXPECT_TRUE(test_support::wholly_in_sight(**button)) << "forward to " << (button - buttons.begin());
    }
    EXPECT_GT(pane->scr->value(), 0);
    for (auto button = buttons.rbegin() + 1; button != buttons.rend(); ++button) {
        ASSERT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), *button);
        // Turns the reverse position into the button's forward index: of 24 buttons, the first
        // step back reports 22.
        EXPECT_TRUE(test_support::wholly_in_sight(**button)) << "back to " << (buttons.rend() - button - 1);
    }
    EXPECT_EQ(pane->scr->value(), 0);
}

TEST(FocusInSight, AWidgetWiderThanTheStripShowsItsStart)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* strip = new Scrollbarframe(&window);
    layout->addWidget(strip);
    const std::vector<QPushButton*> narrow = put_buttons(strip->child, 3, QSize(70, 30));
    const std::vector<QPushButton*> wide = put_buttons(strip->child, 1, QSize(500, 30));
    show_active(window, QSize(300, 150));
    wide.front()->setFocus();
    settle();
    // 500 pixels cannot fit into the 300-pixel window, so "wholly in sight" is out of reach here
    // and the left edge is what has to line up.
    EXPECT_EQ(shown_rect(*strip->canvas, *wide.front()).left(), 0);
    narrow.front()->setFocus();
    settle();
    EXPECT_TRUE(test_support::wholly_in_sight(*narrow.front()));
}

// A finger scrolls the frames as the scroll bars do, and a tap presses what
// it touches, as a click does.

int clicks(const std::vector<QSignalSpy*>& spies)
{
    int count = 0;
    for (const QSignalSpy* spy : spies)
        count += static_cast<int>(spy->count());
    return count;
}

// The first test is needed because QScroller::scroller() creates a scroller for a widget that has
// none. Any state but Inactive counts, so a finger held down or dragging does too.
bool gliding(Canvas& canvas)
{
    return QScroller::hasScroller(&canvas) && QScroller::scroller(&canvas)->state() != QScroller::Inactive;
}

// Ten buttons of 100 x 60 in a strip 400 pixels wide: 600 pixels to scroll.
class StripTouch : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        strip = new Scrollbarframe(&window);
        layout->addWidget(strip);
        layout->addStretch(1);
        buttons = put_buttons(strip->child, 10, QSize(100, 60));
        // Without spacing the row is exactly 10 * 100 = 1000 pixels wide, which leaves 1000 - 400
        // = 600 to scroll. The spies that follow share the buttons' indices.
        strip->child->layout()->setSpacing(0);
        for (QPushButton* button : buttons)
            spies.push_back(new QSignalSpy(button, &QPushButton::clicked));
        window.resize(400, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        ASSERT_EQ(strip->canvas->width(), 400);
        ASSERT_EQ(strip->xscr->maximum(), 600);
    }

    void TearDown() override
    {
        // The spies have no parent to delete them, so the fixture does.
        for (QSignalSpy* spy : spies)
            delete spy;
    }

    // Where on the strip's canvas the button of `index` is shown.
    QPoint centre_of(int index) const { return buttons[index]->geometry().center() + strip->child->pos(); }

    QWidget window;
    Scrollbarframe* strip = nullptr;
    std::vector<QPushButton*> buttons;
    std::vector<QSignalSpy*> spies;
};

TEST_F(StripTouch, TheRowFollowsTheFingerAndASwipeFromAButtonPressesNothing)
{
    Canvas& canvas = *strip->canvas;
    // The finger touches the centre of a button and stays down until lift(), so the row can be
    // checked in the middle of the drag.
    test_support::Finger finger(canvas, centre_of(2));
    finger.move_by(QPoint(-150, 0), 6);
    // Polled, because the scroller may move the row some time after the touch events. A drag of
    // 150 pixels has to end at exactly 150.
    ASSERT_TRUE(test_support::eventually([&] { return strip->xscr->value() == 150; })) << strip->xscr->value();
    EXPECT_EQ(strip->child->x(), -150) << "the scroll bar follows the row";
    // The touch began on this button, so a press it may have received must have been taken back
    // once the drag started.
    EXPECT_FALSE(buttons[2]->isDown());
    finger.lift();
    ASSERT_TRUE(test_support::eventually([&] { return !gliding(canvas); }));
    EXPECT_EQ(clicks(spies), 0);
}

TEST_F(StripTouch, AFlickGlidesOnAfterTheLiftAndStopsAtTheEnd)
{
    Canvas& canvas = *strip->canvas;
    test_support::swipe(canvas, QPoint(350, 30), QPoint(-300, 0), 6);
    ASSERT_TRUE(test_support::eventually([&] { return !gliding(canvas); }));
    // The finger itself covers 300 pixels, from x = 350 to 50, so anything above that comes from
    // the glide.
    EXPECT_GT(strip->xscr->value(), 300) << "on past where the finger lifted";
    EXPECT_LE(strip->xscr->value(), 600);
    if (strip->xscr->value() == 600) {
        // At the far end the row lies at -600, and its last pixel is -600 + 1000 - 1 = 399, the
        // last column of the canvas.
        EXPECT_EQ(strip->child->geometry().right(), 399) << "no background shows after the last button";
    }
    EXPECT_EQ(clicks(spies), 0);
}

TEST_F(StripTouch, ADragBeforeTheStartLeavesTheRowAtItsStart)
{
    Canvas& canvas = *strip->canvas;
    test_support::Finger finger(canvas, QPoint(50, 30));
    finger.move_by(QPoint(300, 0), 6);
    // A fixed wait, as the expected result is no movement and there is no change to poll for.
    QTest::qWait(50);
    EXPECT_EQ(strip->xscr->value(), 0);
    EXPECT_EQ(strip->child->x(), 0) << "no background shows before the first button";
    finger.lift();
    ASSERT_TRUE(test_support::eventually([&] { return !gliding(canvas); }));
    EXPECT_EQ(strip->xscr->value(), 0);
    EXPECT_EQ(clicks(spies), 0);
}

TEST_F(StripTouch, ATapPressesTheButtonUnderTheFingerOnly)
{
    // Has to come before centre_of, which reckons with the scrolled position: button 4 starts at
    // 400 in the row, so its centre at 449 is shown at x = 199.
    strip->xscr->setValue(250);
    test_support::tap(*strip->canvas, centre_of(4));
    ASSERT_EQ(spies[4]->count(), 1);
    EXPECT_EQ(clicks(spies), 1);
    EXPECT_EQ(strip->xscr->value(), 250) << "a tap scrolls nothing";
}

TEST_F(StripTouch, AFingerThatStopsAGlidePressesNothing)
{
    Canvas& canvas = *strip->canvas;
    test_support::swipe(canvas, QPoint(350, 30), QPoint(-100, 0), 4);
    // Without a running glide the tap below would be an ordinary one and would press a button.
    ASSERT_TRUE(gliding(canvas));
    // The row has no gaps and is 60 high, so some button lies under this point wherever the glide
    // has got to; a tap that was passed on would be counted.
    const QPoint under_finger(200, 30);
    test_support::tap(canvas, under_finger);
    EXPECT_FALSE(gliding(canvas));
    EXPECT_EQ(clicks(spies), 0);
}

// A pane of eight strips, each wider than the pane, in a window shorter
// than the strips together.
TEST(PaneTouch, EachFrameTakesTheSwipeAlongItsOwnAxis)
{
    QWidget window;
    VerticalScrollbarframe* pane = pane_filling(window);
    const std::vector<Scrollbarframe*> strips = put_strips(*pane, 8);
    for (Scrollbarframe* strip : strips)
        put_buttons(strip->child, 6, QSize(100, 50));
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    // These two checks make sure that both axes have more room than the swipes below use;
    // otherwise a bar would stop at its end and the expected values could not be reached.
    ASSERT_GT(pane->scr->maximum(), 100);
    Scrollbarframe& second = *strips[1];
    ASSERT_GT(second.xscr->maximum(), 100);
    const QPoint on_second(150, 25);

    test_support::Finger finger(*second.canvas, on_second);
    finger.move_by(QPoint(0, -60), 6);
    ASSERT_TRUE(test_support::eventually([&] { return pane->scr->value() == 60; }))
        << pane->scr->value() << " of " << pane->scr->maximum() << ", the strip at " << second.xscr->value();
    EXPECT_EQ(second.xscr->value(), 0) << "an upright swipe on a strip leaves the strip";
    QTest::qWait(150);  // a finger held still lifts without a glide
    finger.lift();
    ASSERT_TRUE(test_support::eventually([&] { return !gliding(*pane->canvas); }));
    // Read after the pane has come to rest, as the fixed point for the checks that the strip's own
    // scrolling leaves the pane alone.
    const int pane_at = pane->scr->value();

    // The first strip wholly in sight, its scroll bar too.
    const auto in_sight = std::find_if(strips.begin(), strips.end(), [&](Scrollbarframe* strip) {
        return pane->canvas->rect().contains(QRect(strip->mapTo(pane->canvas, QPoint(0, 0)), strip->size()));
    });
    // Guards the dereference below: the vertical swipe has moved the strips, and which of them now
    // fits into the pane depends on the height of the scroll bars.
    ASSERT_NE(in_sight, strips.end());
    Scrollbarframe& middle = **in_sight;
    const QPoint on_middle(150, 25);
    test_support::Finger sideways(*middle.canvas, on_middle);
    sideways.move_by(QPoint(-80, 0), 6);
    ASSERT_TRUE(test_support::eventually([&] { return middle.xscr->value() == 80; })) << middle.xscr->value();
    EXPECT_EQ(pane->scr->value(), pane_at) << "a sideways swipe on a strip leaves the pane";
    QTest::qWait(150);
    sideways.lift();
    ASSERT_TRUE(test_support::eventually([&] { return !gliding(*middle.canvas); }));

    // A strip's scroll bar lies on the pane's canvas; a tap on its groove
    // pages the strip, as a click does.
    QScrollBar& bar = *middle.xscr;
    const int strip_at = bar.value();
    // 20 pixels from the right end lies beyond the handle, so the tap pages forward.
    test_support::tap(bar, QPoint(bar.width() - 20, bar.height() / 2));
    // Paging stops at the end of the range: from 80 with a page of 300 and a maximum of 280, the
    // bar comes to 280, not 380.
    const int paged = std::min(bar.maximum(), strip_at + bar.pageStep());
    ASSERT_TRUE(test_support::eventually([&] { return bar.value() == paged; })) << bar.value();
    EXPECT_EQ(pane->scr->value(), pane_at);
}

}  // namespace
