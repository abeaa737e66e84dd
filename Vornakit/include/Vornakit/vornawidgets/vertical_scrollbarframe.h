#pragma once

#include <QFrame>
#include <QSize>

#include "Vornakit/vornawidgets/canvas.h"

class QScrollBar;

namespace vornawidgets {

// A vertical scroll pane: its content is stretched to the width of the
// pane's canvas less 4 pixels and scrolls vertically, by its scrollbar, the
// wheel or an upright swipe of a finger anywhere on it, strips inside it
// included. The scroll region is refreshed only when the canvas is resized. Screen readers see the pane and
// its inner frame as panes, so that the window holding them stays the only
// window they see.
class VerticalScrollbarframe : public QFrame {
    Q_OBJECT

public:
    explicit VerticalScrollbarframe(QWidget* parent);

    // On every resize of the canvas, with its new size.
    void config(QSize event);

    Canvas* canvas;
    QScrollBar* scr;
    QFrame* child;
    int canvas_frame;
};

}  // namespace vornawidgets
