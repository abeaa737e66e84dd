#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "Vornakit/vornaconsts/vorna_constant_type.h"

namespace vornaconsts {

// The one generator kind that produces a number; any other text, even one
// differing only in letter case, makes a RandomNumber that holds none.
inline constexpr std::string_view middlesquarecomplex_kind = "vorna-middlesquarecomplex";

// What value() throws for a RandomNumber that holds no number.
class NoNumberError : public std::logic_error {
public:
    NoNumberError();
};

// A pseudo-random number fixed once, at construction, from a seed: five
// middle-square steps, then the cube of the last one, so a number from 0 to
// 999970000299999 (99999 cubed). There is no drawing again: a new number
// needs a new object. Neither the kind nor the seed is kept.
class RandomNumber : public VornaConstantType {
public:
    // Without a seed, the seed is the wall-clock time in whole seconds since
    // the Unix epoch, so objects made within the same second agree. Every
    // seed of the signed 64-bit range gives a number, and an unknown kind is
    // not an error: the object simply holds no number.
    explicit RandomNumber(std::string_view rng_type = middlesquarecomplex_kind,
                          std::optional<std::int64_t> seed = std::nullopt);
    // A literal 0 or nullptr as the kind would reach std::string_view as a
    // null pointer, which crashes; a number is no kind. Neither compiles.
    RandomNumber(std::nullptr_t, std::optional<std::int64_t> seed = std::nullopt) = delete;
    template <std::integral Number>
    RandomNumber(Number, std::optional<std::int64_t> seed = std::nullopt) = delete;

    // The number for `seed`: five steps of sqr, then the cube. Static because
    // it depends on the seed alone; callable on any object all the same.
    static std::int64_t vorna_middlesquarecomplex(std::int64_t seed);

    // One middle-square step: the square's ten last decimal digits without
    // their last five, or the whole square while it is below 100000. From 0
    // to 99999; the sign of the seed makes no difference.
    static std::int64_t sqr(std::int64_t seed);

    // numerical_value, or NoNumberError when the object holds no number.
    std::int64_t value() const;

    std::optional<std::int64_t> numerical_value;
};

}  // namespace vornaconsts
