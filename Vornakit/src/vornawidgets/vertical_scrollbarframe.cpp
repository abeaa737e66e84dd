#include "Vornakit/vornawidgets/vertical_scrollbarframe.h"

#include <QHBoxLayout>
#include <QScrollBar>

#include "toolkit/accessible_role.h"
#include "toolkit/handler_guard.h"

namespace vornawidgets {
namespace {

constexpr int content_gap = 4;

}  // namespace

// The pane and its inner frame only lay out the caller's widgets: to screen
// readers they are panes, not windows.
VerticalScrollbarframe::VerticalScrollbarframe(QWidget* parent) : QFrame(parent)
{
    platform::set_pane_role(*this);
    canvas = new Canvas(this);
    // The pane's size comes from its parent's layout, not from its content.
    canvas->set_requested_size(QSize(2, 2));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvas, 1);
    scr = new QScrollBar(Qt::Vertical, this);
    layout->addWidget(scr);
    canvas->attach_scrollbar(scr);
    connect(canvas, &Canvas::resized, this,
            platform::guarded([this](int width, int height) { config(QSize(width, height)); }));
    child = new QFrame(canvas);
    platform::set_pane_role(*child);
    canvas_frame = canvas->embed_widget(QPointF(0, 0), child, Canvas::Anchor::north_west);
}

// The region is taken before the content is widened, so it has the width the
// content had before this resize.
void VerticalScrollbarframe::config(QSize event)
{
    canvas->set_scroll_region(canvas->bounding_box().value_or(QRect()));
    canvas->set_embedded_width(canvas_frame, event.width() - content_gap);
}

}  // namespace vornawidgets

// What moc makes of this class compiles here, with the precompiled headers.
#include "Vornakit/vornawidgets/moc_vertical_scrollbarframe.cpp"
