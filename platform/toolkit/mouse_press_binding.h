#pragma once

#include <functional>
#include <initializer_list>

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

namespace platform {

// Runs `handler` with the press event, which carries the pointer's screen
// position, when one of `buttons` is pressed on `widget`, through the handler
// guard; the press itself goes no further, so the widget does not act on it.
// The binding lives as long as the widget.
void bind_mouse_press(QWidget* widget, std::initializer_list<Qt::MouseButton> buttons,
                      std::function<void(const QMouseEvent& event)> handler);

}  // namespace platform
