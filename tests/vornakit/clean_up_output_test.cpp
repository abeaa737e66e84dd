#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ChildProcess;
using Output = ChildProcess::Output;

struct OutputCase {
    const char* label;
    Output output;
};

// A program started from a menu has no standard output, and one started
// with it closed or into a pipe nobody reads has one that fails: the names
// go nowhere, and every file is still deleted.
TEST(CleanUpWithoutStandardOutput, DeletesEveryFileWhereTheNamesCannotBeWritten)
{
    const OutputCase cases[] = {
        {"closed or missing", Output::closed},
        {"a pipe without a reader", Output::broken_pipe},
    };
    for (const OutputCase& c : cases) {
        test_support::ScratchDirectory scratch;
        for (const char* name : {"character.png", "icon.ico", "left-from-last-time.txt"})
            scratch.write_file(std::string("Temp/") + name, name);
        ChildProcess child;
        child.start(CLEAN_UP_CHILD, {"Temp/"}, {.working_directory = scratch.path(), .standard_output = c.output});
        ASSERT_TRUE(child.wait(60s)) << c.label;
        EXPECT_EQ(child.terminating_signal(), 0) << c.label;
        EXPECT_EQ(child.exit_code(), 0) << c.label << ": " << child.errors();
        EXPECT_TRUE(fs::is_empty(scratch.path() / "Temp")) << c.label;
    }
}

// The one failure the clean-up knows is still one without standard output:
// a sub-folder stops it there.
TEST(CleanUpWithoutStandardOutput, ASubFolderStillStopsIt)
{
    for (const Output output : {Output::closed, Output::broken_pipe}) {
        test_support::ScratchDirectory scratch;
        scratch.write_file("Temp/sub/inner.txt", "inner");
        ChildProcess child;
        child.start(CLEAN_UP_CHILD, {"Temp/"}, {.working_directory = scratch.path(), .standard_output = output});
        ASSERT_TRUE(child.wait(60s));
        EXPECT_EQ(child.exit_code(), 1) << child.errors();
        EXPECT_NE(child.errors().find("sub"), std::string::npos) << child.errors();
        EXPECT_TRUE(fs::exists(scratch.path() / "Temp/sub/inner.txt"));
    }
}

// Where standard output takes the names, they still come, one a line.
TEST(CleanUpWithoutStandardOutput, APipeStillGetsTheNames)
{
    test_support::ScratchDirectory scratch;
    scratch.write_file("Temp/a", "a");
    ChildProcess child;
    child.start(CLEAN_UP_CHILD, {"Temp/"}, {.working_directory = scratch.path()});
    ASSERT_TRUE(child.wait(60s));
    EXPECT_EQ(child.exit_code(), 0) << child.errors();
    std::string output = child.output();
    std::erase(output, '\r');  // the C runtime's text mode on Windows
    EXPECT_EQ(output, "a\n");
    EXPECT_TRUE(fs::is_empty(scratch.path() / "Temp"));
}

}  // namespace
