// Scratch directories leave nothing behind: each lies in the test program's
// root folder, which goes when the program ends, and so do those of the
// processes it starts, even when they end with _Exit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::string scratch_root()
{
    const char* root = std::getenv("DOLLWICK_SCRATCH_ROOT");
    return root ? root : "";
}

TEST(ScratchDirectory, LiesInTheProgramsRootAndGoesWithIt)
{
    ASSERT_FALSE(scratch_root().empty());
    fs::path made;
    {
        const test_support::ScratchDirectory scratch;
        made = scratch.path();
        scratch.write_file("Lib/a.png", "x");
        EXPECT_EQ(made.parent_path(), fs::path(scratch_root()));
    }
    EXPECT_FALSE(fs::exists(made));
}

// The child runs this test afresh, as GoogleTest's thread-safe death tests
// do, and makes its scratch directory there alone, ending past its
// destructor.
[[noreturn]] void leave_a_scratch_directory()
{
    const test_support::ScratchDirectory scratch;
    std::fprintf(stderr, "left %s\n", scratch.path().parent_path().string().c_str());
    std::_Exit(0);
}

TEST(ScratchDirectoryDeathTest, WhatAChildLeavesLiesInItsParentsRoot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(leave_a_scratch_directory(), testing::ExitedWithCode(0),
                testing::HasSubstr("left " + scratch_root() + "\n"));
}

}  // namespace
