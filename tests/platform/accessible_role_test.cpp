// What screen readers are told a widget is, read through Qt's own
// accessibility interfaces, the ones its AT-SPI bridge serves.
#include <QAccessible>
#include <QToolButton>
#include <gtest/gtest.h>

#include "toolkit/accessible_role.h"
#include "toolkit/canvas.h"

namespace {

QAccessibleInterface& interface_of(QWidget& widget)
{
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&widget);
    EXPECT_TRUE(found);
    return *found;
}

TEST(AccessibleRole, APaintedPictureIsAnImageWithItsNameAndDescription)
{
    platform::Canvas canvas;
    platform::set_accessible_role(canvas, QAccessible::Graphic);
    canvas.setAccessibleName("Figure");
    canvas.setAccessibleDescription("Hair: None");
    QAccessibleInterface& shown = interface_of(canvas);
    EXPECT_EQ(shown.role(), QAccessible::Graphic);
    EXPECT_EQ(shown.text(QAccessible::Name), "Figure");
    EXPECT_EQ(shown.text(QAccessible::Description), "Hair: None");
    EXPECT_FALSE(shown.state().hasPopup);
    canvas.setAccessibleDescription("Hair: Quiffton");
    EXPECT_EQ(interface_of(canvas).text(QAccessible::Description), "Hair: Quiffton") << "follows every change";
}

// Naming a button makes Qt build its interface at once: the role set
// afterwards must replace it, not be lost behind it.
TEST(AccessibleRole, AButtonNamedBeforeItsRoleOpensAPopup)
{
    QToolButton button;
    button.setText("Shirt Color");
    button.setAccessibleName("Shirt Color");
    ASSERT_EQ(interface_of(button).role(), QAccessible::PushButton);
    platform::set_accessible_role(button, QAccessible::ButtonMenu);
    QAccessibleInterface& shown = interface_of(button);
    EXPECT_EQ(shown.role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(shown.state().hasPopup);
    EXPECT_TRUE(shown.state().focusable);
    EXPECT_EQ(shown.text(QAccessible::Name), "Shirt Color");
}

TEST(AccessibleRole, OtherWidgetsKeepQtsOwnInterface)
{
    platform::Canvas marked;
    platform::set_accessible_role(marked, QAccessible::Graphic);
    QToolButton plain;
    plain.setText("Save");
    QAccessibleInterface& shown = interface_of(plain);
    EXPECT_EQ(shown.role(), QAccessible::PushButton);
    ASSERT_TRUE(shown.actionInterface());
    EXPECT_TRUE(shown.actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

}  // namespace
