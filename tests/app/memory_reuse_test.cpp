// Whether the memory of freed pictures serves the next composition: after a
// few compositions, the pixel pool takes no fresh block from the C library,
// and, where the count is the program's alone, no fresh pages are faulted in.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/character_composer.h"
#include "app/trait_catalogue.h"
#include "imaging/pixel_pool.h"
#include "support/fixture_assets.h"
#include "tests/support/emulation.h"
#include "tests/support/scratch_directory.h"

namespace {

using dollwick::compose_character;
using dollwick::default_character_traits;
using support::band_layer;
using support::save_fixture;

// Layers of a megabyte each: blocks of that size go back to the system when
// freed, unless the program keeps them.
constexpr int layer_side = 512;
constexpr int compositions = 30;
constexpr long layer_bytes = long(layer_side) * layer_side * 4;

#ifndef _WIN32
long minor_page_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Handing the pictures back costs hundreds of faults in every composition:
// all the layers' pages and the composite's. Kept, they cost none, whatever
// thread decodes which layer; what is left is the small change of the
// threads' own heaps, well below one layer's pages over the whole run.
constexpr long fault_allowance = layer_bytes / 4096;

// Under qemu-user the process's faults are the emulator's too: its
// translation cache and its own allocations fault in pages of their own.
bool faults_are_the_programs_alone()
{
    return !test_support::under_emulation();
}
#else
// Windows counts no minor page faults apart from the others, and Wine counts
// none at all.
long minor_page_faults()
{
    return 0;
}
constexpr long fault_allowance = 0;
bool faults_are_the_programs_alone()
{
    return false;
}
#endif

[[noreturn]] void compose_again_and_again()
{
    for (int i = 0; i < 10; ++i)
        compose_character(default_character_traits());
    const long faults_before = minor_page_faults();
    const std::size_t fresh_before = imaging::detail::fresh_pooled_bytes();
    for (int i = 0; i < compositions; ++i)
        compose_character(default_character_traits());
    const long faults = minor_page_faults() - faults_before;
    const std::size_t fresh = imaging::detail::fresh_pooled_bytes() - fresh_before;
    std::fprintf(stderr, "%zu bytes of fresh pixel blocks and %ld page faults in %d compositions\n", fresh, faults,
                 compositions);
    const bool reused = fresh == 0 && (!faults_are_the_programs_alone() || faults <= fault_allowance);
    std::_Exit(reused ? 0 : 1);
}

// In a process of its own (GoogleTest starts the test program afresh), so
// that the memory kept is only what this test made; and without telling the
// C library to keep freed memory, so that only the program's own reuse
// counts. Built without the sanitizers, whose allocator maps and faults in
// pages of its own.
TEST(MemoryReuse, ComposingAgainTakesNoFreshMemory)
{
    test_support::ScratchDirectory scratch;
    support::write_fixture_assets(scratch.path());
    for (const char* file : {"Lib/hair-1.png", "Lib/face-1.png", "Lib/basebody.png", "Lib/blank.png"})
        save_fixture(band_layer(0, layer_side / 2, QColor(10, 200, 30), layer_side, layer_side), scratch.path() / file);
    scratch.enter();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(compose_again_and_again(), testing::ExitedWithCode(0), "fresh pixel blocks");
}

}  // namespace
