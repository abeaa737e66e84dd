// A picture menu as screen readers find it, read through Qt's own
// accessibility interfaces, the ones its AT-SPI bridge serves.
#include <QAccessible>
#include <QPixmap>
#include <QToolButton>
#include <gtest/gtest.h>

#include "toolkit/accessible_role.h"
#include "toolkit/picture_menu.h"

namespace {

QToolButton* button_of(const platform::PictureMenu& menu, const QString& label)
{
    for (QToolButton* button : menu.findChildren<QToolButton*>())
        if (button->text() == label)
            return button;
    ADD_FAILURE() << "no entry " << label.toStdString();
    return nullptr;
}

// The menu's children are the buttons that show its entries, in their order,
// each a menu item named by its label, which knows its place in the menu.
TEST(PictureMenu, EachEntryIsAMenuItemInItsPlace)
{
    platform::PictureMenu menu(nullptr);
    menu.setAccessibleName("Sides");
    const QStringList labels{"Left", "Middle", "Right"};
    for (const QString& label : labels)
        menu.add_entry(label, QPixmap(4, 3), [] {});
    QAccessibleInterface& shown = *QAccessible::queryAccessibleInterface(&menu);
    EXPECT_EQ(shown.role(), QAccessible::PopupMenu);
    EXPECT_EQ(shown.text(QAccessible::Name), "Sides");
    ASSERT_EQ(shown.childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* entry = shown.child(i);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->object(), button_of(menu, labels[i]));
        EXPECT_EQ(entry, QAccessible::queryAccessibleInterface(button_of(menu, labels[i])));
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        EXPECT_EQ(entry->text(QAccessible::Name), labels[i]);
        ASSERT_TRUE(entry->parent());
        EXPECT_EQ(entry->parent()->object(), &menu);
        EXPECT_EQ(shown.indexOfChild(entry), i);
    }
    EXPECT_EQ(shown.child(3), nullptr);
}

// A popup is a window of its own, which Qt places nowhere in the tree of the
// window that opens it; the button that opens the menu takes it as its last
// child, and the menu knows its place there.
TEST(PictureMenu, AMenuOpenedByAButtonHasItsPlaceUnderThatButton)
{
    QToolButton opener;
    opener.setText("Sides");
    platform::set_accessible_role(opener, QAccessible::ButtonMenu);
    platform::PictureMenu menu(nullptr);
    menu.add_entry("Left", QPixmap(4, 3), [] {});
    platform::set_accessible_popup(opener, menu);
    QAccessibleInterface& button = *QAccessible::queryAccessibleInterface(&opener);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_EQ(button.childCount(), 1);
    EXPECT_EQ(button.child(0), shown);
    EXPECT_EQ(button.indexOfChild(shown), 0);
    ASSERT_TRUE(shown->parent());
    EXPECT_EQ(shown->parent()->object(), &opener);
    EXPECT_EQ(shown->child(0)->parent()->object(), &menu);
}

// A screen reader's press on an entry chooses it as a click does.
TEST(PictureMenu, PressingAnEntryThroughItsInterfaceChoosesIt)
{
    platform::PictureMenu menu(nullptr);
    QStringList chosen;
    for (const QString& label : {QString("Left"), QString("Right")})
        menu.add_entry(label, QPixmap(4, 3), [&chosen, label] { chosen << label; });
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(menu.isVisible());
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&menu)->child(1)->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, QStringList{"Right"});
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
