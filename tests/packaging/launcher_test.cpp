// The installed `dollwick` command: installed into a fresh prefix, started
// from "/" for users whose home folders have spaces in their names.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ChildProcess;

// The suite installs the program once into prefix_, which its tests share and only read. Each test
// has its own homes, so no state folder carries over from one test to the next. A test that
// expects a running window goes through start and close; one that expects a refusal uses launch
// and waits for the exit itself.
class Launcher : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The skip returns from here, so prefix_ stays null and the delete in TearDownTestSuite
        // does nothing.
        if (test_support::on_windows)
            GTEST_SKIP() << "the launcher is the Debian package's shell script; Windows starts the program itself";
        prefix_ = new test_support::ScratchDirectory;
        ChildProcess install;
        // Installs from the build tree as it stands, so the program must be built before this
        // suite runs.
        install.start("cmake", {"--install", DOLLWICK_BINARY_DIR, "--prefix", prefix_->path().string(),
                                "--component", "program"});
        ASSERT_TRUE(install.wait(120s));
        ASSERT_EQ(install.exit_code(), 0) << install.errors();
    }
    static void TearDownTestSuite() { delete prefix_; }
    // GoogleTest runs each test after a suite's skip; this one skips too.
    void SetUp() override
    {
        if (test_support::on_windows)
            GTEST_SKIP() << "the launcher is the Debian package's shell script; Windows starts the program itself";
    }

    fs::path home(const std::string& user) const { return homes.path() / (user + " home"); }
    static fs::path installed(const std::string& relative) { return prefix_->path() / relative; }

    // How the command is started for `user`: from "/", at home.
    ChildProcess::Options session_for(const std::string& user, const std::optional<fs::path>& state_home = {}) const
    {
        // An existing folder is no error here, so a test may fill the home beforehand or ask for a
        // second session of the same user.
        fs::create_directories(home(user));
        ChildProcess::Options options{.working_directory = "/"};
        options.environment["HOME"] = home(user).string();
        // The key is set in both cases, to nullopt when no state_home is given. Naming the
        // optional type in one branch gives the conditional a common type with nullopt.
        options.environment["XDG_STATE_HOME"] =
            state_home ? std::optional<std::string>(state_home->string()) : std::nullopt;
        return options;
    }

    // Starts the command as `session` says.
    static void launch(ChildProcess& process, const ChildProcess::Options& session)
    {
        process.start(installed("bin/dollwick").string(), {}, session);
    }

    // Starts the command for `user` and waits until its window is built.
    void start(ChildProcess& process, const std::string& user, const std::optional<fs::path>& state_home = {}) const
    {
        launch(process, session_for(user, state_home));
        // The scroll strips print the platform name while the window is built.
        const auto lines = [&] { return std::ranges::count(process.output(), '\n'); };
        // The result is not looked at here: after a timeout the count below is still short of 4
        // and fails with the program's errors. A fifth line fails it too. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        process.wait_until([&] { return lines() >= 4; }, 30s);
        ASSERT_EQ(lines(), 4) << user << ": " << process.errors();
    }

    static void close(ChildProcess& process)
    {
        // Exit code 0 with no terminating signal means that the program handled SIGTERM and ended
        // by itself, instead of being killed by it.
        process.send_signal(SIGTERM);
        ASSERT_TRUE(process.wait(30s));
        EXPECT_EQ(process.terminating_signal(), 0);
        EXPECT_EQ(process.exit_code(), 0) << process.errors();
    }

    test_support::ScratchDirectory homes;
    static test_support::ScratchDirectory* prefix_;
};

test_support::ScratchDirectory* Launcher::prefix_ = nullptr;

TEST_F(Launcher, PreparesTheUsersStateFolderAndStartsThere)
{
    ChildProcess dollwick;
    start(dollwick, "ann");
    const fs::path folder = home("ann") / ".local/state/dollwick";
    EXPECT_TRUE(fs::is_regular_file(folder / "Temp/icon.ico"));
    // read_symlink gives the target as the link stores it, so the link must hold the full path
    // inside the prefix.
    EXPECT_EQ(fs::read_symlink(folder / "Lib"), installed("share/dollwick/Lib"));
    EXPECT_EQ(fs::read_symlink(folder / "icon.png"), installed("share/dollwick/icon.png"));
    close(dollwick);
    // Only meaningful after close: the icon seen above has to be gone once the program has ended.
    EXPECT_TRUE(fs::is_empty(folder / "Temp"));
}

TEST_F(Launcher, FollowsXdgStateHome)
{
    // Nothing creates this folder beforehand, and its name has a space as well.
    const fs::path state = homes.path() / "my state";
    ChildProcess dollwick;
    start(dollwick, "ann", state);
    EXPECT_TRUE(fs::is_regular_file(state / "dollwick/Temp/icon.ico"));
    close(dollwick);
}

TEST_F(Launcher, RefusesASecondStartAndLeavesTheFirstOnesFilesAlone)
{
    ChildProcess first;
    start(first, "ann");
    const fs::path icon = home("ann") / ".local/state/dollwick/Temp/icon.ico";

    ChildProcess second;
    // Not start, which would wait for a window's four lines that a refused start does not print.
    launch(second, session_for("ann"));
    ASSERT_TRUE(second.wait(30s));
    EXPECT_EQ(second.exit_code(), 1);
    EXPECT_NE(second.errors().find("already running"), std::string::npos) << second.errors();
    // Checked while the first is still running, since a normal end empties Temp.
    EXPECT_TRUE(fs::exists(icon));
    close(first);
}

TEST_F(Launcher, ARealFileOrFolderWhereALinkBelongsStopsTheStartAndStays)
{
    // The name doubles as the user, so each case has a home of its own, such as "Lib home".
    for (const char* name : {"Lib", "icon.png"}) {
        const fs::path folder = home(name) / ".local/state/dollwick";
        // For Lib the obstacle is a real folder with a file in it, for icon.png a plain file.
        const fs::path kept = std::string(name) == "Lib" ? folder / "Lib/mine.png" : folder / "icon.png";
        fs::create_directories(kept.parent_path());
        { std::ofstream(kept) << "the user's own"; }
        ChildProcess dollwick;
        launch(dollwick, session_for(name));
        ASSERT_TRUE(dollwick.wait(30s)) << name;
        EXPECT_EQ(dollwick.exit_code(), 1) << name;
        const std::string& errors = dollwick.errors();
        EXPECT_NE(errors.find((folder / name).string() + " is in the way"), std::string::npos) << errors;
        EXPECT_TRUE(fs::is_regular_file(kept)) << name;
        EXPECT_FALSE(fs::is_symlink(folder / name)) << name;
        // Making a link at a path that is already a folder can put it inside that folder, as
        // Lib/Lib.
        EXPECT_FALSE(fs::exists(folder / "Lib/Lib")) << name;
    }
}

TEST_F(Launcher, TwoUsersRunSideBySide)
{
    ChildProcess ann;
    ChildProcess bob;
    start(ann, "ann");
    // ann's window is already up here, so a lock shared between users would make this start fail.
    start(bob, "bob");
    close(ann);
    close(bob);
}

}  // namespace
