#include "Vornakit/vornawidgets/canvas.h"

#include <QResizeEvent>

#include "toolkit/canvas.h"
#include "toolkit/handler_guard.h"

namespace vornawidgets {

// The platform layer's canvas does the drawing, filling the public one, so
// that Dollwick's own preview and the library's frames share one canvas
// while the library's headers name none of the platform layer.
class Canvas::Surface : public platform::Canvas {
public:
    using platform::Canvas::Canvas;
};

namespace {

platform::Anchor platform_anchor(Canvas::Anchor anchor)
{
    return anchor == Canvas::Anchor::north_west ? platform::Anchor::north_west : platform::Anchor::center;
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent), surface_(new Surface(this))
{
    connect(surface_, &platform::Canvas::resized, this, &Canvas::resized);
}

void Canvas::set_background(const QColor& colour)
{
    surface_->set_background(colour);
}

QColor Canvas::background() const
{
    return surface_->palette().color(QPalette::Window);
}

// The surface's own request is what this canvas asks for.
void Canvas::set_requested_size(QSize size)
{
    surface_->set_requested_size(size);
    updateGeometry();
}

void Canvas::set_requested_height(int height)
{
    surface_->set_requested_height(height);
    updateGeometry();
}

QSize Canvas::sizeHint() const
{
    return surface_->sizeHint();
}

QSize Canvas::minimumSizeHint() const
{
    return surface_->minimumSizeHint();
}

Canvas::ItemId Canvas::create_image(QPointF centre, const QImage& picture)
{
    return surface_->create_image(centre, picture);
}

Canvas::ItemId Canvas::embed_widget(QPointF point, QWidget* widget, Anchor anchor)
{
    return surface_->embed_widget(point, widget, platform_anchor(anchor));
}

void Canvas::set_embedded_width(ItemId item, int width)
{
    surface_->set_embedded_width(item, width);
}

void Canvas::remove_all_items()
{
    surface_->remove_all_items();
}

int Canvas::item_count() const
{
    return int(surface_->items().size());
}

std::optional<QRect> Canvas::bounding_box() const
{
    return surface_->bounding_box();
}

void Canvas::set_scroll_region(QRect region)
{
    surface_->set_scroll_region(region);
}

QRect Canvas::scroll_region() const
{
    return surface_->scroll_region();
}

QPoint Canvas::view_origin() const
{
    return surface_->view_origin();
}

void Canvas::attach_scrollbar(QScrollBar* scrollbar)
{
    surface_->attach_scrollbar(scrollbar);
}

// The surface resizes with the canvas and reports the resize, which reaches
// this canvas's own `resized` through the connection made at construction.
void Canvas::resizeEvent(QResizeEvent* event)
{
    platform::run_guarded([this, event] { surface_->setGeometry(QRect(QPoint(0, 0), event->size())); });
}

}  // namespace vornawidgets
