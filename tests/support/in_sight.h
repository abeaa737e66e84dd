// What a sighted user sees of a widget: all of it, or not. A widget is cut
// off by every widget it lies in, so it is wholly in sight only where its
// rectangle lies inside each of theirs, up to its window.
#pragma once

class QWidget;

namespace test_support {

bool wholly_in_sight(const QWidget& widget);

}  // namespace test_support
