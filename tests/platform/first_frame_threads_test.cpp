// The first frame of a window is painted with one helper thread for Qt's
// fills, and every later frame with Qt's own number.
#include <vector>

#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/eventually.h"
#include "toolkit/first_frame_threads.h"

namespace {

int qt_fill_helpers()
{
    return QThreadPool::globalInstance()->maxThreadCount();
}

// Notes how many helpers Qt's fills have whenever it is painted, and fills
// enough rows to reach them.
class HelperCount : public QWidget {
public:
    std::vector<int> seen;

protected:
    void paintEvent(QPaintEvent*) override
    {
        seen.push_back(qt_fill_helpers());
        QPainter(this).fillRect(rect(), QColor(10, 200, 30, 128));
    }
};

TEST(FirstFrameThreads, OnlyTheFirstFrameHasOneHelper)
{
    QWidget window;
    window.resize(300, 300);
    auto* watched = new HelperCount;
    (new QVBoxLayout(&window))->addWidget(watched);
    platform::paint_first_frame_with_one_helper(window);
    window.show();

    ASSERT_TRUE(test_support::eventually([&] { return !watched->seen.empty(); }));
    EXPECT_EQ(watched->seen.front(), 1);
    ASSERT_TRUE(test_support::eventually([] { return qt_fill_helpers() == QThread::idealThreadCount(); }));
    watched->repaint();
    EXPECT_EQ(watched->seen.back(), QThread::idealThreadCount());
}

TEST(FirstFrameThreads, AWindowNeverShownLeavesTheLimitToTheNextOne)
{
    {
        QWidget hidden;
        platform::paint_first_frame_with_one_helper(hidden);
    }
    EXPECT_EQ(qt_fill_helpers(), 1);
    QWidget shown;
    shown.resize(100, 100);
    platform::paint_first_frame_with_one_helper(shown);
    shown.show();
    EXPECT_TRUE(test_support::eventually([] { return qt_fill_helpers() == QThread::idealThreadCount(); }));
}

}  // namespace
