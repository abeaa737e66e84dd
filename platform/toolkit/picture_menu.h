// A popup menu whose entries show a picture above their label, as Qt's own
// menus cannot. There is no tear-off entry. QMenu::popup opens it with its
// top-left corner on the point given. Its actions are its entries: screen
// readers find each as a menu item in its place, named by its label, and
// are told of each as the arrows reach it.
#pragma once

#include <functional>

#include <QMenu>
#include <QPixmap>

namespace platform {

class PictureMenu : public QMenu {
    Q_OBJECT

public:
    explicit PictureMenu(QWidget* parent);

    // Adds an entry; choosing it closes the menu and runs `command` through
    // the handler guard.
    QAction* add_entry(const QString& label, const QPixmap& picture, std::function<void()> command);
};

}  // namespace platform
