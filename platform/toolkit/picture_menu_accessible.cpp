#include "toolkit/picture_menu_accessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QVariant>
#include <QWidgetAction>

#include "toolkit/accessible_role.h"
#include "toolkit/handler_guard.h"

namespace platform {
namespace {

// The marks travel with the widgets, so that whichever interface Qt asks the
// factory for, whenever it asks, it gets it.
constexpr const char* menu_property = "platform_menu_of_entries";
constexpr const char* item_property = "platform_menu_item";

QWidget* widget_shown_by(QAction& action)
{
    auto* shown = qobject_cast<QWidgetAction*>(&action);
    return shown ? shown->defaultWidget() : nullptr;
}

// The action of `entry`'s menu that shows it.
QAction* action_shown_as(QWidget& entry)
{
    QWidget* menu = entry.parentWidget();
    if (!menu)
        return nullptr;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        if (widget_shown_by(*action) == &entry)
            return action;
    return nullptr;
}

// Child i is the widget of action i: QMenu names the entry that the arrows
// reach by the index of its action when it tells screen readers of it.
class MenuOfEntries : public QAccessibleWidget {
public:
    explicit MenuOfEntries(QMenu& menu) : QAccessibleWidget(&menu, QAccessible::PopupMenu) {}

    int childCount() const override
    {
        int count = 0;
        run_guarded([&] { count = static_cast<int>(menu().actions().size()); });
        return count;
    }

    QAccessibleInterface* child(int index) const override
    {
        QAccessibleInterface* found = nullptr;
        run_guarded([&] {
            const QList<QAction*> actions = menu().actions();
            if (index < 0 || index >= actions.size())
                return;
            if (QWidget* shown = widget_shown_by(*actions[index]))
                found = QAccessible::queryAccessibleInterface(shown);
        });
        return found;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        int index = -1;
        run_guarded([&] {
            const QList<QAction*> actions = menu().actions();
            for (qsizetype i = 0; i < actions.size() && index < 0; ++i)
                if (widget_shown_by(*actions[i]) == child->object())
                    index = static_cast<int>(i);
        });
        return index;
    }

    // Under the widget that opens it, when one was named; else where Qt
    // puts a menu, under its parent widget, which does not count it.
    QAccessibleInterface* parent() const override
    {
        QAccessibleInterface* found = nullptr;
        run_guarded([&] {
            QWidget* opener = accessible_opener(menu());
            found = opener ? QAccessible::queryAccessibleInterface(opener) : QAccessibleWidget::parent();
        });
        return found;
    }

private:
    QMenu& menu() const { return *static_cast<QMenu*>(widget()); }
};

class MenuItem : public QAccessibleWidget {
public:
    explicit MenuItem(QWidget& entry) : QAccessibleWidget(&entry, QAccessible::MenuItem) {}

    QStringList actionNames() const override
    {
        QStringList names;
        run_guarded([&] { names = QStringList{pressAction()} + QAccessibleWidget::actionNames(); });
        return names;
    }

    void doAction(const QString& name) override
    {
        run_guarded([&] {
            if (name != pressAction())
                QAccessibleWidget::doAction(name);
            else if (QAction* action = action_shown_as(*widget()))
                action->trigger();
        });
    }
};

QAccessibleInterface* interface_of_menu_or_entry(const QString&, QObject* object)
{
    QAccessibleInterface* made = nullptr;
    run_guarded([&] {
        if (!object->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(object);
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->property(menu_property).toBool())
            made = new MenuOfEntries(*menu);
        else if (widget->property(item_property).toBool())
            made = new MenuItem(*widget);
    });
    return made;
}

// Qt makes a widget's interface the first time anything asks, setting its
// name included, and keeps it: one made before the mark was set is dropped,
// so that the next one asked for is made by the factory.
template <class Interface>
void mark(QWidget& widget, const char* property)
{
    widget.setProperty(property, true);
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(&interface_of_menu_or_entry);
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made && !dynamic_cast<Interface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void serve_entries_as_children(QMenu& menu)
{
    mark<MenuOfEntries>(menu, menu_property);
}

void serve_as_menu_item(QWidget& entry)
{
    mark<MenuItem>(entry, item_property);
}

}  // namespace platform
