#include "Vornakit/vornawidgets/scrollbarframe.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "Vornakit/src/vornaconsts/standard_output_line.h"
#include "Vornakit/vornaconsts.h"
#include "toolkit/accessible_role.h"
#include "toolkit/handler_guard.h"

namespace vornawidgets {

// The strip and its inner frame only lay out the caller's widgets: to screen
// readers they are panes, not windows.
Scrollbarframe::Scrollbarframe(QWidget* parent) : QFrame(parent)
{
    platform::set_pane_role(*this);
    canvas = new Canvas(this);
    child = new QFrame(canvas);
    platform::set_pane_role(*child);
    // Centred on the canvas origin, so the scroll region runs from minus half
    // the content's size to plus half.
    canvas->embed_widget(QPointF(0, 0), child, Canvas::Anchor::center);
    connect(canvas, &Canvas::resized, this, platform::guarded([this] { update_size(); }));
    QTimer::singleShot(0, this, platform::guarded([this] { update_size(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvas, 1);
    xscr = new QScrollBar(Qt::Horizontal, this);
    canvas->attach_scrollbar(xscr);
    layout->addWidget(xscr);

    // A strip is built all the same where standard output takes no line.
    vornaconsts::detail::write_line_if_possible(vornaconsts::operating_system);
}

void Scrollbarframe::fit_to_content()
{
    canvas->set_scroll_region(canvas->bounding_box().value_or(QRect()));
    canvas->set_requested_height(child->height());
}

}  // namespace vornawidgets

// What moc makes of this class compiles here, with the precompiled headers.
#include "Vornakit/vornawidgets/moc_scrollbarframe.cpp"
