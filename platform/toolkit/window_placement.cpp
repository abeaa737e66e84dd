#include "toolkit/window_placement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

std::optional<QRect> frame_placement(const QRect& available, const QMargins& frame, const QSize& size)
{
    const QSize room = available.size().shrunkBy(frame);
    if (size.width() <= room.width() && size.height() <= room.height())
        return std::nullopt;
    QRect placed(QPoint(0, 0), size.boundedTo(room).grownBy(frame));
    placed.moveCenter(available.center());
    return placed;
}

void show_whole_on_screen(QWidget& window)
{
    // The native window, made now, knows the frame that the system will draw.
    window.winId();
    const QScreen* screen = window.screen();
    const QMargins frame = window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
    if (screen != nullptr) {
        if (const auto placed = frame_placement(screen->availableGeometry(), frame, window.size())) {
            window.resize(placed->size().shrunkBy(frame));
            // A top-level widget's position is its frame's.
            window.move(placed->topLeft());
        }
    }
    window.show();
}

}  // namespace platform
