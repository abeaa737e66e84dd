// Whether the memory of freed pictures serves the next composition, counted
// as the page faults that compositions after the first few cost.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/character_composer.h"
#include "app/trait_catalogue.h"
#include "support/fixture_assets.h"
#include "tests/support/scratch_directory.h"

#ifndef _WIN32
namespace {

using dollwick::compose_character;
using dollwick::default_character_traits;
using test_support::band_layer;
using test_support::save_fixture;

long minor_page_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Layers of a megabyte each: blocks of that size go back to the system when
// freed, unless the program keeps them.
constexpr int layer_side = 512;
constexpr int compositions = 30;
// Handing the pictures back costs hundreds of faults in every composition:
// all the layers' pages and the composite's. Kept, they cost none, whatever
// thread decodes which layer; what is left is the small change of the
// threads' own heaps, well below one layer's pages over the whole run.
constexpr long page_size = 4096;
constexpr long layer_pages = long(layer_side) * layer_side * 4 / page_size;
constexpr long fault_allowance = layer_pages;

[[noreturn]] void compose_again_and_again()
{
    for (int i = 0; i < 10; ++i)
        compose_character(default_character_traits());
    const long before = minor_page_faults();
    for (int i = 0; i < compositions; ++i)
        compose_character(default_character_traits());
    const long faults = minor_page_faults() - before;
    std::fprintf(stderr, "%ld page faults in %d compositions\n", faults, compositions);
    std::_Exit(faults <= fault_allowance ? 0 : 1);
}

// In a process of its own (GoogleTest starts the test program afresh), so
// that the memory kept is only what this test made; and without telling the
// C library to keep freed memory, so that only the program's own reuse
// counts. Built without the sanitizers, whose allocator maps and faults in
// pages of its own.
TEST(MemoryReuse, ComposingAgainFaultsInNoFreshPages)
{
    test_support::ScratchDirectory scratch;
    test_support::write_fixture_assets(scratch.path());
    for (const char* file : {"Lib/hair-1.png", "Lib/face-1.png", "Lib/basebody.png", "Lib/blank.png"})
        save_fixture(band_layer(0, layer_side / 2, QColor(10, 200, 30), layer_side, layer_side), scratch.path() / file);
    scratch.enter();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(compose_again_and_again(), testing::ExitedWithCode(0), "page faults");
}

}  // namespace

#else

TEST(MemoryReuse, ComposingAgainFaultsInNoFreshPages)
{
    GTEST_SKIP() << "Windows counts no minor page faults apart from the others, and Wine counts none at all";
}

#endif
