// Qt tells screen readers what a widget is from its class alone: a widget
// that paints a picture of its own is an anonymous client, and a button opens
// a menu only when the menu is its own. set_accessible_role says what such a
// widget is to the user.
#pragma once

#include <QAccessible>

class QWidget;

namespace platform {

// From now on screen readers see `widget` as `role`, with its accessible name
// and description; a QAccessible::ButtonMenu also says that it opens a popup.
void set_accessible_role(QWidget& widget, QAccessible::Role role);

}  // namespace platform
