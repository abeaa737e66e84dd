// Scratch directories leave nothing behind: each lies in the test program's
// root folder, which goes when the program ends, and so do those of the
// processes it starts, even when they end with _Exit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QCoreApplication>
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

// A root of a program that was killed goes when the next program makes
// its own; the roots of running programs, and whatever else lies there, stay.
TEST(ScratchDirectory, TheRootsOfEndedProgramsGoAndAllElseStays)
{
    const test_support::ScratchDirectory scratch;
    // No process has a number this large, on Linux or on Windows.
    const std::string ended = "2147483644";
    const std::string running = std::to_string(QCoreApplication::applicationPid());
    const struct {
        std::string name;
        bool folder;
        bool stays;
    } cases[] = {
        {"dollwick-test-" + ended + "-1", true, false},
        {"dollwick-test-" + running + "-2", true, true},
        {"dollwick-test-" + ended + "-3", false, true},
        {"dollwick-test-3", true, true},
        {"dollwick-test-x1-3", true, true},
        {"other-" + ended + "-4", true, true},
    };
    for (const auto& c : cases)
        scratch.write_file(c.folder ? c.name + "/Temp/left.png" : c.name, "x");
    test_support::remove_roots_of_ended_programs(scratch.path());
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(scratch.path() / c.name), c.stays) << c.name;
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
