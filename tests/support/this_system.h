// The system the tests run on, as they see it: whether it is Windows, where
// the few tests of Linux's own things skip, and the platform name that the
// tests expect, written out rather than asked of the library under test.
#pragma once

#include <string>

namespace test_support {

#ifdef _WIN32
inline constexpr bool on_windows = true;
inline const std::string this_platform = "Windows";
#else
inline constexpr bool on_windows = false;
inline const std::string this_platform = "Linux";
#endif

// The platform name as a line of output, `count` times.
inline std::string platform_lines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += this_platform + "\n";
    return lines;
}

}  // namespace test_support
