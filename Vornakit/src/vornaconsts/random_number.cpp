#include "Vornakit/vornaconsts/random_number.h"

#include <chrono>

namespace vornaconsts {
namespace {

constexpr std::uint64_t ten_to_the_5 = 100'000;
constexpr std::uint64_t ten_to_the_10 = 10'000'000'000;

// The largest magnitude whose square is still below 100000 (316^2 = 99856).
constexpr std::uint64_t largest_small_square_root = 316;

// Negating in unsigned arithmetic keeps INT64_MIN exact: its magnitude, 2^63,
// has no signed 64-bit form.
std::uint64_t magnitude(std::int64_t number)
{
    const auto bits = static_cast<std::uint64_t>(number);
    return number < 0 ? 0 - bits : bits;
}

// Only the last ten digits of the square matter, and they depend only on the
// last ten digits of the seed. The remainder r is below 10^10, whose square
// does not fit 64 bits; so r is split into its high and low five digits,
// r = h * 10^5 + l, and r^2 = h^2 * 10^10 + 2hl * 10^5 + l^2, of which the
// first term leaves no last ten digits and the others fit 64 bits (each
// below 2 * 10^10). Which branch applies is decided on the seed itself: a
// large seed may leave a small remainder.
std::uint64_t last_ten_digits_of_square(std::uint64_t magnitude)
{
    const std::uint64_t remainder = magnitude % ten_to_the_10;
    const std::uint64_t high = remainder / ten_to_the_5, low = remainder % ten_to_the_5;
    const std::uint64_t middle = 2 * high * low % ten_to_the_5;
    return (middle * ten_to_the_5 + low * low) % ten_to_the_10;
}

std::int64_t seconds_since_epoch()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

NoNumberError::NoNumberError()
    : std::logic_error("this RandomNumber holds no number: only the generator kind \"" +
                       std::string(middlesquarecomplex_kind) + "\" produces one")
{
}

RandomNumber::RandomNumber(std::string_view rng_type, std::optional<std::int64_t> seed)
{
    const std::int64_t actual_seed = seed.value_or(seconds_since_epoch());
    if (rng_type == middlesquarecomplex_kind)
        numerical_value = vorna_middlesquarecomplex(actual_seed);
}

std::int64_t RandomNumber::vorna_middlesquarecomplex(std::int64_t seed)
{
    std::int64_t step = seed;
    for (int round = 0; round < 5; ++round)
        step = sqr(step);
    return step * step * step;
}

std::int64_t RandomNumber::sqr(std::int64_t seed)
{
    const std::uint64_t size = magnitude(seed);
    if (size <= largest_small_square_root)
        return static_cast<std::int64_t>(size * size);
    return static_cast<std::int64_t>(last_ten_digits_of_square(size) / ten_to_the_5);
}

std::int64_t RandomNumber::value() const
{
    if (!numerical_value)
        throw NoNumberError();
    return *numerical_value;
}

}  // namespace vornaconsts
