// Qt's raster engine spreads every blended fill of a hundred rows or more
// (a picture drawn with its alpha, the lines and grooves of a tall scroll
// bar, a button's bevel) over the threads of Qt's global pool, starting
// them at the first such fill, as many as the machine has cores. A window's
// first frame has a few dozen of those fills, each small, and starting the
// threads costs the frame more than they save: each costs its stack, a heap
// of the C library's, and the kernel's work for every core at each later
// unmapping of memory. Once the frame is shown, Qt's own choice holds again,
// for the large fills of a zoomed picture.
#pragma once

class QWidget;

namespace platform {

// Until `window` has painted its first frame, Qt's fills get at most one
// helper thread. Call before the window is shown; a window never shown
// leaves the limit to the next one's first frame.
void paint_first_frame_with_one_helper(QWidget& window);

}  // namespace platform
