/*
 * Each test but the last starts the helper program CHILD_HELPER, whose first argument picks what
 * it does, and compares what ChildProcess collected from it with what was asked for. Results are
 * read after wait or wait_until, since these take in the output and notice the end. The last test
 * starts programs that do not exist and expects start itself to throw.
 */
#include "tests/support/child_process.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <QtGlobal>
#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

TEST(ChildProcess, KeepsOutputAndErrorsApartAndTellsTheExitStatus)
{
    ChildProcess child;
    child.start(CHILD_HELPER, {"write", "out", "err", "3"});
    ASSERT_TRUE(child.wait(30s));
    EXPECT_EQ(child.output(), "out\n");
    EXPECT_EQ(child.errors(), "err\n");
    EXPECT_EQ(child.exit_code(), 3);
    EXPECT_EQ(child.terminating_signal(), 0);
}

// More than a pipe holds, each way: the child fills standard error before it
// reads its input, which it copies to standard output.
TEST(ChildProcess, MovesMuchInputAndOutputOnAllPipesAtOnce)
{
    // 1 << 20 is 1048576, the count that the helper gets as text below and that the check of
    // standard error repeats: change all three together.
    const std::string input(1 << 20, 'i');
    ChildProcess child;
    child.start(CHILD_HELPER, {"copy-input", "1048576"}, {.standard_input = input});
    ASSERT_TRUE(child.wait(60s));
    EXPECT_EQ(child.exit_code(), 0);
    EXPECT_EQ(child.errors(), std::string(1 << 20, '\0'));
    // Compared inside EXPECT_TRUE, so that a failure prints a size and not two texts of a
    // megabyte.
    EXPECT_TRUE(child.output() == input) << child.output().size() << " bytes of output";
}

TEST(ChildProcess, TakesThisEnvironmentWithItsChangesAndAWorkingDirectory)
{
    ASSERT_NE(std::getenv("PATH"), nullptr);
    // Set here so that the child would inherit it: "removed" in the output then shows that the
    // empty value took it away.
    qputenv("DOLLWICK_CHILD_PROCESS_REMOVED", "present");
    test_support::ScratchDirectory folder;
    ChildProcess child;
    child.start(CHILD_HELPER, {"describe", "DOLLWICK_CHILD_PROCESS_ADDED", "DOLLWICK_CHILD_PROCESS_REMOVED", "PATH"},
                {.environment = {{"DOLLWICK_CHILD_PROCESS_ADDED", "added"}, {"DOLLWICK_CHILD_PROCESS_REMOVED", {}}},
                 .working_directory = folder.path()});
    ASSERT_TRUE(child.wait(30s));
    qunsetenv("DOLLWICK_CHILD_PROCESS_REMOVED");
    EXPECT_EQ(child.output(), std::filesystem::canonical(folder.path()).string() + "\nadded\nremoved\n"
                                  + std::getenv("PATH") + "\n");
}

TEST(ChildProcess, IsReadWhileItRunsAndEndsOnASignal)
{
    ChildProcess child;
    child.start(CHILD_HELPER, {"ready-then-wait"});
    // Returns while the child still runs, so the signal comes after the helper has written its
    // line.
    ASSERT_TRUE(child.wait_until([&] { return child.output() == "ready\n"; }, 30s)) << child.output();
    EXPECT_TRUE(child.running());
    child.send_signal(SIGTERM);
    ASSERT_TRUE(child.wait(30s));
    EXPECT_EQ(child.terminating_signal(), SIGTERM);
    EXPECT_EQ(child.exit_code(), std::nullopt);
    EXPECT_THROW(child.send_signal(SIGTERM), std::logic_error);
}

TEST(ChildProcess, IsKilledWhenItOutlastsTheTimeout)
{
    ChildProcess child;
    child.start(CHILD_HELPER, {"ready-then-wait"});
    // The helper outlasts 100 ms, so wait kills it and returns false with the end already
    // recorded, which the next two checks rely on.
    EXPECT_FALSE(child.wait(100ms));
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.terminating_signal(), SIGKILL);
}

TEST(ChildProcess, AProgramThatIsNotThereIsNamedInTheError)
{
    // A bare name is searched for in PATH, while one with slashes is taken as a path: both must
    // fail alike.
    for (const std::string program : {"dollwick-no-such-program", "/no/such/folder/program"}) {
        ChildProcess child;
        try {
            child.start(program);
            ADD_FAILURE() << program << " started";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory) << error.what();
            EXPECT_NE(std::string(error.what()).find(program), std::string::npos) << error.what();
        }
        EXPECT_FALSE(child.running());
    }
}

}  // namespace
