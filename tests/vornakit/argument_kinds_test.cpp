// What the library's constructors and operations accept, checked when this
// file compiles: a literal 0 or nullptr where a text is expected must not
// compile (it would reach std::string or std::string_view as a null pointer
// and crash or throw at run time), and every valid call must keep compiling.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Vornakit/splashtool.h"
#include "Vornakit/vornaconsts.h"

namespace {

using splashtool::SplashScreen;
using vornaconsts::Path;
using vornaconsts::RandomNumber;

// Written as templates so that a call that does not compile makes the
// concept false instead of stopping the build; the literals stay literals.
template <class T>
concept built_from_literal_zero = requires { T(0); };
template <class T>
concept built_from_nullptr = requires { T(nullptr); };
template <class T>
concept built_from_zero_and_seed = requires { T(0, std::int64_t{5}); };
template <class T>
concept built_from_nullptr_and_seed = requires { T(nullptr, std::int64_t{5}); };
template <class T>
concept built_with_literal_zero_picture = requires { T(50, 0); };
template <class T>
concept built_with_literal_zero_picture_and_delay = requires { T(50, 0, 10); };
template <class T>
concept built_with_nullptr_picture = requires { T(50, nullptr); };
template <class T>
concept built_with_nullptr_picture_and_delay = requires { T(50, nullptr, 10); };

static_assert(!built_from_literal_zero<RandomNumber>);
static_assert(!built_from_nullptr<RandomNumber>);
static_assert(!built_from_zero_and_seed<RandomNumber>);
static_assert(!built_from_nullptr_and_seed<RandomNumber>);
static_assert(!std::is_constructible_v<RandomNumber, int>);
static_assert(!std::is_constructible_v<RandomNumber, long, std::int64_t>);
static_assert(!std::is_constructible_v<RandomNumber, std::nullptr_t>);

static_assert(!built_from_literal_zero<Path>);
static_assert(!built_from_nullptr<Path>);
static_assert(!std::is_constructible_v<Path, int>);
static_assert(!std::is_constructible_v<Path, std::nullptr_t>);

static_assert(!built_with_literal_zero_picture<SplashScreen>);
static_assert(!built_with_literal_zero_picture_and_delay<SplashScreen>);
static_assert(!built_with_nullptr_picture<SplashScreen>);
static_assert(!built_with_nullptr_picture_and_delay<SplashScreen>);
static_assert(!std::is_constructible_v<SplashScreen, int, std::nullptr_t>);
static_assert(!std::is_constructible_v<SplashScreen, int, int, int>);

// The valid calls.
static_assert(std::is_default_constructible_v<RandomNumber>);
static_assert(std::is_constructible_v<RandomNumber, const char*>);
static_assert(std::is_constructible_v<RandomNumber, std::string_view>);
static_assert(std::is_constructible_v<RandomNumber, std::string>);
static_assert(std::is_constructible_v<RandomNumber, const char*, int>);
static_assert(std::is_constructible_v<RandomNumber, std::string_view, std::int64_t>);
static_assert(std::is_constructible_v<RandomNumber, std::string_view, std::optional<std::int64_t>>);
static_assert(std::is_constructible_v<RandomNumber, std::string_view, std::nullopt_t>);
static_assert(requires { RandomNumber("vorna-middlesquarecomplex", 0); });

static_assert(std::is_constructible_v<Path, const char*>);
static_assert(std::is_constructible_v<Path, std::string>);
static_assert(std::is_constructible_v<Path, const std::string&>);
static_assert(!std::is_convertible_v<const char*, Path>, "Path stays explicit");

static_assert(std::is_default_constructible_v<SplashScreen>);
static_assert(std::is_constructible_v<SplashScreen, int>);
static_assert(std::is_constructible_v<SplashScreen, int, const char*>);
static_assert(std::is_constructible_v<SplashScreen, int, std::string>);
static_assert(std::is_constructible_v<SplashScreen, int, const char*, int>);
static_assert(std::is_constructible_v<SplashScreen, int, const std::string&, int>);

// The kinds that remove_all_children takes: none, a vector of texts, an
// optional one, or a braced list of texts. Every other kind is refused when
// it compiles; tests/vornakit/refused/ holds those calls.
static_assert(requires(const Path& path, const std::vector<std::string>& names,
                       const std::optional<std::vector<std::string>>& maybe) {
    path.remove_all_children();
    path.remove_all_children(names);
    path.remove_all_children(maybe);
    path.remove_all_children(std::vector<std::string>{"a"});
    path.remove_all_children(std::optional<std::vector<std::string>>{});
    path.remove_all_children(std::nullopt);
    path.remove_all_children({"a", "b"});
    path.remove_all_children({});
});

TEST(ArgumentKinds, AreCheckedWhenThisFileCompiles)
{
    SUCCEED();
}

}  // namespace
