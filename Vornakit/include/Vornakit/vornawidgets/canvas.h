// The canvas of a scroll frame, and one a program may use on its own. It is
// the toolkit layer's canvas itself, installed with Vornakit's headers, so a
// widget embedded in a frame's canvas is a child of the very widget that
// callers hold.
#pragma once

#include "toolkit/canvas.h"

namespace vornawidgets {

using Canvas = platform::Canvas;

}  // namespace vornawidgets
