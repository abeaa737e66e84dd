// A screen reader speaks for the focus only inside the window it takes to
// hold it: the editor's window must be the one thing in it that looks like
// a window to AT-SPI, whichever widget has the focus.
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/editor.h"
#include "support/fixture_assets.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/window_frames.h"

namespace {

using testing::IsEmpty;

class WindowFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::write_fixture_assets(scratch.path());
        scratch.enter();
        editor = std::make_unique<dollwick::Editor>();
        editor->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor->window()));
        QApplication::processEvents();
    }

    test_support::ScratchDirectory scratch;
    std::unique_ptr<dollwick::Editor> editor;
};

TEST_F(WindowFramesTest, NoFrameStandsBetweenAFocusableWidgetAndTheWindow)
{
    int focusable = 0;
    for (QWidget* widget : editor->window().findChildren<QWidget*>()) {
        if (widget->window() != &editor->window() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        ++focusable;
        EXPECT_THAT(test_support::frames_above(*widget), IsEmpty())
            << widget->metaObject()->className() << " \""
            << QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString() << "\"";
    }
    EXPECT_GE(focusable, 19) << "Save and the picker's 18 buttons at least";
}

// The frame that a screen reader finds is the window itself, named, and
// active while the user works in it.
TEST_F(WindowFramesTest, TheWindowIsTheOnlyFrame)
{
    editor->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor->window()));
    QAccessibleInterface& window = *QAccessible::queryAccessibleInterface(&editor->window());
    EXPECT_EQ(window.role(), QAccessible::Window);
    EXPECT_EQ(window.text(QAccessible::Name), "Dollwick");
    EXPECT_TRUE(window.state().active);
    EXPECT_THAT(test_support::frames_below(window), IsEmpty());
}

}  // namespace
