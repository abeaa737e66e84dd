// A top-level window placed whole on its screen. The size a program asks for
// may be larger than the screen's free area, as 850 pixels and a frame are
// on a 1280-pixel screen at 150 %: Windows then puts the window at the top
// left with its right border off the screen. Such a window is shrunk to fit
// and centred; one that fits is left where the system puts it.
#pragma once

#include <optional>

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Pure: where a window of `size` with `frame` around it goes in the free area
// `available`, frame included; nothing when it fits there as it is.
std::optional<QRect> frame_placement(const QRect& available, const QMargins& frame, const QSize& size);

// Shows `window`, first shrunk and centred on its screen if it does not fit.
void show_whole_on_screen(QWidget& window);

}  // namespace platform
