/*
 * Filters a widget's events and hands presses of the chosen buttons to a handler. The filter is a
 * child of the widget, which therefore owns and deletes it. A matching press is consumed even if
 * the handler throws, since the guard returns normally; other events pass on.
 */
#include "toolkit/mouse_press_binding.h"

#include <algorithm>
#include <vector>

#include <QMouseEvent>
#include <QWidget>

#include "toolkit/handler_guard.h"

namespace platform {
namespace {

class MousePressBinding : public QObject {
public:
    MousePressBinding(QWidget* widget, std::vector<Qt::MouseButton> buttons, std::function<void(const QMouseEvent&)> handler)
        : QObject(widget), buttons_(std::move(buttons)), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends the second press of a double click as MouseButtonDblClick, so without this test
        // two quick clicks would run the handler once.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (std::find(buttons_.begin(), buttons_.end(), press->button()) == buttons_.end())
            return false;
        run_guarded([&] { handler_(*press); });
        return true;
    }

private:
    std::vector<Qt::MouseButton> buttons_;
    std::function<void(const QMouseEvent&)> handler_;
};

}  // namespace

void bind_mouse_press(QWidget* widget, std::initializer_list<Qt::MouseButton> buttons,
                      std::function<void(const QMouseEvent&)> handler)
{
    new MousePressBinding(widget, std::vector<Qt::MouseButton>(buttons), std::move(handler));
}

}  // namespace platform
