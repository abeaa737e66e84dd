// What Vornakit's headers promise, used as another project would: a scroll
// strip's canvas with a picture and a widget of ours, and the splash's error
// caught by its type. Run it with no
// splash pictures in the working directory. It prints what it found and
// exits with 1 when something does not hold.
#include <iostream>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include "Vornakit/splashtool.h"
#include "Vornakit/vornawidgets.h"

namespace {

int failed(const std::string& what)
{
    std::cerr << what << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    vornawidgets::Scrollbarframe strip(&window);
    vornawidgets::Canvas& canvas = *strip.canvas;
    canvas.set_background(Qt::darkGreen);
    QImage picture(4, 2, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    canvas.create_image(QPointF(100, 50), picture);
    auto* label = new QLabel("ours", &window);
    canvas.embed_widget(QPointF(-100, 50), label);
    canvas.set_scroll_region(canvas.bounding_box().value_or(QRect()));
    // The strip's own inner frame is the third item.
    if (canvas.background() != QColor(Qt::darkGreen) || canvas.item_count() != 3
        || !canvas.scroll_region().contains(QRect(98, 49, 4, 2)))
        return failed("the strip's canvas does not hold what it was given");
    if (label->parentWidget() != &canvas)
        return failed("a widget embedded in the strip's canvas is not the canvas's child");
    std::cout << "canvas: " << canvas.item_count() << " items\n";

    try {
        splashtool::SplashScreen splash(0, std::string(splashtool::default_picture_path), 0);
        return failed("the splash showed a picture that is not there");
    } catch (const splashtool::SplashPictureError& error) {
        std::cout << "splash: " << error.what() << '\n';
    }
    return 0;
}
