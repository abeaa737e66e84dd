// A window larger than its screen's free area is shrunk and centred; one
// that fits is left alone.
#include "toolkit/window_placement.h"

#include <optional>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/eventually.h"

namespace {

struct PlacementCase {
    const char* label;
    QRect available;
    QMargins frame;  // left, top, right, bottom
    QSize size;
    std::optional<QRect> expected;  // the frame's rectangle
};

TEST(FramePlacement, ShrinksAndCentresOnlyWhatDoesNotFit)
{
    const PlacementCase cases[] = {
        // 1280 x 720 pixels at 150 %, a taskbar below: 853 x 450 of Qt's pixels.
        {"850 wide at 150 %", {0, 0, 853, 450}, {4, 20, 4, 4}, {850, 400}, QRect(0, 13, 853, 424)},
        {"fits at 100 %", {0, 0, 1280, 680}, {4, 20, 4, 4}, {850, 400}, std::nullopt},
        {"fits to the pixel", {0, 0, 858, 424}, {4, 20, 4, 0}, {850, 404}, std::nullopt},
        {"both ways, a second screen", {100, 50, 800, 600}, {2, 2, 2, 2}, {1000, 700}, QRect(100, 50, 800, 600)},
        {"only too tall", {0, 0, 1920, 400}, {0, 0, 0, 0}, {850, 500}, QRect(535, 0, 850, 400)},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(platform::frame_placement(c.available, c.frame, c.size), c.expected) << c.label;
}

TEST(ShowWholeOnScreen, AWindowLargerThanTheScreenIsShownWholeOnIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(available.size() + QSize(300, 200));
    platform::show_whole_on_screen(window);
    ASSERT_TRUE(test_support::eventually([&] { return window.isVisible(); }));
    EXPECT_TRUE(available.contains(window.frameGeometry())) << "frame at " << window.frameGeometry().x() << ","
                                                            << window.frameGeometry().y() << ", "
                                                            << window.frameGeometry().width() << " wide";
}

TEST(ShowWholeOnScreen, AWindowThatFitsKeepsItsSize)
{
    // Well inside whatever screen the platform gives: under Wine the
    // offscreen platform cannot read the tests' screen file, and makes one of
    // 800 x 600.
    const QSize size = QGuiApplication::primaryScreen()->availableGeometry().size() / 2;
    QWidget window;
    window.resize(size);
    platform::show_whole_on_screen(window);
    EXPECT_EQ(window.size(), size);
}

}  // namespace
