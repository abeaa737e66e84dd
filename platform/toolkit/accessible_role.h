// Qt tells screen readers what a widget is from its class alone: a widget
// that paints a picture of its own is an anonymous client, a button opens a
// menu only when the menu is its own, and a frame is a window's border.
// set_accessible_role says what such a widget is to the user.
#pragma once

#include <QAccessible>

class QFrame;
class QWidget;

namespace platform {

// From now on screen readers see `widget` as `role`, with its accessible name
// and description; a QAccessible::ButtonMenu also says that it opens a popup.
void set_accessible_role(QWidget& widget, QAccessible::Role role);

// A popup is a window of its own, which Qt places nowhere in the tree of
// the window that opens it: Orca finds no place for it in its parent and
// takes it for a dead object. From now on screen readers find `popup` as the
// last child of `opener`, a widget given a role above, typically a
// QAccessible::ButtonMenu. The popup's own interface must take its parent
// from accessible_opener, as the picture menu's does.
void set_accessible_popup(QWidget& opener, QWidget& popup);

// The widget that opens `popup`, nullptr when none was set.
QWidget* accessible_opener(const QWidget& popup);

// For a frame that only lays out widgets. Qt's own role for a QFrame, a
// border, is what AT-SPI calls a frame, the role of a top-level window:
// Orca takes the nearest one above the focus for the window that holds it,
// finds that it is not the active window, and speaks nothing of the focus.
// A pane says nothing of itself and leaves the window to the window.
void set_pane_role(QFrame& frame);

}  // namespace platform
