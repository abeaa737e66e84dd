// Screen readers follow the keyboard focus, and in a picture menu the focus
// is on the button that shows the entry the arrows reached. Qt's interface
// for a menu knows only its actions, not the widgets that show them: it has
// no place for such a button among its children, and Orca drops an object
// that has no place in its parent as a dead one, saying nothing of it. Here
// the menu's children are its entries' buttons, each a menu item.
#pragma once

class QMenu;
class QWidget;

namespace platform {

// From now on screen readers see `menu`, a menu whose every action shows a
// widget of its own, as a popup menu whose children are those widgets, in
// the order of the actions.
void serve_entries_as_children(QMenu& menu);

// From now on screen readers see `entry`, the widget that an action of a
// menu served as above shows, as a menu item named by its accessible name;
// pressing it chooses the entry.
void serve_as_menu_item(QWidget& entry);

}  // namespace platform
