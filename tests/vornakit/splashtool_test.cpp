/*
 * Checks the splash tool on three levels: the placing and masking of an inset as plain picture
 * arithmetic, the splash window in a scratch working directory, and the example program run as a
 * child process. The expected pictures are a few pixels wide and built by hand, so a wrong pixel
 * can be traced. Constructing a SplashScreen runs its event loop and returns once the window is
 * gone, so whatever observes it, a Watcher or a ShowCounter, has to exist beforehand. The
 * fixture's pictures lie under relative paths, which ties these tests to the current directory.
 */
#include "Vornakit/splashtool.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "imaging/picture.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using splashtool::SplashScreen;

constexpr QRgb grey = qRgb(90, 90, 90);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
// Alpha 0, whereas the qRgb colours above carry alpha 255; pasted as an inset, this one leaves the
// background as it is.
constexpr QRgb clear = qRgba(0, 0, 0, 0);

// The default format has an alpha channel; a caller that needs a picture without one passes
// Format_RGB32. The colour goes in as a raw pixel value, which suits these 32-bit formats but
// would mean an index in a palette picture.
QImage filled(int width, int height, QRgb colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage picture(width, height, format);
    // A QImage made from a size alone has uninitialised pixels, so it is filled before anyone
    // reads it.
    picture.fill(colour);
    return picture;
}

// Every pixel a colour of its own, so a cut-off part can be recognised.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // The factors keep the channels within a byte for up to 7 columns (40 * 6 = 240) and 5 rows
    // (60 * 4 = 240); larger pictures would wrap round.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
    return picture;
}

// A 2 x 2 inset: opaque red and blue on the left, see-through on the right.
QImage half_clear_inset()
{
    QImage inset = filled(2, 2, clear);
    inset.setPixel(0, 0, red);
    inset.setPixel(0, 1, blue);
    return inset;
}

// QImage's == also compares the pixel format, so pictures of different formats are brought to a
// common one before their pixels are compared.
QImage as_argb(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// A failed ASSERT here records the failure and leaves this helper only; the caller goes on.
void save(const QImage& picture, const fs::path& path)
{
    // A bare file name has no parent to create. Off Windows that includes "Lib\\splash.png", where
    // the backslash is an ordinary character of the name.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG")) << path;
}

// ---- Where the inset goes, and the composed picture.

struct Offset {
    QSize background, inset;
    QPoint expected;
};

// GoogleTest prints the parameter of a failing case with this operator, which it finds because it
// stands in the same namespace as Offset.
std::ostream& operator<<(std::ostream& out, const Offset& o)
{
    return out << "inset " << o.inset.width() << "x" << o.inset.height() << " on " << o.background.width() << "x"
               << o.background.height();
}

class InsetOffset : public ::testing::TestWithParam<Offset> {};

TEST_P(InsetOffset, PutsTheBottomRightCornersTogether)
{
    const Offset& o = GetParam();
    EXPECT_EQ(splashtool::inset_offset(o.background, o.inset), o.expected);
}

// The offset is background minus inset on each axis: 400 - 100 = 300 and 300 - 50 = 250. An inset
// larger than the background gives a negative offset, 400 - 500 = -100, so its left or top part
// falls outside. The last case mixes the two, one axis each way.
INSTANTIATE_TEST_SUITE_P(Splash, InsetOffset, ::testing::Values(
    Offset{{400, 300}, {100, 50}, {300, 250}},
    Offset{{400, 300}, {400, 300}, {0, 0}},
    Offset{{400, 300}, {500, 320}, {-100, -20}},
    Offset{{400, 300}, {100, 400}, {300, -100}}));

TEST(ComposeSplash, MasksTheInsetIntoTheCornerAndKeepsTheBackgroundsFormat)
{
    const QImage background = filled(4, 3, grey, QImage::Format_RGB32);
    const QImage composed = splashtool::compose_splash(background, half_clear_inset());
    EXPECT_EQ(composed.format(), QImage::Format_RGB32);
    // A 2 x 2 inset on a 4 x 3 background starts at (2, 1). Its opaque left column lands on x = 2,
    // and its clear right column leaves x = 3 grey.
    QImage expected = background;
    expected.setPixel(2, 1, red);
    expected.setPixel(2, 2, blue);
    EXPECT_EQ(as_argb(composed), as_argb(expected));
}

TEST(ComposeSplash, LargerInsetShowsItsBottomRightPart)
{
    const QImage inset = gradient(5, 4);
    const QImage composed = splashtool::compose_splash(filled(3, 2, grey), inset);
    // The offset is (3 - 5, 2 - 4) = (-2, -2), so the visible part of the inset begins at its own
    // pixel (2, 2).
    EXPECT_EQ(as_argb(composed), as_argb(inset.copy(2, 2, 3, 2)));
}

// A grey picture from its values, one list per row.
QImage grey_picture(std::initializer_list<std::initializer_list<int>> rows)
{
    // The first row sets the width, so there has to be at least one row, and no row may be longer
    // than the first.
    QImage picture(int(rows.begin()->size()), int(rows.size()), QImage::Format_Grayscale8);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        // Each row is written from its own scanLine, because QImage pads its lines to a multiple
        // of four bytes; a 3-pixel row takes up 4.
        for (const int value : row)
            picture.scanLine(y)[x++] = uchar(value);
        ++y;
    }
    return picture;
}

// The background keeps its pixel format; the inset takes the background's
// form. Values by hand: grey is (299 R + 587 G + 114 B) / 1000, rounded, so
// red is 76 and (250, 0, 100) is 86; a mask of 128 mixes 90 and 86 into
// (90 * 127 + 86 * 128) / 255 = 87.99.
TEST(ComposeSplash, KeepsAGreyOrPaletteBackgroundAndConvertsTheInsetToIt)
{
    const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 0, 0)};
    QImage palette_background(3, 2, QImage::Format_Indexed8);
    palette_background.setColorTable(palette);
    // For a palette picture the fill value is an index: entry 1, white.
    palette_background.fill(1);
    struct Case {
        const char* label;
        QImage background;
        QImage inset;
        QImage expected;
    };
    const Case cases[] = {
        {"red on grey", grey_picture({{90, 90, 90}, {90, 90, 90}}), filled(1, 1, red),
         grey_picture({{90, 90, 90}, {90, 90, 76}})},
        {"half covering on grey", grey_picture({{90, 90, 90}, {90, 90, 90}}), filled(1, 1, qRgba(250, 0, 100, 128)),
         grey_picture({{90, 90, 90}, {90, 90, 88}})},
        {"opaque and clear on grey", grey_picture({{90, 90, 90}, {90, 90, 90}}), half_clear_inset(),
         grey_picture({{90, 76, 90}, {90, 29, 90}})},  // blue is 29
        {"near red on palette", palette_background, filled(1, 1, qRgb(250, 10, 10)), [&] {
             QImage expected = palette_background;
             // The palette has no (250, 10, 10); the nearest entry is index 2, (200, 0, 0). The
             // pixel set here is again an index, not a colour.
             expected.setPixel(2, 1, 2);
             return expected;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QImage composed = splashtool::compose_splash(c.background, c.inset);
        EXPECT_EQ(composed.format(), c.background.format());
        EXPECT_EQ(composed.colorTable(), c.background.colorTable());
        // Compared without as_argb, since here the format is part of what has to stay the same.
        EXPECT_EQ(composed, c.expected);
    }
}

// A grey inset without alpha masks with its own grey values: 0 leaves the
// background, 255 puts white, 102 mixes each channel c into
// (c * 153 + 102 * 102) / 255: 100 -> 100.8, 150 -> 130.8, 200 -> 160.8.
TEST(ComposeSplash, AGreyInsetWithoutAlphaIsItsOwnMask)
{
    const QImage background = filled(3, 1, qRgb(100, 150, 200), QImage::Format_RGB32);
    const QImage composed = splashtool::compose_splash(background, grey_picture({{0, 255, 102}}));
    EXPECT_EQ(composed.format(), QImage::Format_RGB32);
    EXPECT_EQ(composed.pixel(0, 0), qRgb(100, 150, 200));
    EXPECT_EQ(composed.pixel(1, 0), qRgb(255, 255, 255));
    // The quotients 100.8, 130.8 and 160.8 are rounded to the nearest value; cutting them off
    // would give 100, 130 and 160.
    EXPECT_EQ(composed.pixel(2, 0), qRgb(101, 131, 161));
}

TEST(ComposeSplash, AColourInsetWithoutAlphaIsRefusedOnEveryBackground)
{
    // One colour and one grey background, to show that the refusal depends on the inset and not on
    // what lies beneath it.
    for (const QImage& background : {filled(3, 2, grey, QImage::Format_RGB32), grey_picture({{90, 90}})})
        EXPECT_THROW(splashtool::compose_splash(background, filled(1, 1, red, QImage::Format_RGB32)),
                     splashtool::SplashPictureError)
            << background.format();
}

// ---- The splash itself, in a working directory of tiny pictures.

// What the splash looks like while it is shown, read by a timer that fires
// inside the splash's own loop.
struct Sighting {
    Qt::WindowFlags flags;
    QRect frame;
    QRect screen_area;
    QImage shown;
    QSize label_size;
    int labels = 0;
};

// Gives the splash that is on screen now, or null. The visibility test matters because a
// SplashScreen object outlives its window and may still be listed as a top-level widget.
SplashScreen* find_splash()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* splash = dynamic_cast<SplashScreen*>(window); splash != nullptr && splash->isVisible())
            return splash;
    return nullptr;
}

// Records what the splash shows once its loop runs. The watcher is the
// timer's context, so a watcher that goes first takes its timer with it.
class Watcher : public QObject {
public:
    Watcher()
    {
        // A zero timer fires on the first turn of an event loop, here the one inside the
        // SplashScreen constructor. The watcher therefore has to be made before the splash, and it
        // looks just once.
        QTimer::singleShot(0, this, [this] { look(); });
    }

    std::optional<Sighting> sighting;

private:
    void look()
    {
        SplashScreen* splash = find_splash();
        // The sighting stays empty, which the tests catch with ASSERT_TRUE before they read it.
        if (splash == nullptr)
            return;
        const QList<QLabel*> labels = splash->findChildren<QLabel*>();
        Sighting seen{splash->windowFlags(), splash->frameGeometry(), splash->screen()->geometry(), {}, {},
                      static_cast<int>(labels.size())};
        if (!labels.isEmpty()) {
            // The picture is copied out now, because the label no longer exists when the
            // constructor returns.
            seen.shown = labels.front()->pixmap().toImage();
            seen.label_size = labels.front()->size();
        }
        sighting = seen;
    }
};

// Counts Show events of any widget, so a failure can be shown to come before
// any window appears.
class ShowCounter : public QObject {
public:
    // A filter on the application sees the events of every widget in the main thread before the
    // widgets do. It needs an existing QApplication.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int shows = 0;
    std::optional<qint64> hidden_after_ms;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Child widgets get Show events as well, so the count can exceed the number of windows; it
        // is meaningful when compared with zero.
        if (event->type() == QEvent::Show)
            ++shows;
        // Keeps the time of the first Hide only. The test has to start the clock before it makes
        // the splash, or the time means nothing.
        if (event->type() == QEvent::Hide && dynamic_cast<SplashScreen*>(watched) != nullptr && !hidden_after_ms)
            hidden_after_ms = clock.elapsed();
        // Returning true would swallow the event, and the widget would never receive it.
        return false;
    }
};

// The SplashScreen object is still alive here; what must be gone is its label and its native
// window, which a null windowHandle shows.
void expect_window_destroyed(const SplashScreen& splash)
{
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(splash.windowHandle(), nullptr);
}

class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first: the pictures are written under relative paths, which must resolve
        // inside the scratch directory.
        scratch.enter();
        write_pictures();
    }

    // Besides setting up, this restores the pictures between failure cases, since saving
    // overwrites what a case has spoiled or deleted.
    void write_pictures() const
    {
        save(thumb, "Vornakit/thumb.png");
        save(half_clear_inset(), "Vornakit/thumbinset.png");
#ifdef _WIN32
        // On Windows the backslash path is the background itself, in Lib/.
        save(background, "Lib\\splash.png");
#else
        save(background, "Lib/splash.png");
        // What a backslash path names off Windows: must be left alone.
        save(filled(4, 3, blue, QImage::Format_RGB32), "Lib\\splash.png");
#endif
        save(filled(5, 5, red), "Vornakit/other.png");
    }

    // Built by hand instead of by compose_splash, so an error there cannot hide in the expectation
    // as well.
    QImage composed() const
    {
        QImage expected = background;
        expected.setPixel(2, 1, red);
        expected.setPixel(2, 2, blue);
        return expected;
    }

    test_support::ScratchDirectory scratch;
    const QImage thumb = [] {
        QImage picture = gradient(6, 4);
        // One clear and one half-covering pixel make a lost or flattened alpha channel show up in
        // the comparison.
        picture.setPixel(0, 0, clear);
        picture.setPixel(1, 0, qRgba(255, 0, 0, 128));
        return picture;
    }();
    const QImage background = filled(4, 3, grey, QImage::Format_RGB32);
};

TEST_F(Splash, DefaultTextShowsThatFileUnchanged)
{
    Watcher watcher;
    // The arguments are the time on screen, the picture text and the pause after closing, both
    // times in milliseconds.
    const SplashScreen splash(50, "Vornakit/thumb.png", 0);
    ASSERT_TRUE(watcher.sighting);
    EXPECT_EQ(as_argb(watcher.sighting->shown), as_argb(thumb));
    // The splash's own copy of the picture remains usable after its window has gone.
    EXPECT_EQ(as_argb(splash.img.toImage()), as_argb(thumb));
}

// The composed picture for every other text, the named file never opened;
// the background is Lib/splash.png, not the file named with a backslash.
TEST_F(Splash, AnyOtherTextShowsTheComposedPicture)
{
    // The text is matched exactly. "./Vornakit/thumb.png" leads to the same file as the default
    // text, yet it has to give the composed picture, as do a change of case and a trailing space.
    for (const std::string img : {"Vornakit/other.png", "./Vornakit/thumb.png", "vornakit/thumb.png",
                                  "Vornakit/thumb.png ", "no such file.png", ""}) {
        SCOPED_TRACE("img \"" + img + "\"");
        Watcher watcher;
        const SplashScreen splash(50, img, 0);
        ASSERT_TRUE(watcher.sighting);
        EXPECT_EQ(as_argb(watcher.sighting->shown), as_argb(composed()));
    }
}

TEST_F(Splash, IsFramelessCentredAndSizedByItsPicture)
{
    Watcher watcher;
    const SplashScreen splash(50, "Vornakit/thumb.png", 0);
    ASSERT_TRUE(watcher.sighting);
    const Sighting& seen = *watcher.sighting;
    EXPECT_TRUE(seen.flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(seen.flags.testFlag(Qt::X11BypassWindowManagerHint));
    EXPECT_EQ(seen.labels, 1);
    EXPECT_EQ(seen.label_size, thumb.size());
    EXPECT_EQ(seen.frame.size(), thumb.size());
    // Twice the centres, so that an odd leftover may fall either side.
    EXPECT_LE(std::abs(2 * seen.frame.x() + seen.frame.width() - 2 * seen.screen_area.x() - seen.screen_area.width()), 1);
    // For a screen 600 high at y = 0, a splash of 4 rows at 298 gives 596 + 4 - 600 = 0; one of 5
    // rows gives -1 at 297 and 1 at 298, and both pass.
    EXPECT_LE(std::abs(2 * seen.frame.y() + seen.frame.height() - 2 * seen.screen_area.y() - seen.screen_area.height()), 1);
}

TEST_F(Splash, ReturnsAfterTheTimeoutAndThePause)
{
    ShowCounter counter;
    counter.clock.start();
    const SplashScreen splash(300, "Vornakit/thumb.png", 250);
    const qint64 took = counter.clock.elapsed();
    ASSERT_TRUE(counter.hidden_after_ms);
    // The clock starts before construction, so this covers the time on screen, the next line the
    // pause after the Hide, and the third their sum of 550. They are lower bounds, as a busy
    // machine may take longer.
    EXPECT_GE(*counter.hidden_after_ms, 300);
    EXPECT_GE(took - *counter.hidden_after_ms, 250);
    EXPECT_GE(took, 550);
    EXPECT_EQ(splash.delay_after_close, 250);
    expect_window_destroyed(splash);
}

TEST_F(Splash, NegativeDelayIsReportedAndReturnsWithoutPause)
{
    testing::internal::CaptureStderr();
    // The error goes to stderr and not to the caller: the constructor still returns normally, with
    // the window closed.
    const SplashScreen splash(50, "Vornakit/thumb.png", -1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("sleep length must be non-negative"), std::string::npos) << errors;
    expect_window_destroyed(splash);
}

// A picture that cannot be had fails construction before anything shows.
TEST_F(Splash, UnusablePictureFailsBeforeAnyWindowAppears)
{
    // An img of "composed" names no file; it merely differs from the default text and so asks for
    // the composed picture.
    struct Case {
        std::string label, img;
        std::function<void()> spoil;
        std::string message;  // how the error begins
    };
    const std::vector<Case> cases = {
        {"inset without alpha", "composed",
         [] { save(filled(2, 2, red, QImage::Format_RGB32), "Vornakit/thumbinset.png"); },
         "Vornakit/thumbinset.png: paste_masked: the layer is a colour picture without an alpha channel"},
        {"missing default picture", "Vornakit/thumb.png", [] { fs::remove("Vornakit/thumb.png"); },
         "Vornakit/thumb.png: file not found"},
        {"missing inset", "composed", [] { fs::remove("Vornakit/thumbinset.png"); },
         "Vornakit/thumbinset.png: file not found"},
        {"missing background", "composed", [] { fs::remove("Lib/splash.png"); }, "Lib/splash.png: file not found"},
        {"undecodable background", "composed", [this] { scratch.write_file("Lib/splash.png", "not a png"); },
         "Lib/splash.png: cannot decode: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Undoes the previous case, so each one fails for its own reason alone.
        write_pictures();
        c.spoil();
        ShowCounter counter;
        // Stays in place if nothing is thrown, and then fails the comparison with the expected
        // beginning. An exception of another type is not caught and fails the test.
        std::string message = "no error";
        try {
            SplashScreen(50, c.img, 0);
        } catch (const splashtool::SplashPictureError& error) {
            message = error.what();
        }
        EXPECT_TRUE(message.starts_with(c.message)) << message;
        EXPECT_EQ(counter.shows, 0);
    }
}

// ---- The example program, which makes no QApplication before the splash.

struct ExampleRun {
    int exit_code;
    std::string errors;
};

ExampleRun run_example(const fs::path& folder, const std::vector<std::string>& arguments)
{
    test_support::ChildProcess process;
    // The offscreen platform lets the program run without a display; the working directory is
    // where its relative picture paths are looked up.
    process.start(VORNAKIT_SPLASH_EXAMPLE, arguments,
                  {.environment = {{"QT_QPA_PLATFORM", "offscreen"}}, .working_directory = folder});
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(process.wait(std::chrono::seconds(60)));
    // -1 stands for a process without an exit code, so it can match neither the 0 nor the 1 that
    // the tests expect.
    return {process.exit_code().value_or(-1), process.errors()};
}

TEST_F(Splash, ExampleShowsTheSplashWithoutAnApplicationOfItsOwn)
{
    for (const std::string img : {"Vornakit/thumb.png", "composed"}) {
        // The same three values as the constructor takes, in the same order, but as text.
        const ExampleRun run = run_example(scratch.path(), {"50", img, "0"});
        EXPECT_EQ(run.exit_code, 0) << img << ": " << run.errors;
    }
}

TEST_F(Splash, ExampleReportsAPictureThatFails)
{
    // Done after SetUp has written the pictures; the child runs in the same directory and finds
    // the inset gone.
    fs::remove("Vornakit/thumbinset.png");
    const ExampleRun run = run_example(scratch.path(), {"50", "composed", "0"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("Vornakit/thumbinset.png"), std::string::npos) << run.errors;
}

}  // namespace
