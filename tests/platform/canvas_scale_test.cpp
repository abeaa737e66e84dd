// Pictures on the canvas at the scales of HiDPI screens: drawn into a picture
// of the widget at 1, 2 and 3 device pixels a logical pixel, and at the
// fractional 1.25 and 1.5.
#include <cmath>
#include <vector>

#include <QImage>
#include <QRegion>
#include <gtest/gtest.h>

#include "toolkit/canvas.h"

namespace {

using platform::Canvas;

const QColor background(0, 0, 255);

// Every pixel of its own colour, none of them the background's.
QImage numbered_picture(QSize size)
{
    QImage picture(size, QImage::Format_RGBA8888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, QColor(40 * x + 10, 40 * y + 10, 0));
    return picture;
}

QImage drawn(Canvas& canvas, qreal scale, const QRegion& region = {})
{
    QImage target((QSizeF(canvas.size()) * scale).toSize(), QImage::Format_RGBA8888);
    target.setDevicePixelRatio(scale);
    target.fill(Qt::white);
    canvas.render(&target, region.boundingRect().topLeft(), region);
    return target;
}

// The device pixel where an edge `logical` pixels from the canvas's corner
// lies: edges go to whole device pixels, a half rounded up.
int device_edge(qreal logical, qreal scale)
{
    return static_cast<int>(std::floor(logical * scale + 0.5));
}

struct ScaleCase {
    qreal scale;
    QPointF centre;
};

class CanvasAtScale : public testing::TestWithParam<ScaleCase> {};

// Which pixel of a numbered picture a device pixel shows, or -1 for the
// background; `axis` 0 is the column, 1 the row.
int picture_index(const QColor& shown, int axis)
{
    if (shown == background)
        return -1;
    return ((axis == 0 ? shown.red() : shown.green()) - 10) / 40;
}

// Along one line of device pixels across the picture: the background up to
// the picture's rounded edge, then every picture pixel in order, each over
// floor(scale) or ceil(scale) device pixels, then the background again.
void expect_whole_runs(const std::vector<int>& line, int first, int end, int count, qreal scale, const char* axis)
{
    SCOPED_TRACE(testing::Message() << axis << " at scale " << scale);
    for (int d = 0; d < int(line.size()); ++d) {
        if (d < first || d >= end) {
            ASSERT_EQ(line[d], -1) << "background outside the picture, at device " << d;
        }
    }
    int expected = 0;
    int run = 0;
    for (int d = first; d < end; ++d) {
        if (line[d] != expected) {
            ASSERT_GE(run, std::floor(scale)) << "picture pixel " << expected;
            ASSERT_EQ(line[d], expected + 1) << "at device " << d << ": pixels in order, none lost, no seam";
            ++expected;
            run = 0;
        }
        ++run;
        ASSERT_LE(run, std::ceil(scale)) << "picture pixel " << expected;
    }
    EXPECT_EQ(expected, count - 1);
    EXPECT_GE(run, std::floor(scale));
}

TEST_P(CanvasAtScale, EveryPicturePixelCoversWholeDevicePixelsOfItsColour)
{
    const auto [scale, centre] = GetParam();
    const QSize size(5, 4);
    Canvas canvas;
    canvas.set_background(background);
    canvas.resize(40, 30);
    canvas.create_image(centre, numbered_picture(size));
    const QImage shown = drawn(canvas, scale);

    const QPointF top_left = centre - QPointF(size.width() / 2.0, size.height() / 2.0);
    const int left = device_edge(top_left.x(), scale), right = device_edge(top_left.x() + size.width(), scale);
    const int top = device_edge(top_left.y(), scale), bottom = device_edge(top_left.y() + size.height(), scale);
    for (int dy = top; dy < bottom; ++dy) {
        std::vector<int> row;
        for (int dx = 0; dx < shown.width(); ++dx)
            row.push_back(picture_index(shown.pixelColor(dx, dy), 0));
        expect_whole_runs(row, left, right, size.width(), scale, "columns");
    }
    for (int dx = left; dx < right; ++dx) {
        std::vector<int> column;
        for (int dy = 0; dy < shown.height(); ++dy)
            column.push_back(picture_index(shown.pixelColor(dx, dy), 1));
        expect_whole_runs(column, top, bottom, size.height(), scale, "rows");
    }
    if (scale >= 2 && scale == std::floor(scale)) {
        EXPECT_EQ(QPointF(left, top), top_left * scale) << "from scale 2, exactly centred, halves included";
    }
}

TEST_P(CanvasAtScale, APartialRedrawPutsThePictureWhereTheWholeOneDid)
{
    const auto [scale, centre] = GetParam();
    Canvas canvas;
    canvas.set_background(background);
    canvas.resize(40, 30);
    canvas.create_image(centre, numbered_picture(QSize(5, 4)));
    const QImage whole = drawn(canvas, scale);
    const QRect part(int(centre.x()) - 1, int(centre.y()) - 2, 3, 5);
    const QImage partial = drawn(canvas, scale, QRegion(part));
    const QRect device_part = QRect(part.topLeft() * scale, part.size() * scale).adjusted(1, 1, -1, -1);
    for (int y = device_part.top(); y <= device_part.bottom(); ++y)
        for (int x = device_part.left(); x <= device_part.right(); ++x)
            ASSERT_EQ(partial.pixelColor(x, y), whole.pixelColor(x, y)) << "scale " << scale << " at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Scales, CanvasAtScale,
                         testing::Values(ScaleCase{1, {20, 15}}, ScaleCase{1, {20.5, 15.5}}, ScaleCase{2, {20, 15}},
                                         ScaleCase{2, {20.5, 15.5}}, ScaleCase{3, {20.5, 15}},
                                         ScaleCase{1.25, {20.5, 15.5}}, ScaleCase{1.5, {20, 15}},
                                         ScaleCase{1.5, {20.5, 15.5}}),
                         [](const auto& info) {
                             return "scale_" + std::to_string(int(info.param.scale * 100)) + "_centre_" +
                                    std::to_string(int(info.param.centre.x() * 10)) + "_" +
                                    std::to_string(int(info.param.centre.y() * 10));
                         });

}  // namespace
