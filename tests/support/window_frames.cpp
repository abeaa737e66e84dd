/*
 * Walks Qt's tree of accessible objects and lists those whose role is Window or Border.
 * frames_above climbs by parent links from a widget to its window, and frames_below goes down
 * through the children by recursion; both share the same role test and the same text form.
 */
#include "tests/support/window_frames.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QWidget>
#include <gtest/gtest.h>

namespace test_support {
namespace {

bool is_a_frame(QAccessible::Role role)
{
    return role == QAccessible::Window || role == QAccessible::Border;
}

std::string describe(QAccessibleInterface& node)
{
    // valueToKey gives null for a role without a name in the enum, and a std::string must not be
    // built from null.
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(node.role());
    const char* type = node.object() ? node.object()->metaObject()->className() : "no object";
    return std::string(role ? role : "?") + " " + type;
}

}  // namespace

std::vector<std::string> frames_above(QWidget& widget)
{
    std::vector<std::string> frames;
    QObject* const window = widget.window();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&widget);
    // Starting at the parent leaves the widget itself out, and stopping at the window leaves that
    // out too. A null node here means the chain of parents broke off early.
    for (node = node ? node->parent() : nullptr; node && node->object() != window; node = node->parent())
        if (is_a_frame(node->role()))
            frames.push_back(describe(*node));
    if (!node)
        ADD_FAILURE() << "no way up from a " << widget.metaObject()->className() << " to its window";
    return frames;
}

std::vector<std::string> frames_below(QAccessibleInterface& top)
{
    std::vector<std::string> frames;
    for (int i = 0; i < top.childCount(); ++i) {
        QAccessibleInterface* child = top.child(i);
        if (is_a_frame(child->role()))
            frames.push_back(describe(*child));
        // A child is listed before what lies below it, so the result is in depth-first order.
        const std::vector<std::string> deeper = frames_below(*child);
        frames.insert(frames.end(), deeper.begin(), deeper.end());
    }
    return frames;
}

}  // namespace test_support
