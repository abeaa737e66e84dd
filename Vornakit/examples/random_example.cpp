// Prints the middle-square number of every seed given on the command line,
// one line each, or the number seeded by the current second when none is
// given:
//
//   vornakit_random_example 2 -12345    prints 79224438396349 and 64
//   vornakit_random_example             prints this second's number
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

#include "Vornakit/vornaconsts.h"

namespace {

std::optional<std::int64_t> parse_seed(std::string_view text)
{
    std::int64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 1) {
        std::cout << vornaconsts::RandomNumber().value() << '\n';
        return 0;
    }
    for (int index = 1; index < argc; ++index) {
        const std::optional<std::int64_t> seed = parse_seed(argv[index]);
        if (!seed) {
            std::cerr << argv[0] << ": not a whole number from " << INT64_MIN << " to " << INT64_MAX
                      << ": " << argv[index] << '\n';
            return 2;
        }
        std::cout << vornaconsts::RandomNumber(vornaconsts::middlesquarecomplex_kind, seed).value() << '\n';
    }
    return 0;
}
