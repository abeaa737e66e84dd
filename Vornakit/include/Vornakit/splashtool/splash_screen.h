// A picture in a borderless window in the middle of the screen for a set
// time; then the window goes and the program pauses briefly. All of it
// happens inside the constructor, which runs an event loop of its own and
// returns only once the window is gone and the pause is over. What is left is
// a destroyed window that nothing shows again.
//
// It works whether or not the program has created its QApplication yet.
// When there is none, the splash creates one for its own lifetime and deletes
// it when the splash object is destroyed; the program must not create its own
// QApplication while the splash object lives. When there is one, the splash
// uses it and leaves it alone.
//
// Everything runs on the calling thread, which is blocked from the start of
// construction until the pause is over.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include <QPixmap>
#include <QWidget>

#include "Vornakit/splashtool/application_keeper.h"
#include "Vornakit/splashtool/splash_picture.h"

class QEventLoop;

namespace splashtool {

// QWidget must stay the first base, as moc requires, yet it cannot be
// built before a QApplication exists. A virtual base is built before every
// other base, whatever the order of the list, and destroyed after them: so
// the keeper's application exists before the QWidget part is made and still
// exists when that part is torn down.
class SplashScreen : public QWidget, private virtual ApplicationKeeper {
    Q_OBJECT

public:
    // Shows the picture that `img` selects for `timeout` ms (a negative
    // timeout counts as 0), then closes, which pauses `delay_after_close` ms.
    // A picture that cannot be loaded, composed or made displayable throws
    // SplashPictureError before any window appears. A negative delay
    // cannot be slept: it is reported on standard error as a failed event
    // handler, and the constructor returns without a pause.
    explicit SplashScreen(int timeout = 5000, const std::string& img = std::string(default_picture_path),
                          int delay_after_close = 500);
    // A literal 0 or nullptr as the picture would reach std::string as a
    // null pointer, which throws; a number is no picture. Neither compiles.
    SplashScreen(int timeout, std::nullptr_t, int delay_after_close = 500) = delete;
    template <class Number, std::enable_if_t<std::is_integral_v<Number>, int> = 0>
    SplashScreen(int timeout, Number, int delay_after_close = 500) = delete;

    // Destroys the window with its label, then sleeps `delay_after_close`
    // ms, handling no events meanwhile. Accepts any arguments and ignores
    // them, so it can be handed to any signal. It hides QWidget::close(),
    // which only hides a window.
    template <class... Ignored>
    void close(Ignored&&...)
    {
        close_and_pause();
    }

    // The displayable picture that the window shows; the label refers to it.
    QPixmap img;
    // The pause after closing, in milliseconds.
    int delay_after_close = 0;

private:
    void show_in_label();
    void centre_on_screen();
    void remove_decorations();
    void schedule_close(int timeout);
    void run_until_closed();

    void close_and_pause();
    void destroy_window();

    // The loop of run_until_closed while it runs, so that closing can end it.
    QEventLoop* running_loop_ = nullptr;
};

}  // namespace splashtool
