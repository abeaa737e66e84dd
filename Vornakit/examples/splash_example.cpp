// Shows the splash screen, then exits:
//
//   vornakit_splash_example [timeout [img [delay_after_close]]]
//
// with the constructor's defaults for whatever is left out: 5000 ms,
// "Vornakit/thumb.png" (any other text shows the composed picture), 500 ms.
// Run it in a folder that holds the library's pictures. It creates no
// QApplication of its own: the splash makes one for itself.
#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "Vornakit/splashtool.h"

namespace {

std::optional<int> parse_milliseconds(std::string_view text)
{
    int milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return milliseconds;
}

int usage(const char* program)
{
    std::cerr << "usage: " << program << " [timeout [img [delay_after_close]]]\n"
              << "  timeout and delay_after_close are whole milliseconds\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 4)
        return usage(argv[0]);
    const std::optional<int> timeout = argc > 1 ? parse_milliseconds(argv[1]) : 5000;
    const std::string img = argc > 2 ? argv[2] : std::string(splashtool::default_picture_path);
    const std::optional<int> delay = argc > 3 ? parse_milliseconds(argv[3]) : 500;
    if (!timeout || !delay)
        return usage(argv[0]);
    try {
        splashtool::SplashScreen splash(*timeout, img, *delay);
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
