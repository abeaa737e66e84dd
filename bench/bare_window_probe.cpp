// The floor that Dollwick's start-up is measured against: a bare Qt Widgets
// program with a window of Dollwick's size and one push button, which exits
// as soon as its window has been painted for the first time. It links nothing
// of the project's, so that what it costs is Qt's alone.
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "bench/quit_on_first_paint.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(850, 400);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton("Save"));
    QuitOnFirstPaint quit_on_first_paint;
    window.installEventFilter(&quit_on_first_paint);
    window.show();
    return QApplication::exec();
}
