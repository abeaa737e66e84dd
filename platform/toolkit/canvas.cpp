#include "toolkit/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

#include "toolkit/handler_guard.h"
#include "toolkit/pinch_steps.h"
#include "toolkit/touch_swipe.h"

namespace platform {
namespace {

// A coordinate on half a pixel goes to the pixel after it.
int round_half_up(qreal coordinate)
{
    return static_cast<int>(std::floor(coordinate + 0.5));
}

QPoint device_point(QPointF point)
{
    return QPoint(round_half_up(point.x()), round_half_up(point.y()));
}

// Where a picture whose top-left corner lies at `top_left` (logical pixels)
// is drawn at `scale` device pixels a logical pixel. Both of its edges are
// rounded to whole device pixels, half up, so a picture is never resampled
// across a pixel boundary (no seam, no blur) and every redraw puts it on the
// same device pixels (no wobble). At scale 1 a picture is drawn pixel for
// pixel; at a whole scale each of its pixels is an exact square of device
// pixels, and a centre on half a logical pixel is exact as well; at a
// fractional scale its pixels are drawn by nearest neighbour, some one device
// pixel wider than others.
QRect device_rect(QPointF top_left, QSize size, qreal scale)
{
    const QPoint first(round_half_up(top_left.x() * scale), round_half_up(top_left.y() * scale));
    const QPoint end(round_half_up((top_left.x() + size.width()) * scale),
                     round_half_up((top_left.y() + size.height()) * scale));
    return QRect(first, end - QPoint(1, 1));
}

QPointF picture_top_left(const QPointF& centre, QSize size)
{
    return centre - QPointF(size.width() / 2.0, size.height() / 2.0);
}

// Where along one axis a view of `extent` that starts at `view` starts after
// scrolling the least that shows `size` from `start` whole, or its start.
int least_scroll(int view, int extent, int start, int size)
{
    if (start < view || size > extent)
        return start;
    if (start + size > view + extent)
        return start + size - extent;
    return view;
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent), requested_size_(200, 100)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The focus moves by Tab, by a click or by the program; whichever way,
    // a keyboard user must see where it went.
    connect(qApp, &QApplication::focusChanged, this,
            guarded([this](QWidget*, QWidget* focused) { keep_in_view(focused); }));
}

Canvas::~Canvas() = default;

void Canvas::set_background(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    update();
}

QColor Canvas::background() const
{
    return palette().color(QPalette::Window);
}

void Canvas::set_requested_size(QSize size)
{
    requested_size_ = size;
    updateGeometry();
}

void Canvas::set_requested_height(int height)
{
    set_requested_size(QSize(requested_size_.width(), height));
}

QSize Canvas::sizeHint() const
{
    return requested_size_;
}

// A canvas can be squeezed to nothing; what does not fit is cut off.
QSize Canvas::minimumSizeHint() const
{
    return QSize(0, 0);
}

Canvas::ItemId Canvas::create_image(QPointF centre, const QImage& picture)
{
    items_.push_back(Item{next_id_, centre, picture, nullptr, Anchor::center, std::nullopt, QSize()});
    update();
    return next_id_++;
}

Canvas::ItemId Canvas::embed_widget(QPointF point, QWidget* widget, Anchor anchor)
{
    widget->setParent(this);
    widget->installEventFilter(this);
    items_.push_back(Item{next_id_, point, QImage(), widget, anchor, std::nullopt, QSize()});
    fit_and_place_embedded_widgets();
    widget->show();
    return next_id_++;
}

void Canvas::set_embedded_width(ItemId id, int width)
{
    for (Item& item : items_)
        if (item.id == id)
            item.width = width;
    fit_and_place_embedded_widgets();
}

void Canvas::remove_all_items()
{
    for (Item& item : items_)
        if (item.widget)
            item.widget->hide();
    items_.clear();
    update();
}

// An embedded widget takes its requested size, or the width it was given;
// a width of zero or less cannot be shown, so the widget keeps its own.
void Canvas::fit_embedded_size(Item& item) const
{
    if (!item.widget)
        return;
    const QSize requested = item.widget->sizeHint().expandedTo(item.widget->minimumSizeHint());
    const int width = item.width && *item.width > 0 ? *item.width : requested.width();
    item.size = QSize(width, requested.height());
}

QRect Canvas::item_rect(const Item& item) const
{
    if (!item.widget)
        return device_rect(picture_top_left(item.position, item.picture.size()), item.picture.size(), 1.0);
    const QSize size = item.size;
    const QPoint anchor_point = device_point(item.position);
    if (item.anchor == Anchor::north_west)
        return QRect(anchor_point, size);
    return QRect(anchor_point - QPoint(size.width() / 2, size.height() / 2), size);
}

std::optional<QRect> Canvas::bounding_box() const
{
    std::optional<QRect> box;
    for (const Item& item : items_)
        box = box ? box->united(item_rect(item)) : item_rect(item);
    return box;
}

void Canvas::set_scroll_region(QRect region)
{
    scroll_region_ = region;
    show_moved_view();
}

QPoint Canvas::view_origin() const
{
    if (scroll_region_.isNull())
        return QPoint(0, 0);
    return scroll_region_.topLeft() + view_offset_;
}

int Canvas::view_extent(Qt::Orientation axis) const
{
    return axis == Qt::Horizontal ? width() : height();
}

int Canvas::region_extent(Qt::Orientation axis) const
{
    return axis == Qt::Horizontal ? scroll_region_.width() : scroll_region_.height();
}

// The view stays inside the scroll region; a region smaller than the canvas
// is shown from its start.
void Canvas::clamp_view()
{
    const int max_x = std::max(0, region_extent(Qt::Horizontal) - view_extent(Qt::Horizontal));
    const int max_y = std::max(0, region_extent(Qt::Vertical) - view_extent(Qt::Vertical));
    view_offset_ = QPoint(std::clamp(view_offset_.x(), 0, max_x), std::clamp(view_offset_.y(), 0, max_y));
}

void Canvas::scroll_to(Qt::Orientation axis, int offset)
{
    if (axis == Qt::Horizontal)
        view_offset_.setX(offset);
    else
        view_offset_.setY(offset);
    show_moved_view();
}

void Canvas::bring_into_view(QRect area)
{
    const QPoint origin = view_origin();
    const QPoint wanted(least_scroll(origin.x(), width(), area.x(), area.width()),
                        least_scroll(origin.y(), height(), area.y(), area.height()));
    if (wanted == origin)
        return;
    view_offset_ += wanted - origin;
    show_moved_view();
}

void Canvas::keep_in_view(QWidget* focused)
{
    if (focused && isAncestorOf(focused))
        bring_into_view(QRect(focused->mapTo(this, QPoint(0, 0)) + view_origin(), focused->size()));
}

void Canvas::show_moved_view()
{
    clamp_view();
    place_embedded_widgets();
    update_scrollbars();
    update();
}

void Canvas::attach_scrollbar(QScrollBar* scrollbar)
{
    if (!swipe_)
        swipe_ = std::make_unique<TouchSwipe>(*this);
    setAttribute(Qt::WA_AcceptTouchEvents);
    const Qt::Orientation axis = scrollbar->orientation();
    (axis == Qt::Horizontal ? horizontal_scrollbar_ : vertical_scrollbar_) = scrollbar;
    connect(scrollbar, &QScrollBar::valueChanged, this, guarded([this, axis](int value) { scroll_to(axis, value); }));
    update_scrollbars();
}

int Canvas::scroll_range(Qt::Orientation axis) const
{
    const QScrollBar* scrollbar = axis == Qt::Horizontal ? horizontal_scrollbar_ : vertical_scrollbar_;
    if (!scrollbar)
        return 0;
    return std::max(0, region_extent(axis) - view_extent(axis));
}

bool Canvas::can_scroll(Qt::Orientation axis) const
{
    return scroll_range(axis) > 0;
}

void Canvas::update_scrollbars()
{
    for (QScrollBar* scrollbar : {horizontal_scrollbar_.data(), vertical_scrollbar_.data()}) {
        if (!scrollbar)
            continue;
        const Qt::Orientation axis = scrollbar->orientation();
        const QSignalBlocker quiet(scrollbar);
        scrollbar->setRange(0, std::max(0, region_extent(axis) - view_extent(axis)));
        scrollbar->setPageStep(std::max(1, view_extent(axis)));
        scrollbar->setSingleStep(20);
        scrollbar->setValue(axis == Qt::Horizontal ? view_offset_.x() : view_offset_.y());
    }
}

void Canvas::fit_and_place_embedded_widgets()
{
    for (Item& item : items_)
        fit_embedded_size(item);
    place_embedded_widgets();
}

void Canvas::place_embedded_widgets()
{
    const QPoint origin = view_origin();
    for (const Item& item : items_)
        if (item.widget)
            item.widget->setGeometry(item_rect(item).translated(-origin));
}

// Qt must never see an exception, so every event override and the
// scrollbar's link run their work through the handler guard.
void Canvas::paintEvent(QPaintEvent*)
{
    run_guarded([this] {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        // From here on the painter counts in device pixels of whatever it
        // paints on: the screen at its scale, or a picture of the widget.
        const qreal scale = painter.deviceTransform().m11();
        painter.scale(1 / scale, 1 / scale);
        const QPointF origin = view_origin();
        for (const Item& item : items_)
            if (!item.widget && !item.picture.isNull())
                painter.drawImage(
                    device_rect(picture_top_left(item.position - origin, item.picture.size()), item.picture.size(), scale),
                    item.picture);
    });
}

// Laying the canvas out lays out its embedded widgets at their requested sizes.
void Canvas::showEvent(QShowEvent*)
{
    run_guarded([this] { fit_and_place_embedded_widgets(); });
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    run_guarded([this, event] {
        clamp_view();
        fit_and_place_embedded_widgets();
        update_scrollbars();
        emit resized(event->size().width(), event->size().height());
    });
}

void Canvas::report_wheel_notches()
{
    reports_wheel_notches_ = true;
}

void Canvas::report_pinch_steps()
{
    pinch_steps_ = std::make_unique<PinchSteps>();
    setAttribute(Qt::WA_AcceptTouchEvents);
}

// Unless its notches are reported, a canvas scrolls with the wheel along an
// attached scrollbar, and otherwise passes the wheel on to its parents.
void Canvas::wheelEvent(QWheelEvent* event)
{
    run_guarded([this, event] {
        if (reports_wheel_notches_) {
            event->accept();
            for (const int delta : wheel_notches_.notch_deltas(*event))
                emit wheel_turned(delta);
            return;
        }
        const QPoint delta = event->angleDelta();
        QScrollBar* scrollbar = std::abs(delta.x()) > std::abs(delta.y()) ? horizontal_scrollbar_ : vertical_scrollbar_;
        if (scrollbar && scrollbar->maximum() > 0)
            QApplication::sendEvent(scrollbar, event);
        else
            event->ignore();
    });
}

// An embedded widget follows its own requested size as its content changes,
// once the change is laid out.
bool Canvas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        run_guarded([this, watched] {
            const bool embedded = std::any_of(items_.begin(), items_.end(),
                                              [watched](const Item& item) { return item.widget == watched; });
            if (embedded)
                fit_and_place_embedded_widgets();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// Touches, and the kinetic scroller's view of the canvas: the view's offset
// from the start of the scroll region is its content position, which moves
// only along the axes that have a scrollbar.
bool Canvas::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto& touch_event = static_cast<QTouchEvent&>(*event);
        bool taken = false;
        run_guarded([&] { taken = touch(touch_event); });
        event->setAccepted(taken);
        return true;
    }
    case QEvent::ScrollPrepare:
        run_guarded([&] { prepare_scroll(static_cast<QScrollPrepareEvent&>(*event)); });
        return true;
    case QEvent::Scroll:
        run_guarded([&] {
            const QPointF position = static_cast<QScrollEvent&>(*event).contentPos();
            view_offset_ = QPoint(horizontal_scrollbar_ ? qRound(position.x()) : view_offset_.x(),
                                  vertical_scrollbar_ ? qRound(position.y()) : view_offset_.y());
            show_moved_view();
        });
        return true;
    default:
        return QWidget::event(event);
    }
}

void Canvas::prepare_scroll(QScrollPrepareEvent& event) const
{
    event.setViewportSize(size());
    event.setContentPosRange(QRectF(0, 0, scroll_range(Qt::Horizontal), scroll_range(Qt::Vertical)));
    event.setContentPos(view_offset_);
    event.accept();
}

// One finger swipes or taps where a scrollbar is attached; two pinch, where
// pinches are reported.
bool Canvas::touch(QTouchEvent& event)
{
    if (pinch_steps_) {
        const PinchSteps::Change change = pinch_steps_->follow(event);
        if (change.began)
            emit pinch_began();
        if (change.level)
            emit pinch_level_changed(*change.level);
        return true;
    }
    if (!swipe_)
        return false;
    switch (event.type()) {
    case QEvent::TouchBegin:
        return swipe_->press(event.points().first(), event.timestamp());
    case QEvent::TouchCancel:
        swipe_->cancel();
        return true;
    default:
        for (const QEventPoint& point : event.points()) {
            if (point.state() == QEventPoint::State::Released)
                swipe_->release(point, event.timestamp(), event.pointingDevice());
            else
                swipe_->move(point, event.timestamp());
        }
        return true;
    }
}

}  // namespace platform

// What moc makes of this class compiles here, with the precompiled headers.
#include "toolkit/moc_canvas.cpp"
