#include "toolkit/picture_menu.h"

#include <QToolButton>
#include <QWidgetAction>

#include "toolkit/handler_guard.h"
#include "toolkit/picture_button.h"
#include "toolkit/picture_menu_accessible.h"

namespace platform {
namespace {

// A flat entry as wide as the menu, raised under the pointer.
QToolButton* entry_button(const QString& label, const QPixmap& picture, QWidget* parent)
{
    QToolButton* button = picture_button(label, picture, parent);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return button;
}

}  // namespace

PictureMenu::PictureMenu(QWidget* parent) : QMenu(parent)
{
    setTearOffEnabled(false);
    serve_entries_as_children(*this);
}

QAction* PictureMenu::add_entry(const QString& label, const QPixmap& picture, std::function<void()> command)
{
    auto* action = new QWidgetAction(this);
    action->setText(label);
    QToolButton* button = entry_button(label, picture, this);
    action->setDefaultWidget(button);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::triggered, this, guarded([this, command = std::move(command)] {
        hide();
        command();
    }));
    addAction(action);
    serve_as_menu_item(*button);
    return action;
}

}  // namespace platform

// What moc makes of this class compiles here, with the precompiled headers.
#include "toolkit/moc_picture_menu.cpp"
