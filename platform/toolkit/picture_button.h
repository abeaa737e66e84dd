#pragma once

#include <QPixmap>
#include <QString>

class QToolButton;
class QWidget;

namespace platform {

// A push button that shows `picture` at its natural size above `text`, named
// by its text for screen readers and in its tool tip.
QToolButton* picture_button(const QString& text, const QPixmap& picture, QWidget* parent);

}  // namespace platform
