// What a start-up probe installs on the widget whose first paint ends its
// measure: the application quits as soon as that paint has been done.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

class QuitOnFirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QApplication::quit);
        return false;
    }
};
