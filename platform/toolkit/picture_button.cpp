/*
 * Builds a tool button, owned by `parent`, that shows its picture above its text.
 */
#include "toolkit/picture_button.h"

#include <QToolButton>

namespace platform {

QToolButton* picture_button(const QString& text, const QPixmap& picture, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QIcon(picture));
    // At the style's default icon size, a larger picture would be scaled down.
    button->setIconSize(picture.size());
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolTip(text);
    return button;
}

}  // namespace platform
