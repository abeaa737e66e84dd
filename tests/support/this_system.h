// The system the tests run on, as they see it: whether it is Windows, where
// the few tests of Linux's own things skip, or node.js, and the platform
// name that the tests expect, written out rather than asked of the library
// under test.
#pragma once

#include <string>

namespace test_support {

#ifdef _WIN32
inline constexpr bool on_windows = true;
inline const std::string this_platform = "Windows";
#elif defined(__EMSCRIPTEN__)
inline constexpr bool on_windows = false;
inline const std::string this_platform = "Emscripten";
#else
inline constexpr bool on_windows = false;
inline const std::string this_platform = "Linux";
#endif

// A browser build's tests run under node.js, which starts no child process
// for a WebAssembly program and has no page for Qt to show a window in.
#ifdef __EMSCRIPTEN__
inline constexpr bool under_node = true;
#else
inline constexpr bool under_node = false;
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
