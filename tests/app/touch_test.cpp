// The editor under a child's fingers: swipes scroll the strips and the
// picker, taps choose, two fingers zoom the preview.
#include <string>
#include <vector>

#include <QApplication>
#include <QScrollBar>
#include <QScroller>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Vornakit/vornawidgets.h"
#include "tests/app/editor_fixture.h"
#include "toolkit/canvas.h"
#include "toolkit/picture_menu.h"
#include "tests/support/eventually.h"
#include "tests/support/touch_screen.h"

namespace {

using vornawidgets::Scrollbarframe;

class EditorTouch : public test_support::EditorFixture {
protected:
    // The picker squeezed until the hair strip scrolls.
    Scrollbarframe& narrow_hair_strip()
    {
        // The two sizes keep their old sum, because a splitter shares out any difference among its
        // panes and the picker would then not get exactly 120: 500 and 300 become 680 and 120.
        const QList<int> sizes = editor->panes().sizes();
        editor->panes().setSizes({sizes[0] + sizes[1] - 120, 120});
        QApplication::processEvents();
        Scrollbarframe& strip = picker().hair_strip();
        // An expectation, not an assertion: GoogleTest's assertions return without a value, which
        // a function returning a reference cannot do. The test therefore goes on even when this
        // fails.
        EXPECT_GT(strip.xscr->maximum(), 40) << "six buttons do not fit 120 pixels";
        return strip;
    }

    static QToolButton& button(const Scrollbarframe& strip, const QString& text)
    {
        for (QToolButton* candidate : strip.child->findChildren<QToolButton*>())
            if (candidate->text() == text)
                return *candidate;
        // There is no null to return through a reference; GoogleTest reports the exception as a
        // failure of the test that asked.
        throw std::runtime_error("no button " + text.toStdString());
    }

    // Where `widget` is shown on the canvas of `strip`.
    static QPoint centre_on(const Scrollbarframe& strip, const QWidget& widget)
    {
        return widget.mapTo(strip.canvas, widget.rect().center());
    }

    static bool still(QWidget& canvas)
    {
        // Asking for a widget's scroller creates one, so whether it has one is asked first; a
        // widget without one counts as still.
        return !QScroller::hasScroller(&canvas) || QScroller::scroller(&canvas)->state() == QScroller::Inactive;
    }

    platform::Canvas& preview() const { return editor->canvas(); }
    QPoint preview_centre() const { return preview().rect().center(); }

};

TEST_F(EditorTouch, ASwipeFromAThumbnailScrollsTheStripAndChoosesNothing)
{
    Scrollbarframe& strip = narrow_hair_strip();
    const std::string hair = editor->character_traits().at("hair");
    // From the last thumbnail whose middle is in sight.
    QPoint from;
    for (QToolButton* thumbnail : strip.child->findChildren<QToolButton*>()) {
        const QPoint middle = centre_on(strip, *thumbnail);
        if (strip.canvas->rect().contains(middle) && middle.x() > from.x())
            from = middle;
    }
    // The search starts from (0, 0) and only moves right, so an x of 0 means that no thumbnail
    // qualified.
    ASSERT_GT(from.x(), 0) << "a thumbnail is in sight";
    // The strip cannot scroll past its maximum, so the finger is drawn no further than that; with
    // a maximum above 40 it is 40.
    const int drawn = std::min(40, strip.xscr->maximum());
    test_support::Finger finger(*strip.canvas, from);
    finger.move_by(QPoint(-drawn, 0), 6);
    ASSERT_TRUE(test_support::eventually([&] { return strip.xscr->value() == drawn; })) << strip.xscr->value();
    finger.lift();
    ASSERT_TRUE(test_support::eventually([&] { return still(*strip.canvas); }));
    // The strip may glide on after the finger lifts, so the value is only bounded from below here,
    // while under the finger it had to match exactly.
    EXPECT_GE(strip.xscr->value(), drawn);
    EXPECT_EQ(compositions, 0);
    EXPECT_EQ(editor->character_traits().at("hair"), hair);
}

TEST_F(EditorTouch, AnUprightSwipeOnAStripScrollsThePicker)
{
    editor->window().resize(850, 140);
    QApplication::processEvents();
    vornawidgets::VerticalScrollbarframe& pane = picker().pane();
    // The range must exceed the 30 pixels of the swipe, or the bar would stop short of the value
    // awaited below.
    ASSERT_GT(pane.scr->maximum(), 30);
    Scrollbarframe& strip = picker().face_strip();
    // The finger lands on the strip's canvas, yet the pane around it must take the movement, as it
    // is upright; the strip's own bar has to stay at 0.
    const QPoint from = centre_on(strip, button(strip, "Sad"));
    test_support::Finger finger(*strip.canvas, from);
    finger.move_by(QPoint(0, -30), 6);
    ASSERT_TRUE(test_support::eventually([&] { return pane.scr->value() == 30; })) << pane.scr->value();
    QTest::qWait(150);
    finger.lift();
    ASSERT_TRUE(test_support::eventually([&] { return still(*pane.canvas); }));
    EXPECT_EQ(strip.xscr->value(), 0);
    EXPECT_EQ(compositions, 0);
}

TEST_F(EditorTouch, ATapOnAThumbnailChoosesIt)
{
    const struct {
        Scrollbarframe& strip;
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {picker().hair_strip(), "Blonde (Spiky)", "hair", "blondspiky"},
        {picker().face_strip(), "Nervous", "face", "nerv"},
        {picker().shirt_logo_strip(), "Smile", "shirtlogo", "smile"},
    };
    for (const auto& c : cases) {
        // The count runs on across the cases, which share one editor, so each tap is measured from
        // the count just before it: exactly one composition per choice.
        const int before = compositions;
        test_support::tap(*c.strip.canvas, centre_on(c.strip, button(c.strip, c.text)));
        EXPECT_EQ(editor->character_traits().at(c.key), c.value) << c.text;
        EXPECT_EQ(compositions, before + 1) << c.text;
    }
}

TEST_F(EditorTouch, ATapOnAColourButtonOpensItsMenuAtTheFingerAndATapChoosesAColour)
{
    const Scrollbarframe& strip = picker().clothes_strip();
    QToolButton& colour_button = picker().shirt_colour_button();
    // A point off the button's middle, so that a menu opened at the button's centre or corner
    // would not pass for one opened at the finger.
    const QPoint at = colour_button.mapTo(strip.canvas, QPoint(7, 9));
    test_support::tap(*strip.canvas, at);
    platform::PictureMenu& menu = picker().shirt_menu();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), strip.canvas->mapToGlobal(at));
    EXPECT_EQ(compositions, 0);

    QToolButton* gray = nullptr;
    for (QToolButton* entry : menu.findChildren<QToolButton*>())
        if (entry->text() == "Gray")
            gray = entry;
    ASSERT_NE(gray, nullptr);
    // The tap goes to the entry itself and not to the strip's canvas, since the menu is a window
    // of its own.
    test_support::tap(*gray, gray->rect().center());
    ASSERT_TRUE(test_support::eventually([&] { return !menu.isVisible(); }));
    EXPECT_EQ(editor->character_traits().at("shirt"), "gray");
    EXPECT_EQ(compositions, 1);
}

// Spreads in pixels from a first spread of 20: every quarter more is a step
// up, every quarter less (by ratio) a step down, counted from where the
// pinch began.
struct PinchCase {
    const char* label;
    // Zero or negative: -1 turns the wheel one notch out before the pinch, and a positive count
    // would turn nothing.
    int wheel_notches_first;
    // The first entry is the spread at which the fingers land; the others are reached in turn.
    std::vector<int> spreads;
    double factor;
};

TEST_F(EditorTouch, APinchStepsTheZoomOnTheEighthsGridBothWays)
{
    // With a ratio of 1.25 as one step, a spread of 23 from 20 is about 0.63 of a step and 24
    // about 0.82. So the shake up to 23 moves nothing, while the one that reaches 24 takes the
    // step and keeps it on falling back to 23. Spreading to 400 is over 13 steps, held at 4;
    // returning to 20 gives 1.0 again because steps count from the start of the pinch, not from
    // the limit.
    const PinchCase cases[] = {
        {"spread by a quarter is one step up", 0, {20, 25}, 1.25},
        {"spread to 1.6 times is two", 0, {20, 32}, 1.5},
        {"pinched by a fifth is one step down", 0, {20, 16}, 0.75},
        {"pinched to 0.64 times is two", 0, {20, 13}, 0.625},
        {"out and back is where it began", 0, {20, 25, 32, 25, 20}, 1.0},
        {"in and back is where it began", 0, {20, 16, 13, 16, 20}, 1.0},
        {"from 0.75 up and back stays on 0.75", -1, {20, 25, 20}, 0.75},
        {"no further than 4", 0, {20, 400}, 4.0},
        {"past 4 and back is where it began", 0, {20, 400, 20}, 1.0},
        {"a shake halfway moves nothing", 0, {20, 22, 23, 22, 23, 22}, 1.0},
        {"a shake past three quarters holds the step", 0, {20, 24, 23, 24, 23}, 1.25},
    };
    for (const PinchCase& c : cases) {
        // A new editor for each case, or the zoom left by the last pinch would be the start of
        // this one.
        start_editor();
        for (int notch = 0; notch < -c.wheel_notches_first; ++notch)
            editor->canvas_eventzoom(-120);
        test_support::pinch(preview(), preview_centre(), c.spreads);
        // Every factor in the table is a multiple of an eighth, which a double holds exactly, so
        // plain equality will do.
        EXPECT_EQ(editor->zoom_factor(), c.factor) << c.label;
        const QSize scaled(static_cast<int>(support::fixture_width * c.factor),
                           static_cast<int>(support::fixture_height * c.factor));
        EXPECT_EQ(editor->pil_image().size(), scaled) << c.label;
        EXPECT_EQ(preview().items().at(0).picture.size(), scaled) << c.label;
        EXPECT_EQ(preview().items().at(0).position, QPointF(preview().width() / 2.0, preview().height() / 2.0))
            << c.label << ": placed as after a wheel step";
    }
}

TEST_F(EditorTouch, OneFingerOnThePreviewZoomsNothing)
{
    // The finger travels 20 pixels, as far as a spread that would double in a pinch, but with no
    // second finger there is no ratio to step by.
    test_support::swipe(preview(), preview_centre(), QPoint(20, 0));
    EXPECT_EQ(editor->zoom_factor(), 1.0);
    EXPECT_EQ(compositions, 0);
}

}  // namespace
