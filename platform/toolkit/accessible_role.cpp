#include "toolkit/accessible_role.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "toolkit/handler_guard.h"

namespace platform {
namespace {

// The role travels with the widget, so that whichever interface Qt asks the
// factory for, whenever it asks, it gets it.
constexpr const char* role_property = "platform_accessible_role";
// The popup and its opener, each held by the other, through a pointer that
// forgets the other when it goes.
constexpr const char* popup_property = "platform_accessible_popup";
constexpr const char* opener_property = "platform_accessible_opener";

void hold(QWidget& holder, const char* property, QWidget& held)
{
    holder.setProperty(property, QVariant::fromValue(QPointer<QWidget>(&held)));
}

QWidget* widget_in(const QWidget& holder, const char* property)
{
    return holder.property(property).value<QPointer<QWidget>>();
}

class AccessibleWithRole : public QAccessibleWidget {
public:
    AccessibleWithRole(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        run_guarded([&] {
            state = QAccessibleWidget::state();
            state.hasPopup = role() == QAccessible::ButtonMenu;
        });
        return state;
    }

    int childCount() const override
    {
        int count = 0;
        run_guarded([&] { count = QAccessibleWidget::childCount() + (popup() ? 1 : 0); });
        return count;
    }

    QAccessibleInterface* child(int index) const override
    {
        QAccessibleInterface* found = nullptr;
        run_guarded([&] {
            QWidget* shown = popup();
            found = shown && index == QAccessibleWidget::childCount() ? QAccessible::queryAccessibleInterface(shown)
                                                                      : QAccessibleWidget::child(index);
        });
        return found;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        int index = -1;
        run_guarded([&] {
            QWidget* shown = popup();
            index = shown && child->object() == shown ? QAccessibleWidget::childCount()
                                                      : QAccessibleWidget::indexOfChild(child);
        });
        return index;
    }

private:
    QWidget* popup() const { return widget_in(*widget(), popup_property); }
};

QAccessibleInterface* interface_with_its_role(const QString&, QObject* object)
{
    QAccessibleInterface* made = nullptr;
    run_guarded([&] {
        if (!object->isWidgetType())
            return;
        const QVariant role = object->property(role_property);
        if (role.isValid())
            made = new AccessibleWithRole(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
    });
    return made;
}

}  // namespace

void set_accessible_role(QWidget& widget, QAccessible::Role role)
{
    widget.setProperty(role_property, static_cast<int>(role));
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(&interface_with_its_role);
    // Qt makes a widget's interface the first time anything asks, setting
    // its name included, and keeps it: one made before the role was set is
    // dropped, so that the next one asked for has the role.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void set_accessible_popup(QWidget& opener, QWidget& popup)
{
    hold(opener, popup_property, popup);
    hold(popup, opener_property, opener);
}

QWidget* accessible_opener(const QWidget& popup)
{
    return widget_in(popup, opener_property);
}

void set_pane_role(QFrame& frame)
{
    set_accessible_role(frame, QAccessible::Pane);
}

}  // namespace platform
