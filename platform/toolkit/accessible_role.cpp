#include "toolkit/accessible_role.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QVariant>
#include <QWidget>

#include "toolkit/handler_guard.h"

namespace platform {
namespace {

// The role travels with the widget, so that whichever interface Qt asks the
// factory for, whenever it asks, it gets it.
constexpr const char* role_property = "platform_accessible_role";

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

void set_pane_role(QFrame& frame)
{
    set_accessible_role(frame, QAccessible::Pane);
}

}  // namespace platform
