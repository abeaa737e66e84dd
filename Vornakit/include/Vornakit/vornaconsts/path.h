#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Vornakit/vornaconsts/vorna_constant_type.h"

namespace vornaconsts {

namespace detail {

// The kinds that remove_all_children takes as its exceptions, exactly.
template <class Exceptions>
concept accepted_exceptions = std::same_as<std::remove_cvref_t<Exceptions>, std::vector<std::string>>
    || std::same_as<std::remove_cvref_t<Exceptions>, std::optional<std::vector<std::string>>>
    || std::same_as<std::remove_cvref_t<Exceptions>, std::nullopt_t>;

// False for every kind, but only once a kind is known, so that the refusal
// fires where a refused call is made.
template <class Exceptions>
inline constexpr bool refused_exceptions = !sizeof(Exceptions*);

}  // namespace detail

// A folder path, kept exactly as given; a relative one is resolved against
// the working directory each time it is used.
class Path : public VornaConstantType {
public:
    explicit Path(std::string path);
    // A literal 0 or nullptr would reach std::string as a null pointer,
    // which throws; a number is no path. Neither compiles.
    Path(std::nullptr_t) = delete;
    template <std::integral Number>
    Path(Number) = delete;

    const std::string& rawpath() const;

    // Deletes, as files, the folder's entries in the order the file system
    // lists them, sparing those whose names are in `exceptions` (exact,
    // case-sensitive). Each name is written to standard output just before
    // its entry is deleted, where standard output takes it: a missing,
    // closed or failing one (a program started from a menu has none) stops
    // nothing, and the entry is deleted all the same. The first failure to
    // delete (a sub-folder, no permission) throws
    // std::filesystem::filesystem_error and leaves that entry and all later
    // ones in place.
    //
    // The names come as a list of texts (std::vector<std::string>, also in
    // an optional) or as a braced list of them ({"a", "b"}); nothing, an
    // empty optional and std::nullopt spare none. Any other kind, a type
    // derived from the vector included, does not compile.
    void remove_all_children(const std::optional<std::vector<std::string>>& exceptions = std::nullopt) const;
    void remove_all_children(std::initializer_list<std::string> exceptions) const;

    template <class Exceptions>
        requires(!detail::accepted_exceptions<Exceptions>)
    void remove_all_children(const Exceptions&) const
    {
        static_assert(detail::refused_exceptions<Exceptions>, "Parameter 'exceptions' must be a tuple, list, or None");
    }

    std::string raw;
};

}  // namespace vornaconsts
