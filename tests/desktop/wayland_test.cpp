// Dollwick natively on Wayland: the program started on a headless weston at
// output scale 2, as a user of a HiDPI Wayland desktop would start it.
#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include <QFile>
#include <QPoint>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include "app/character_composer.h"
#include "app/trait_catalogue.h"
#include "support/fixture_assets.h"
#include "tests/desktop/weston_session.h"
#include "tests/support/child_process.h"
#include "tests/support/emulation.h"
#include "tests/support/sanitizer_options.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

const QRgb preview_blue = qRgb(0, 0, 255);

// The composite as the preview shows it at zoom 1 on a screen of `scale`:
// each pixel a square of scale x scale device pixels, the blue background
// where it is transparent.
QImage as_shown(const QImage& composite, int scale)
{
    QImage shown(composite.size() * scale, QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = composite.pixelColor(x / scale, y / scale);
            shown.setPixel(x, y, pixel.alpha() == 255 ? (pixel.rgb() | 0xff000000u) : preview_blue);
        }
    return shown;
}

// Where `part` appears, pixel for pixel, in `whole`.
std::optional<QPoint> find(const QImage& whole_picture, const QImage& part)
{
    const QImage whole = whole_picture.convertToFormat(QImage::Format_RGB32);
    for (int top = 0; top + part.height() <= whole.height(); ++top)
        for (int left = 0; left + part.width() <= whole.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < part.height(); ++y) {
                const QRgb* shown = reinterpret_cast<const QRgb*>(whole.constScanLine(top + y)) + left;
                const QRgb* wanted = reinterpret_cast<const QRgb*>(part.constScanLine(y));
                for (int x = 0; same && x < part.width(); ++x)
                    same = (shown[x] | 0xff000000u) == wanted[x];
            }
            if (same)
                return QPoint(left, top);
        }
    return std::nullopt;
}

// What the program wrote on standard error besides the protocol log, whose
// lines begin with a time stamp in brackets.
std::string program_errors(const QString& log_file)
{
    QFile log(log_file);
    std::string errors;
    if (log.open(QIODevice::ReadOnly))
        while (!log.atEnd()) {
            const QByteArray line = log.readLine();
            if (!line.startsWith('['))
                errors += line.toStdString();
        }
    return errors;
}

TEST(Wayland, TheWindowNamesItsDesktopEntryAndShowsTheFigureExactlyAtScaleTwo)
{
    // The compositor is this machine's own; its clients under emulation
    // speak to it in their byte order.
    if (test_support::on_windows)
        GTEST_SKIP() << "Wayland is a Linux desktop's display protocol; Windows has a display of its own";
    if (test_support::under_emulation() && QSysInfo::ByteOrder == QSysInfo::BigEndian)
        GTEST_SKIP() << "Wayland's messages are in each end's own byte order, and the compositor here is little-endian";
    test_support::WestonSession weston;
    const std::string failure = weston.start(2);
    ASSERT_TRUE(failure.empty()) << "the Wayland compositor did not start: " << failure;

    test_support::ScratchDirectory scratch;
    support::write_fixture_assets(scratch.path());
    scratch.enter();
    const QImage expected = as_shown(dollwick::compose_character(dollwick::default_character_traits()), 2);

    test_support::ChildProcess::EnvironmentChanges environment = weston.client_environment();
    // The client's side of the protocol, on standard error.
    environment["WAYLAND_DEBUG"] = "client";
    test_support::unwind_slowly_in(environment);
    // A file rather than a pipe, which the busy protocol log would fill.
    const QString protocol_log = QString::fromStdString((scratch.path() / "protocol.log").string());
    test_support::ChildProcess dollwick;
    dollwick.start(DOLLWICK_EXECUTABLE, {},
                   {.environment = environment,
                    .working_directory = scratch.path(),
                    .standard_error_file = protocol_log.toStdString()});

    // The first frames take a moment to reach the screen.
    QImage screen;
    std::optional<QPoint> figure;
    std::string why;
    for (int attempt = 0; attempt < 60 && !figure && dollwick.running(); ++attempt) {
        QThread::msleep(250);
        screen = weston.screenshot(why);
        ASSERT_FALSE(screen.isNull()) << why;
        figure = find(screen, expected);
    }
    QFile log(protocol_log);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray protocol = log.readAll();
    EXPECT_TRUE(figure) << "the figure at scale 2 is not on the screen of " << screen.width() << " x "
                        << screen.height() << " device pixels; the program said: " << protocol.right(2000).toStdString();
    EXPECT_TRUE(protocol.contains("set_app_id(\"example.dollwick.Dollwick\")")) << protocol.right(2000).toStdString();
    EXPECT_TRUE(protocol.contains("set_buffer_scale(2)"));

    ASSERT_TRUE(dollwick.running()) << program_errors(protocol_log);
    dollwick.send_signal(SIGTERM);
    ASSERT_TRUE(dollwick.wait(std::chrono::seconds(30)));
    EXPECT_EQ(dollwick.exit_code(), 0) << program_errors(protocol_log);
}

}  // namespace
