#include "Vornakit/splashtool/splash_screen.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <QEventLoop>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "toolkit/handler_guard.h"
#include "imaging/picture.h"

namespace splashtool {
namespace {

// A negative length cannot be slept, and saying so is better than not
// sleeping quietly.
void pause_for(int milliseconds)
{
    if (milliseconds < 0)
        throw std::invalid_argument("sleep length must be non-negative");
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The screen's copy of the picture may find no memory either, and that
// error leaves the library as the splash's own too.
QPixmap displayable_splash(const QImage& picture)
{
    try {
        return imaging::displayable(picture);
    } catch (const imaging::PictureError& error) {
        throw SplashPictureError(error.what());
    }
}

}  // namespace

// The order of the steps matters: the picture is chosen before the label
// exists, so a picture that fails leaves nothing centred, scheduled or shown.
SplashScreen::SplashScreen(int timeout, const std::string& img, int delay_after_close)
    : QWidget(nullptr)
{
    this->img = displayable_splash(choose_splash_picture(img));
    show_in_label();
    centre_on_screen();
    this->delay_after_close = delay_after_close;
    remove_decorations();
    schedule_close(timeout);
    run_until_closed();
}

// No margins and no spacing: the window takes exactly the label's size,
// which is the picture's.
void SplashScreen::show_in_label()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(this);
    label->setLineWidth(0);
    label->setFrameShape(QFrame::NoFrame);
    label->setMargin(0);
    label->setPixmap(img);
    layout->addWidget(label, 0, Qt::AlignTop);
}

void SplashScreen::centre_on_screen()
{
    adjustSize();
    const QRect screen_area = screen()->geometry();
    move(screen_area.x() + (screen_area.width() - width()) / 2,
         screen_area.y() + (screen_area.height() - height()) / 2);
}

// No title bar, frame or close control, and on X11 out of the window
// manager's hands altogether, so nothing can move, resize or close it.
void SplashScreen::remove_decorations()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
}

// QTimer ignores a negative interval altogether, which would leave the loop
// running for ever; such a timeout closes at once instead.
void SplashScreen::schedule_close(int timeout)
{
    QTimer::singleShot(std::max(timeout, 0), this, [this] { platform::run_guarded([this] { close(); }); });
}

void SplashScreen::run_until_closed()
{
    QEventLoop loop;
    running_loop_ = &loop;
    show();
    loop.exec();
    running_loop_ = nullptr;
}

// The loop is told to stop before the pause, so that it ends when this
// returns even if the pause fails.
void SplashScreen::close_and_pause()
{
    destroy_window();
    if (running_loop_ != nullptr)
        running_loop_->quit();
    pause_for(delay_after_close);
}

// The C++ object lives on until its owner drops it; what goes is everything
// on the screen: the label, and the native window with its surface.
void SplashScreen::destroy_window()
{
    hide();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    destroy();
}

}  // namespace splashtool

// What moc makes of this class compiles here, with the precompiled headers.
#include "Vornakit/splashtool/moc_splash_screen.cpp"
