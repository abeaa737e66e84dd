/*
 * Drives the whole editor as a user would, with wheel events, clicks and trait changes, and checks
 * what its canvas, images and files then hold. Each test starts a new Editor on fixture pictures
 * in a scratch folder. Two images matter throughout: orig_image() keeps the composite at natural
 * size, while pil_image() and the canvas item follow the zoom. Where a test has to show that
 * nothing was redrawn, it compares cache keys rather than pixels.
 */
#include "app/editor.h"

#include <filesystem>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "toolkit/canvas.h"
#include "toolkit/handler_guard.h"
#include "imaging/picture.h"
#include "support/fixture_assets.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using dollwick::CanvasSize;
using dollwick::Editor;
using support::fixture_colour;

constexpr int W = support::fixture_width;
constexpr int H = support::fixture_height;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::write_fixture_assets(scratch.path());
        scratch.enter();
        start_editor();
    }

    void start_editor()
    {
        // Destroys the old editor first; assigning the new one directly would build it while the
        // old one still exists.
        editor.reset();
        editor = std::make_unique<Editor>();
        editor->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor->window()));
        QApplication::processEvents();
    }

    platform::Canvas& canvas() const { return editor->canvas(); }

    // With the default arguments this is a plain mouse wheel: no phase and no pixel delta. Giving
    // either makes from_touchpad() in platform/wheel_notches.cpp take the event for a touchpad's.
    void turn_wheel(int delta, QPoint pixel_delta = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase) const
    {
        const QPointF at(canvas().width() / 2.0, canvas().height() / 2.0);
        QWheelEvent event(at, canvas().mapToGlobal(at), pixel_delta, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          phase, false);
        // sendEvent() returns only once the event has been handled, so a test can check the result
        // on its next line.
        QApplication::sendEvent(&canvas(), &event);
    }

    void turn_wheel_times(int notches, int delta = 120) const
    {
        for (int i = 0; i < notches; ++i)
            turn_wheel(delta);
    }

    // What the user sees of the canvas.
    QImage screen() const { return canvas().grab().toImage().convertToFormat(QImage::Format_RGBA8888); }

    // Members are destroyed in reverse order, so the editor goes before the scratch folder it
    // reads from.
    test_support::ScratchDirectory scratch;
    std::unique_ptr<Editor> editor;
};

TEST_F(EditorTest, OpensTheDollwickWindowWithPreviewAndSave)
{
    EXPECT_EQ(editor->window().windowTitle(), "Dollwick");
    EXPECT_EQ(editor->window().size(), QSize(850, 400));
    EXPECT_EQ(editor->window().windowIcon().availableSizes().size(), 6)
        << "read back from the multi-size Temp/icon.ico, but for its 256-pixel size";
    EXPECT_TRUE(fs::exists("Temp/icon.ico"));
    EXPECT_TRUE(editor->panes().widget(0)->isAncestorOf(&canvas()));
    const QRect canvas_box = canvas().geometry();
    const QRect save_box = editor->save_button().geometry();
    EXPECT_EQ(editor->save_button().text(), "Save");
    EXPECT_GE(save_box.top(), canvas_box.bottom());
    EXPECT_EQ(save_box.width(), canvas_box.width());
    EXPECT_GE(canvas().width(), W) << "the figure fits the preview";
}

TEST_F(EditorTest, PlacesThePictureOnHalfTheCanvasSize)
{
    bool saw_odd_width = false;
    for (const int preview_width : {300, 301, 250}) {
        const QList<int> sizes = editor->panes().sizes();
        // The second pane takes what the first gives up, and the window becomes 856, 850 and 855
        // wide in turn, so each round is a real resize.
        editor->panes().setSizes({preview_width, sizes[0] + sizes[1] - preview_width});
        editor->window().resize(850 + preview_width % 7, 401);
        QApplication::processEvents();
        ASSERT_EQ(canvas().items().size(), 1u);
        EXPECT_EQ(canvas().items()[0].position, QPointF(canvas().width() / 2.0, canvas().height() / 2.0));
        EXPECT_EQ(editor->last_event(), (CanvasSize{canvas().width(), canvas().height()}));
        EXPECT_EQ(canvas().items()[0].picture.size(), QSize(W, H)) << "a resize moves the picture, never scales it";
        saw_odd_width = saw_odd_width || canvas().width() % 2 == 1;
    }
    EXPECT_TRUE(saw_odd_width) << "a half-pixel centre must be among the cases";
}

TEST_F(EditorTest, ShowsTheCompositePixelForPixelOnBlueAtFactorOne)
{
    const QImage shown = screen();
    const QImage& composite = editor->orig_image();
    // Half pixels round up: on a canvas 301 wide the left edge would be 150.5 - 8 = 142.5, and
    // floor(142.5 + 0.5) puts it at column 143.
    const int left = static_cast<int>(std::floor(canvas().width() / 2.0 - W / 2.0 + 0.5));
    const int top = static_cast<int>(std::floor(canvas().height() / 2.0 - H / 2.0 + 0.5));
    const QColor blue(0, 0, 255);
    int opaque = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const QColor pixel = composite.pixelColor(x, y);
            ASSERT_TRUE(pixel.alpha() == 0 || pixel.alpha() == 255) << "fixture layers are opaque or empty";
            opaque += pixel.alpha() == 255;
            EXPECT_EQ(shown.pixelColor(left + x, top + y), pixel.alpha() ? pixel : blue) << x << ", " << y;
        }
    // An empty composite would pass the loop above as plain blue.
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(shown.pixelColor(left - 1, top), blue) << "blue around the figure";
    EXPECT_EQ(shown.pixelColor(left + W, top + H - 1), blue);
}

struct ZoomCase {
    const char* label;
    std::vector<int> deltas;
    double factor;
    QSize scaled;
};

TEST_F(EditorTest, WheelStepsFollowTheZoomSeries)
{
    auto repeat = [](int times, int delta) { return std::vector<int>(times, delta); };
    auto then = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The expected factor moves by 0.25 while above 0.75 and by 0.125 from 0.75 down, and a step
    // that would pass 4 is not taken. One back and twenty forward thus go 0.75, 0.875, 1.125 and
    // on to 3.875, where 4.125 would be next. Sizes drop the fraction: 20 * 3.875 = 77.5 gives 77.
    // At 0 there is nothing to scale, so the picture keeps its last size, an eighth of 16 x 20, or
    // 2 x 2.
    const ZoomCase cases[] = {
        {"twelve notches forward reach 4", repeat(12, 120), 4.0, QSize(64, 80)},
        {"a thirteenth changes nothing", repeat(13, 120), 4.0, QSize(64, 80)},
        {"one back gives 0.75", {-120}, 0.75, QSize(12, 15)},
        {"0.75 goes on to 0.875, not 1", {-120, 120}, 0.875, QSize(14, 17)},
        {"from 0.75 the top is 3.875", then({-120}, repeat(20, 120)), 3.875, QSize(62, 77)},
        {"3.875 comes down past 0.75", then(then({-120}, repeat(14, 120)), repeat(13, -120)), 0.625, QSize(10, 12)},
        {"seven back reach 0 and keep the eighth", repeat(7, -120), 0.0, QSize(2, 2)},
        {"below 0 the factor keeps counting", then(repeat(9, -120), repeat(2, 120)), 0.0, QSize(2, 2)},
        {"a raw delta of 240 is one step", {240}, 1.25, QSize(20, 25)},
        {"a raw delta of 0 is none", {0, 0}, 1.0, QSize(W, H)},
        {"eight high-resolution deltas of 15 are one step", repeat(8, 15), 1.25, QSize(20, 25)},
        {"four of 30 are one step", repeat(4, 30), 1.25, QSize(20, 25)},
        {"seven of 15 are none yet", repeat(7, 15), 1.0, QSize(W, H)},
        {"sixteen of 15 are two steps", repeat(16, 15), 1.5, QSize(24, 30)},
        {"eight of -15 are one step back", repeat(8, -15), 0.75, QSize(12, 15)},
        {"a reversal drops the partial notch", then(repeat(7, 15), repeat(8, -15)), 0.75, QSize(12, 15)},
        {"a reversal and back starts over", then(then(repeat(4, 30), repeat(3, -30)), repeat(3, 30)), 1.25,
         QSize(20, 25)},
        {"the rest after a notch waits for more", then(repeat(5, 30), repeat(3, 30)), 1.5, QSize(24, 30)},
        {"a whole notch ends a partial one", then(then(repeat(7, 15), {120}), {15}), 1.25, QSize(20, 25)},
    };
    for (const ZoomCase& c : cases) {
        // The series depends on where it starts, so each case needs a new editor at factor 1.
        start_editor();
        for (int delta : c.deltas)
            turn_wheel(delta);
        // Exact comparison works here because the factors are multiples of 1/8, which a double
        // represents without rounding.
        EXPECT_EQ(editor->zoom_factor(), c.factor) << c.label;
        EXPECT_EQ(editor->pil_image().size(), c.scaled) << c.label;
        EXPECT_EQ(canvas().items().at(0).picture.size(), c.scaled) << c.label;
        EXPECT_EQ(editor->orig_image().size(), QSize(W, H)) << c.label;
    }
}

TEST_F(EditorTest, EveryDeliveredNotchIsOneStepWhateverItsDelta)
{
    const std::pair<int, double> cases[] = {{1, 1.25}, {120, 1.25}, {240, 1.25}, {-1, 0.75}, {0, 1.0}};
    for (const auto& [delta, factor] : cases) {
        start_editor();
        // These calls go straight to the editor, past the canvas and its wheel handling: only the
        // sign of the delta counts, and 0 is no step.
        editor->canvas_eventzoom(delta);
        EXPECT_EQ(editor->zoom_factor(), factor) << delta;
    }
}

TEST_F(EditorTest, AStepAboveFourDrawsNothing)
{
    turn_wheel_times(12);
    // The twelve notches above have reached 4. An equal cache key means the very same image, not
    // merely one that looks alike, so the thirteenth step cannot have drawn a new one.
    const qint64 shown = canvas().items().at(0).picture.cacheKey();
    turn_wheel(120);
    EXPECT_EQ(canvas().items().at(0).picture.cacheKey(), shown);
    EXPECT_EQ(editor->view().cacheKey(), shown);
}

TEST_F(EditorTest, ATouchpadGestureStepsOncePer120Units)
{
    // Eight events of 15 make the first notch and the last two leave 30 units over. The six events
    // after them add 90, and 30 + 90 is exactly the second notch, so the rest has to survive
    // between events.
    for (int i = 0; i < 10; ++i)
        turn_wheel(15, QPoint(0, 3), i == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate);
    EXPECT_EQ(editor->zoom_factor(), 1.25) << "150 units are one notch";
    for (int i = 0; i < 6; ++i)
        turn_wheel(15, QPoint(0, 3), Qt::ScrollUpdate);
    EXPECT_EQ(editor->zoom_factor(), 1.5) << "240 units are two";
    turn_wheel(0, QPoint(0, 1), Qt::ScrollEnd);
    turn_wheel(0, QPoint(0, 1), Qt::ScrollBegin);
    turn_wheel(360, QPoint(0, 60), Qt::ScrollUpdate);
    EXPECT_EQ(editor->zoom_factor(), 2.25) << "one event of 360 units is three notches at once";
    turn_wheel(-130, QPoint(0, -20), Qt::ScrollUpdate);
    EXPECT_EQ(editor->zoom_factor(), 2.0);
}

TEST_F(EditorTest, ATraitChosenWhileScalingFailsShowsNaturalSize)
{
    // Seven steps back end at 0. In the zoom table the picture there keeps its last scaled size,
    // but a newly composed one has no scaled picture to fall back on and shows at 16 x 20.
    turn_wheel_times(7, -120);
    ASSERT_EQ(editor->zoom_factor(), 0.0);
    editor->change_chartraits("face", "sad");
    EXPECT_EQ(editor->pil_image().size(), QSize(W, H));
    EXPECT_EQ(canvas().items().at(0).picture.size(), QSize(W, H));
    turn_wheel(-120);
    EXPECT_EQ(editor->pil_image().size(), QSize(W, H)) << "and stays so through further failing steps";
}

TEST_F(EditorTest, AFailedCompositionKeepsTheScreenButNotTheOldValue)
{
    fs::remove("Lib/face-2.png");
    const qint64 composite = editor->orig_image().cacheKey();
    const qint64 shown = canvas().items().at(0).picture.cacheKey();
    testing::internal::CaptureStderr();
    // run_guarded() turns the exception into a report on stderr, which the test captures to find
    // the missing file's name.
    platform::run_guarded([&] { editor->change_chartraits("face", "sad"); });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Lib/face-2.png"), std::string::npos) << errors;
    EXPECT_EQ(editor->character_traits().at("face"), "sad");
    EXPECT_EQ(editor->orig_image().cacheKey(), composite);
    EXPECT_EQ(canvas().items().at(0).picture.cacheKey(), shown);
}

TEST_F(EditorTest, ClearingClothesComposesTwiceAndKeepsTheLogo)
{
    editor->change_chartraits("shirt", "red");
    editor->change_chartraits("shorts", "blue");
    editor->change_chartraits("shirtlogo", "smile");
    std::vector<QImage> composites;
    // Set only now, so that the three changes above are not counted.
    editor->on_composed([&](const QImage& composite) { composites.push_back(composite); });
    editor->clear_shortsandshirts();
    ASSERT_EQ(composites.size(), 2u);
    const QColor body = fixture_colour("Lib/basebody.png");
    // Row 10 tells shirt from body, row 11 lies in the logo's band and row 15 in that of the
    // shorts. The first composite has lost the shirt and with it the logo, though the trait still
    // holds "smile".
    EXPECT_EQ(composites[0].pixelColor(0, 10), body) << "first: no shirt";
    EXPECT_EQ(composites[0].pixelColor(0, 11), body) << "first: no logo";
    EXPECT_EQ(composites[0].pixelColor(0, 15), fixture_colour("Lib/shorts-5.png")) << "first: shorts still on";
    EXPECT_EQ(composites[1].pixelColor(0, 15), body) << "second: no shorts";
    EXPECT_EQ(editor->character_traits().at("shirt"), "none");
    EXPECT_EQ(editor->character_traits().at("shorts"), "none");
    EXPECT_EQ(editor->character_traits().at("shirtlogo"), "smile");

    composites.clear();
    editor->change_chartraits("face", "happy");
    EXPECT_EQ(composites.size(), 1u) << "the value already held still recomposes";
}

TEST_F(EditorTest, SaveWritesTheNaturalSizeWhateverTheZoom)
{
    // Six steps of 0.25 from 1 give 2.5, at which the picture is scaled to 40 x 50 pixels; the
    // file must still hold 16 x 20.
    turn_wheel_times(6);
    ASSERT_EQ(editor->zoom_factor(), 2.5);
    QTest::mouseClick(&editor->save_button(), Qt::LeftButton);
    EXPECT_EQ(imaging::to_rgba(imaging::load("Temp/character.png")), editor->orig_image());

    editor->change_chartraits("hair", "ewww");
    QTest::mouseClick(&editor->save_button(), Qt::LeftButton);
    const QImage saved = imaging::to_rgba(imaging::load("Temp/character.png"));
    EXPECT_EQ(saved, editor->orig_image()) << "a second Save replaces the file";
    EXPECT_EQ(saved.pixelColor(0, 0), fixture_colour("Lib/hair-7.png"));
}

TEST_F(EditorTest, AFailedSaveIsReportedAndTheEditorGoesOn)
{
    // Save does not bring the folder back, so the write fails.
    fs::remove_all("Temp");
    const qint64 composite = editor->orig_image().cacheKey();
    testing::internal::CaptureStderr();
    QTest::mouseClick(&editor->save_button(), Qt::LeftButton);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("error in event handler"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Temp/character.png"), std::string::npos) << errors;
    EXPECT_EQ(editor->orig_image().cacheKey(), composite);
    turn_wheel(120);
    EXPECT_EQ(editor->zoom_factor(), 1.25) << "still usable";
}

}  // namespace
