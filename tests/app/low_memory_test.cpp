// The editor when memory runs out: run in a child process of its own whose
// address space is limited to a little more than it uses, so that scaling the
// large figure cannot get its memory while composing it still can.

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "Vornakit/vornawidgets.h"
#include "app/editor.h"
#include "imaging/picture.h"
#include "support/fixture_assets.h"
#include "tests/support/emulation.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scratch_directory.h"
#include "toolkit/canvas.h"

#ifndef _WIN32
namespace {

namespace fs = std::filesystem;
using dollwick::Editor;

// The body layer, and so the composite: B = 19.2 MB of pixels.
constexpr int body_width = 2000;
constexpr int body_height = 2400;
constexpr double composite_bytes = 4.0 * body_width * body_height;

std::size_t address_space_in_use()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// From now on the process may map only `margin` bytes more than it has.
// Under the address sanitizer, which maps far more address space than any
// limit would leave, the child's allocator caps every single allocation
// instead (see the test below), and the limit is left alone.
void limit_address_space(double margin)
{
    if (test_support::under_sanitizers)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = address_space_in_use() + static_cast<rlim_t>(margin);
    setrlimit(RLIMIT_AS, &limit);
}

void lift_address_space_limit()
{
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_AS, &limit);
}

// The checks of the child, which reports them on standard error and in its
// exit status: GoogleTest's own assertions do not reach the parent from there.
class Checks {
public:
    void expect(bool holds, const std::string& what)
    {
        if (!holds) {
            std::fprintf(stderr, "FAILED: %s\n", what.c_str());
            ++failures_;
        }
    }

    [[noreturn]] void finish() const
    {
        std::fflush(stderr);
        std::_Exit(failures_ == 0 ? 0 : 1);
    }

private:
    int failures_ = 0;
};

std::string size_text(const QImage& picture)
{
    return std::to_string(picture.width()) + " x " + std::to_string(picture.height());
}

void write_large_body()
{
    QImage body(body_width, body_height, QImage::Format_RGBA8888);
    body.fill(support::fixture_colour("Lib/basebody.png"));
    for (int y = 0; y < 8; ++y)
        std::memset(body.scanLine(y), 0, static_cast<std::size_t>(body.bytesPerLine()));
    support::save_fixture(body, "Lib/basebody.png");
}

QToolButton* sad_face_button(const Editor& editor)
{
    for (QToolButton* button : editor.picker().face_strip().child->findChildren<QToolButton*>())
        if (button->text() == "Sad")
            return button;
    return nullptr;
}

void turn_wheel(platform::Canvas& canvas, int delta)
{
    const QPointF at(canvas.width() / 2.0, canvas.height() / 2.0);
    QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &event);
}

// Runs in the child: a wheel step, a composition and Save with too little
// memory to scale the figure.
[[noreturn]] void run_out_of_memory_session()
{
    Checks check;
#if defined(__GLIBC__)
    // Large pictures in mappings of their own, given back when freed, so that
    // the address space in use is what the editor holds.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    test_support::ScratchDirectory scratch;
    support::write_fixture_assets(scratch.path());
    scratch.enter();
    write_large_body();
    Editor editor;
    editor.window().show();
    check.expect(QTest::qWaitForWindowExposed(&editor.window()), "the window shows");
    QApplication::processEvents();
    platform::Canvas& canvas = editor.canvas();
    if (!test_support::under_sanitizers) {
        // One step there and back while memory suffices starts whatever the
        // scaling keeps for later.
        turn_wheel(canvas, 120);
        turn_wheel(canvas, -120);
        check.expect(editor.zoom_factor() == 1.0 && editor.pil_image().size() == editor.orig_image().size(),
                     "the step there and back works with enough memory");
    }

    // Qt starts the threads it paints with when a fill first needs them, as
    // many as there are cores once the first frame is shown; each takes room
    // for its stack and its heap, which a start under the limits below would
    // take from the editor. So Qt's painting keeps to one thread from here
    // on, started now.
    check.expect(QTest::qWaitFor([] { return QThreadPool::globalInstance()->maxThreadCount() == QThread::idealThreadCount(); }),
                 "the first frame is done");
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    canvas.repaint();

    // The wheel step: a 2500 x 3000 picture needs 1.56 B, one B is left.
    const qint64 shown = canvas.items().at(0).picture.cacheKey();
    const qint64 scaled = editor.pil_image().cacheKey();
    limit_address_space(composite_bytes);
    testing::internal::CaptureStderr();
    turn_wheel(canvas, 120);
    std::string errors = testing::internal::GetCapturedStderr();
    check.expect(editor.zoom_factor() == 1.25, "the factor takes its new value");
    check.expect(editor.pil_image().cacheKey() == scaled, "pil_image stays as it was, not " + size_text(editor.pil_image()));
    check.expect(canvas.items().size() == 1 && canvas.items().at(0).picture.cacheKey() == shown,
                 "the picture on screen stays");
    check.expect(errors.find("error in event handler") != std::string::npos
                     && errors.find("not enough memory") != std::string::npos
                     && errors.find("2500 x 3000") != std::string::npos,
                 "the wheel step reports the failure and its size, not \"" + errors + "\"");

    // A composition, chosen with the picker's button: room for the new
    // layers and composite (2 B), not for the scaling after it (3.5 B).
    lift_address_space_limit();
    limit_address_space(3 * composite_bytes);
    const qint64 old_composite = editor.orig_image().cacheKey();
    testing::internal::CaptureStderr();
    QTest::mouseClick(sad_face_button(editor), Qt::LeftButton);
    errors = testing::internal::GetCapturedStderr();
    const QImage& composite = editor.orig_image();
    check.expect(editor.character_traits().at("face") == "sad", "the face is stored");
    check.expect(composite.cacheKey() != old_composite && composite.size() == QSize(body_width, body_height)
                     && composite.pixelColor(0, 5) == support::fixture_colour("Lib/face-2.png"),
                 "the new composite is made");
    check.expect(editor.pil_image().cacheKey() == composite.cacheKey(), "pil_image is the new composite, not "
                                                                            + size_text(editor.pil_image()));
    check.expect(canvas.items().size() == 1 && canvas.items().at(0).picture.cacheKey() == composite.cacheKey(),
                 "the screen shows the new composite at its natural size");
    check.expect(editor.zoom_factor() == 1.25, "the factor stays");
    check.expect(errors.find("error in event handler") != std::string::npos
                     && errors.find("not enough memory") != std::string::npos,
                 "the composition reports the failed scaling, not \"" + errors + "\"");

    // Save writes the composite, whatever the scaling could not do.
    testing::internal::CaptureStderr();
    QTest::mouseClick(&editor.save_button(), Qt::LeftButton);
    errors = testing::internal::GetCapturedStderr();
    lift_address_space_limit();
    check.expect(errors.find("error in event handler") == std::string::npos, "Save works: " + errors);
    check.expect(fs::exists("Temp/character.png")
                     && imaging::to_rgba(imaging::load("Temp/character.png")) == editor.orig_image(),
                 "Save writes the new composite at its natural size");
    check.finish();
}

}  // namespace

// The child runs this same test again from the start, as GoogleTest's
// thread-safe death tests do, so nothing of the parent's state comes along.
TEST(LowMemoryDeathTest, FailedScalingIsReportedAndThePictureStays)
{
    if (test_support::under_emulation())
        GTEST_SKIP() << "qemu-user keeps an address-space limit from the system, which would limit the emulator too";
    if (test_support::under_thread_sanitizer)
        GTEST_SKIP() << "ThreadSanitizer maps a shadow of all memory, far beyond any address-space limit the test could set";
    if (test_support::under_sanitizers) {
        // Room for a composite (B = 19.2 MB) in one allocation, not for the
        // figure scaled by 1.25 (1.56 B); a failed allocation returns nothing,
        // as the system's allocator does when memory runs out.
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string capped =
            std::string(options ? options : "") + ":allocator_may_return_null=1:max_allocation_size_mb=25";
        setenv("ASAN_OPTIONS", capped.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_out_of_memory_session(), testing::ExitedWithCode(0), "");
}

#else

TEST(LowMemoryDeathTest, FailedScalingIsReportedAndThePictureStays)
{
    GTEST_SKIP() << "Windows has no address-space limit that a process sets on itself; a job object's limit, the nearest, is not kept by Wine";
}

#endif
