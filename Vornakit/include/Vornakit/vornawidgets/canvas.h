#pragma once

#include <optional>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>

class QScrollBar;

namespace vornawidgets {

// The canvas of a scroll frame, and one a program may use on its own: a
// background colour, picture items centred on fractional points,
// embedded-widget items, and a scroll region of which the canvas shows the
// part its view is scrolled to. Points and rectangles are in canvas
// coordinates; the canvas point shown at the widget's top-left corner is
// view_origin(). A canvas can be squeezed to nothing; what does not fit is
// cut off.
class Canvas : public QWidget {
    Q_OBJECT

public:
    using ItemId = int;
    // Which point of an embedded widget lies on the point it is given.
    enum class Anchor { center, north_west };

    explicit Canvas(QWidget* parent = nullptr);

    void set_background(const QColor& colour);
    QColor background() const;

    // The size the canvas asks its layout for, 200 x 100 until one is set.
    void set_requested_size(QSize size);
    void set_requested_height(int height);

    // Drawn with its alpha, on whole pixels: its top-left corner, half its
    // size up and left of `centre`, goes to the nearest pixel, halves
    // towards the lower right.
    ItemId create_image(QPointF centre, const QImage& picture);
    // Shows `widget` with its anchor on `point`, at the widget's requested
    // size until a width is given. The widget then belongs to the canvas
    // (its parent becomes the canvas's drawing surface) and follows its own
    // requested size as its content changes.
    ItemId embed_widget(QPointF point, QWidget* widget, Anchor anchor = Anchor::center);
    // The width of the embedded widget of `item`; its height stays its own.
    // A width of zero or less cannot be shown: the widget keeps its own.
    void set_embedded_width(ItemId item, int width);
    // Embedded widgets are hidden, not destroyed: they stay the canvas's.
    void remove_all_items();
    int item_count() const;
    // The smallest rectangle holding every item; nothing without items.
    std::optional<QRect> bounding_box() const;

    // The view stays inside the scroll region; a region smaller than the
    // canvas is shown from its start.
    void set_scroll_region(QRect region);
    QRect scroll_region() const;
    QPoint view_origin() const;

    // Links a scrollbar both ways with the horizontal or vertical view,
    // after the scrollbar's orientation. Unless a scrollbar can scroll, the
    // mouse wheel over the canvas goes on to its parents.
    void attach_scrollbar(QScrollBar* scrollbar);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Every resize, with the new width and height; the first layout counts.
    void resized(int width, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Surface;
    Surface* surface_;
};

}  // namespace vornawidgets
