// A small drawing canvas in the manner of classic toolkits: a background
// colour, picture items centred on fractional points, embedded-widget items,
// and a scroll region of which the canvas shows the part its view is
// scrolled to. Scrollbars attach to either axis. Points and rectangles are in
// canvas coordinates; the canvas point shown at the widget's top-left corner
// is view_origin(). A canvas can be squeezed to nothing; what does not fit is
// cut off.
//
// Dollwick's preview is one, and so is the canvas of each of Vornakit's
// scroll frames, which is why this header is installed with Vornakit's.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "toolkit/wheel_notches.h"

class QScrollBar;
class QScrollPrepareEvent;
class QTouchEvent;

namespace platform {

class PinchSteps;
class TouchSwipe;

class Canvas : public QWidget {
    Q_OBJECT

public:
    using ItemId = int;
    // Which point of an embedded widget lies on the point it is given.
    enum class Anchor { center, north_west };

    struct Item {
        ItemId id;
        QPointF position;  // the picture's centre, or the widget's anchor point
        QImage picture;    // picture items
        QPointer<QWidget> widget;  // embedded-widget items
        Anchor anchor = Anchor::center;
        std::optional<int> width;  // a widget's width; its requested width when unset
        QSize size;                // a widget item's size, as last fitted to the widget
    };

    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    void set_background(const QColor& colour);
    QColor background() const;

    // The size the canvas asks its layout for, 200 x 100 until one is set.
    void set_requested_size(QSize size);
    void set_requested_height(int height);

    // Drawn with its alpha, on whole pixels: its top-left corner, half its
    // size up and left of `centre`, goes to the nearest pixel, halves
    // towards the lower right. A picture is converted for the screen only as
    // far as it is in view: one far larger than the canvas costs no more to
    // show than one that fits.
    ItemId create_image(QPointF centre, const QImage& picture);
    // Shows `widget` with its anchor on `point`, at the widget's requested
    // size until a width is given. The widget becomes a child of the canvas
    // and follows its own requested size as its content changes.
    ItemId embed_widget(QPointF point, QWidget* widget, Anchor anchor = Anchor::center);
    // The width of the embedded widget of `item`; its height stays its own.
    // A width of zero or less cannot be shown: the widget keeps its own.
    void set_embedded_width(ItemId item, int width);
    // Embedded widgets are hidden, not destroyed: they stay children of
    // the canvas.
    void remove_all_items();

    const std::vector<Item>& items() const { return items_; }
    int item_count() const { return static_cast<int>(items_.size()); }
    // The smallest rectangle holding every item; nothing without items.
    std::optional<QRect> bounding_box() const;

    // The view stays inside the scroll region; a region smaller than the
    // canvas is shown from its start.
    void set_scroll_region(QRect region);
    QRect scroll_region() const { return scroll_region_; }
    QPoint view_origin() const;
    // Scrolls the view by the least amount that shows `area` (in canvas
    // coordinates) whole, as near as the scroll region lets it; an area
    // larger than the view shows its start. The canvas does so by itself
    // for whatever takes the keyboard focus inside its embedded widgets,
    // nested canvases each along their own axes.
    void bring_into_view(QRect area);

    // Links a scrollbar both ways with the horizontal or vertical view,
    // after the scrollbar's orientation. Unless a scrollbar can scroll, or
    // the wheel's notches are reported, the mouse wheel over the canvas goes
    // on to its parents. From then on a finger swiped over the canvas
    // scrolls it along its main axis, or else the nearest canvas holding it
    // that can scroll that way, and glides on after the lift; a tap presses
    // what it touches, as a click.
    void attach_scrollbar(QScrollBar* scrollbar);
    // Whether the view can move along `axis`: a scrollbar is attached for it
    // and the scroll region is larger than the canvas there.
    bool can_scroll(Qt::Orientation axis) const;

    // From now on the wheel over the canvas emits wheel_turned instead of
    // scrolling it.
    void report_wheel_notches();
    // From now on two fingers spread or pinched over the canvas emit
    // pinch_began and then pinch_level_changed, a step for every quarter by
    // which their distance grows or shrinks; one finger does nothing.
    void report_pinch_steps();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Every resize, with the new width and height; the first layout counts.
    void resized(int width, int height);
    // A wheel notch over the canvas, with its signed delta, once
    // report_wheel_notches() has been called.
    void wheel_turned(int delta);
    // A second finger has touched the canvas, once report_pinch_steps() has
    // been called.
    void pinch_began();
    // The pinch's new level: its signed count of steps since it began.
    void pinch_level_changed(int level);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect item_rect(const Item& item) const;
    void fit_embedded_size(Item& item) const;
    void fit_and_place_embedded_widgets();
    void place_embedded_widgets();
    void scroll_to(Qt::Orientation axis, int offset);
    void keep_in_view(QWidget* focused);
    void show_moved_view();
    int view_extent(Qt::Orientation axis) const;
    int region_extent(Qt::Orientation axis) const;
    int scroll_range(Qt::Orientation axis) const;
    bool touch(QTouchEvent& event);
    void prepare_scroll(QScrollPrepareEvent& event) const;
    void clamp_view();
    void update_scrollbars();

    std::vector<Item> items_;
    ItemId next_id_ = 1;
    QSize requested_size_;
    QRect scroll_region_;
    // How far the view is scrolled from the start of the scroll region.
    QPoint view_offset_;
    QPointer<QScrollBar> horizontal_scrollbar_;
    QPointer<QScrollBar> vertical_scrollbar_;
    WheelNotches wheel_notches_;
    bool reports_wheel_notches_ = false;
    // Made when the canvas first takes touches.
    std::unique_ptr<TouchSwipe> swipe_;
    std::unique_ptr<PinchSteps> pinch_steps_;
};

}  // namespace platform
