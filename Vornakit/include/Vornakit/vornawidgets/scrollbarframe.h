#pragma once

#include <QFrame>

#include "Vornakit/vornawidgets/canvas.h"

class QScrollBar;

namespace vornawidgets {

// A horizontal scroll strip: as tall as its content at the last update, with
// a horizontal scrollbar for content wider than the strip. A finger swiped
// sideways over it scrolls it too, gliding on after the lift, and presses
// nothing; an upright swipe goes to a frame holding it; a tap presses what
// it touches. Building one
// writes the platform name to standard output. Screen readers see the strip
// and its inner frame as panes, so that the window holding them stays the
// only window they see.
class Scrollbarframe : public QFrame {
    Q_OBJECT

public:
    explicit Scrollbarframe(QWidget* parent);

    // Fits the scroll region to the content and the strip's height to the
    // content's laid-out height; whatever it is given is ignored. Runs on
    // every resize of the canvas and once when the event loop is first idle.
    template <class... Ignored>
    void update_size(const Ignored&...)
    {
        fit_to_content();
    }

    Canvas* canvas;
    QFrame* child;
    QScrollBar* xscr;

private:
    void fit_to_content();
};

}  // namespace vornawidgets
