// A small drawing canvas in the manner of classic toolkits: it holds picture
// items centred on fractional points and embedded-widget items, knows the
// bounding box of its items, and shows the part of its scroll region that
// its view is scrolled to. Scrollbars attach to either axis.
#pragma once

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

namespace platform {

enum class Anchor { center, north_west };

class Canvas : public QWidget {
    Q_OBJECT

public:
    using ItemId = int;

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

    void set_background(const QColor& colour);
    // The size the canvas asks its layout for.
    void set_requested_size(QSize size);
    void set_requested_height(int height);

    // Picture items are drawn with their alpha, converted for the screen
    // only as far as they are in view: a picture far larger than the canvas
    // costs no more to show than one that fits.
    ItemId create_image(QPointF centre, const QImage& picture);
    // Shows `widget` (made a child of the canvas) with its anchor on `point`,
    // at the widget's requested size until a width is given.
    ItemId embed_widget(QPointF point, QWidget* widget, Anchor anchor);
    // The width of the embedded widget of `item`; its height stays its own.
    void set_embedded_width(ItemId item, int width);
    // Embedded widgets are hidden, not destroyed: they stay children of
    // the canvas.
    void remove_all_items();

    const std::vector<Item>& items() const { return items_; }
    // The smallest rectangle holding every item, in canvas coordinates.
    std::optional<QRect> bounding_box() const;

    void set_scroll_region(QRect region);
    QRect scroll_region() const { return scroll_region_; }
    // The canvas point shown at the top-left corner of the widget.
    QPoint view_origin() const;

    // Links a scrollbar both ways with the horizontal or vertical view.
    void attach_scrollbar(QScrollBar* scrollbar);

    // From now on the wheel over the canvas emits wheel_turned instead of
    // scrolling it.
    void report_wheel_notches();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void resized(int width, int height);
    // A wheel notch over the canvas, with its signed delta, once
    // report_wheel_notches() has been called.
    void wheel_turned(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect item_rect(const Item& item) const;
    void fit_embedded_size(Item& item) const;
    void fit_and_place_embedded_widgets();
    void place_embedded_widgets();
    void scroll_to(Qt::Orientation axis, int offset);
    int view_extent(Qt::Orientation axis) const;
    int region_extent(Qt::Orientation axis) const;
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
};

}  // namespace platform
