/*
 * Climbs from the widget through its parents and gives up at the first whose rectangle does not
 * hold all of it.
 */
#include "tests/support/in_sight.h"

#include <QRect>
#include <QWidget>

namespace test_support {

bool wholly_in_sight(const QWidget& widget)
{
    if (!widget.isVisible())
        return false;
    for (const QWidget* holder = widget.parentWidget(); holder; holder = holder->parentWidget()) {
        const QRect there(widget.mapTo(holder, QPoint(0, 0)), widget.size());
        if (!holder->rect().contains(there))
            return false;
        // A window can have a parent too, which does not clip it.
        if (holder->isWindow())
            break;
    }
    return true;
}

}  // namespace test_support
