// Vornakit's widgets unit: a horizontal scroll strip and a vertical scroll
// pane, each a canvas with an inner frame `child` for the caller's widgets,
// and the canvas itself.
#pragma once

#include "Vornakit/vornawidgets/canvas.h"
#include "Vornakit/vornawidgets/scrollbarframe.h"
#include "Vornakit/vornawidgets/vertical_scrollbarframe.h"
