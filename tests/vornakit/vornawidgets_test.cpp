#include "Vornakit/vornawidgets.h"

#include <memory>
#include <optional>
#include <tuple>

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using vornawidgets::Canvas;
using vornawidgets::Scrollbarframe;
using vornawidgets::VerticalScrollbarframe;

// A block of content of a fixed size, put into an inner frame.
QWidget* put_content(QFrame* child, QSize size)
{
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
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The frames' canvas as a program uses it on its own. A 2 x 2 picture centred
// on (11, 11) covers (10, 10) to (11, 11); with the region starting at (5, 5)
// the view shows it at (5, 5).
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

TEST(Scrollbarframe, WritesThePlatformNameOnceAndThePaneNothing)
{
    QWidget parent;
    testing::internal::CaptureStdout();
    Scrollbarframe strip(&parent);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Linux\n");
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
    strip.update_size();
    EXPECT_EQ(strip.canvas->sizeHint().height(), 60) << "the content is not laid out anew yet";
    settle();
    ASSERT_EQ(strip.child->height(), 80);
    strip.update_size();
    EXPECT_EQ(strip.canvas->sizeHint().height(), 80);
    block->setFixedSize(100, 40);
    settle();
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
        window.resize(width + pane->scr->sizeHint().width(), 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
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
    EXPECT_EQ(pane->child->width(), 296);
    EXPECT_EQ(pane->child->height(), 500);
    EXPECT_EQ(pane->scr->maximum(), 200) << "scrolls vertically";

    window.resize(400 + pane->scr->width(), 300);
    settle();
    EXPECT_EQ(corners(pane->canvas->scroll_region()), (std::array<int, 4>{0, 0, 296, 500}));
    EXPECT_EQ(pane->child->width(), 396);
}

TEST_F(PaneTest, ContentAddedAfterAResizeIsReachedOnlyAfterTheNext)
{
    show_with_canvas_width(300);
    put_content(pane->child, QSize(280, 100));
    auto* blocks = static_cast<QBoxLayout*>(pane->child->layout());
    blocks->setDirection(QBoxLayout::TopToBottom);
    blocks->setSpacing(0);
    settle();
    EXPECT_EQ(pane->child->height(), 600);
    EXPECT_EQ(pane->canvas->scroll_region().height(), 500) << "not refreshed by new content";
    window.resize(window.width() + 1, 300);
    settle();
    EXPECT_EQ(pane->canvas->scroll_region().height(), 600);
}

TEST_F(PaneTest, ACanvasOfFourPixelsOrLessStillShowsTheContent)
{
    show_with_canvas_width(3);
    EXPECT_TRUE(pane->child->isVisible());
    EXPECT_EQ(pane->child->width(), 280) << "its own requested width";
}

}  // namespace
