// What a screen reader takes for a window, read through Qt's accessibility
// interfaces, the ones its AT-SPI bridge serves. AT-SPI calls both a Window
// and a Border a "frame", the role of a top-level window; Orca takes the
// nearest frame above the focus for the window that holds it, and stays
// silent while that frame is not the active window.
#pragma once

#include <string>
#include <vector>

class QAccessibleInterface;
class QWidget;

namespace test_support {

// Each accessible object between `widget` and its window (both left out)
// that AT-SPI calls a frame, as its role and class, the nearest first. Fails
// the test when climbing from `widget` does not reach its window.
std::vector<std::string> frames_above(QWidget& widget);

// Each accessible object below `top`, at any depth, that AT-SPI calls a frame.
std::vector<std::string> frames_below(QAccessibleInterface& top);

}  // namespace test_support
