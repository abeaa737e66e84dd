#include "app/run_dollwick.h"
#include "app/working_folder_lock.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/fixture_assets.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ChildProcess;

class RunDollwick : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::write_fixture_assets(scratch.path());
        scratch.enter();
    }

    // Runs the program; `user` acts on its window once the main loop runs.
    int run(std::function<void(QWidget&)> user = [](QWidget&) {})
    {
        // The timer goes with this call, so a start that never reaches the
        // main loop leaves none behind for later tests.
        QObject scope;
        QTimer::singleShot(0, &scope, [user] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->windowTitle() == "Dollwick") {
                    user(*window);
                    window->close();
                }
        });
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = dollwick::run_dollwick();
        output = testing::internal::GetCapturedStdout();
        errors = testing::internal::GetCapturedStderr();
        return status;
    }

    // The program's own lines on standard error, without the toolkit's notes.
    std::vector<std::string> program_errors() const
    {
        std::vector<std::string> lines;
        std::istringstream in(errors);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Dollwick: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Starts the program and waits until its window is built: the scroll
    // strips print the platform name while it is built, four lines in all,
    // and the main loop follows at once.
    void start_program(ChildProcess& program, const std::vector<std::string>& arguments) const
    {
        start_program_in(scratch.path(), program, arguments);
    }

    static void start_program_in(const fs::path& folder, ChildProcess& program,
                                 const std::vector<std::string>& arguments = {})
    {
        program.start(DOLLWICK_EXECUTABLE, arguments, {.working_directory = folder});
        const auto lines = [&] { return std::ranges::count(program.output(), '\n'); };
        program.wait_until([&] { return lines() >= 4; }, 30s);
        ASSERT_EQ(lines(), 4) << program.output() << program.errors();
    }

    // Closes the program as its user would, where the tests can: on Windows
    // the clean close, on Ctrl+Break, needs a console that the tests under
    // Wine have not, and the program is ended instead.
    static void close_program(ChildProcess& program)
    {
        if (test_support::on_windows) {
            program.send_signal(SIGKILL);
            program.wait(30s);
            return;
        }
        program.send_signal(SIGTERM);
        ASSERT_TRUE(program.wait(30s));
        EXPECT_EQ(program.exit_code(), 0) << program.errors();
    }

    static std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static bool contains_line(const std::string& text, const std::string& line)
    {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }

    test_support::ScratchDirectory scratch;
    std::string output;
    std::string errors;
};

TEST_F(RunDollwick, EmptiesTheScratchFolderAfterTheWindowCloses)
{
    scratch.write_file("Temp/left-from-last-time.txt", "old");
    const int status = run([](QWidget& window) {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == "Save")
                button->click();
        ASSERT_TRUE(fs::exists("Temp/character.png"));
    });
    EXPECT_EQ(status, 0) << errors;
    EXPECT_TRUE(fs::is_empty("Temp"));
    for (const char* name : {"icon.ico", "character.png", "left-from-last-time.txt"})
        EXPECT_TRUE(contains_line(output, name)) << name << " in\n" << output;
}

TEST_F(RunDollwick, AFolderInTheScratchFolderFailsTheExit)
{
    scratch.write_file("Temp/sub/inside.txt", "x");
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(program_errors().size(), 1u) << errors;
    EXPECT_EQ(program_errors()[0].rfind("Dollwick: cannot empty the scratch folder: ", 0), 0u) << errors;
    EXPECT_TRUE(fs::exists("Temp/sub/inside.txt"));
}

struct StartFailure {
    const char* label;
    std::function<void()> damage;
    const char* named_file;
    bool icon_written;
};

TEST_F(RunDollwick, AFailedStartNamesTheFileShowsNoWindowAndKeepsTheIcon)
{
    const StartFailure cases[] = {
        {"no scratch folder", [] { fs::remove_all("Temp"); }, "Temp/icon.ico", false},
        {"no icon", [] { fs::remove("icon.png"); }, "icon.png", false},
        {"broken icon", [] { std::ofstream("icon.png") << "not a picture"; }, "icon.png", false},
        {"missing layer", [] { fs::remove("Lib/face-1.png"); }, "Lib/face-1.png", true},
        {"missing thumbnail", [] { fs::remove("Lib/facethumb-3.png"); }, "Lib/facethumb-3.png", true},
        // Both are decoded while the window is built; each is still told at
        // its own step, in start-up's order.
        {"missing thumbnail and layer",
         [] {
             fs::remove("Lib/facethumb-3.png");
             fs::remove("Lib/face-1.png");
         },
         "Lib/facethumb-3.png", true},
        {"no icon and a missing thumbnail",
         [] {
             fs::remove("icon.png");
             fs::remove("Lib/facethumb-3.png");
         },
         "icon.png", false},
    };
    for (const StartFailure& c : cases) {
        fs::remove_all(scratch.path() / "Temp");
        support::write_fixture_assets(scratch.path());
        c.damage();
        EXPECT_EQ(run(), 1) << c.label;
        const std::vector<std::string> lines = program_errors();
        ASSERT_EQ(lines.size(), 1u) << c.label << ": " << errors;
        EXPECT_EQ(lines[0].rfind("Dollwick: cannot start: ", 0), 0u) << c.label << ": " << errors;
        EXPECT_NE(lines[0].find(c.named_file), std::string::npos) << c.label << ": " << errors;
        EXPECT_EQ(fs::exists("Temp/icon.ico"), c.icon_written) << c.label;
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << c.label;
    }
}

TEST_F(RunDollwick, TheProgramExitsWithStatusOneWithoutAScratchFolder)
{
    fs::remove_all("Temp");
    ChildProcess program;
    program.start(DOLLWICK_EXECUTABLE, {}, {.working_directory = scratch.path()});
    ASSERT_TRUE(program.wait(30s));
    EXPECT_EQ(program.exit_code(), 1);
    EXPECT_NE(("\n" + program.errors()).find("\nDollwick: cannot start: "), std::string::npos) << program.errors();
    EXPECT_FALSE(fs::exists("Temp"));
}

TEST_F(RunDollwick, CtrlCAndSigtermCloseTheWindowAndEmptyTheScratchFolder)
{
    if (test_support::on_windows)
        GTEST_SKIP() << "Ctrl+Break reaches the program through the console it shares with the test, and under Wine "
                        "the tests run with none";
    for (const int signal_number : {SIGINT, SIGTERM}) {
        scratch.write_file("Temp/left-from-last-time.txt", "old");
        ChildProcess program;
        ASSERT_NO_FATAL_FAILURE(start_program(program, {})) << signal_number;
        program.send_signal(signal_number);
        ASSERT_TRUE(program.wait(30s)) << signal_number;
        EXPECT_EQ(program.terminating_signal(), 0) << signal_number;
        EXPECT_EQ(program.exit_code(), 0) << signal_number << ": " << program.errors();
        EXPECT_TRUE(fs::is_empty("Temp")) << signal_number;
        for (const char* name : {"icon.ico", "left-from-last-time.txt"})
            EXPECT_TRUE(contains_line(program.output(), name))
                << signal_number << ": " << name << " in\n" << program.output();
    }
}

// Started from a menu there is no standard output, and started with it
// closed or into a pipe nobody reads it fails: the program runs all the same,
// and closing it still empties Temp/.
TEST_F(RunDollwick, WithoutAWorkingStandardOutputClosingStillEmptiesTheScratchFolder)
{
    if (test_support::on_windows)
        GTEST_SKIP() << "its clean close, on Ctrl+Break, needs a console that the tests under Wine have not; "
                        "the clean-up alone runs without standard output in vornaconsts_output_test";
    using Output = ChildProcess::Output;
    for (const Output output : {Output::closed, Output::broken_pipe}) {
        const char* label = output == Output::closed ? "closed" : "a pipe without a reader";
        scratch.write_file("Temp/left-from-last-time.txt", "old");
        ChildProcess program;
        program.start(DOLLWICK_EXECUTABLE, {}, {.working_directory = scratch.path(), .standard_output = output});
        // The icon is written once the closing signals are watched.
        ASSERT_TRUE(program.wait_until([&] { return fs::exists("Temp/icon.ico"); }, 60s)) << label;
        program.send_signal(SIGTERM);
        ASSERT_TRUE(program.wait(60s)) << label;
        EXPECT_EQ(program.terminating_signal(), 0) << label;
        EXPECT_EQ(program.exit_code(), 0) << label << ": " << program.errors();
        EXPECT_TRUE(fs::is_empty("Temp")) << label;
    }
}

// A child's double click starts a second Dollwick in the same folder: it is
// refused before it touches anything there, and the first one's picture
// stays while it still shows it.
TEST_F(RunDollwick, ASecondStartInTheSameFolderIsRefusedAndLeavesTheFirstOnesFilesWhole)
{
    ChildProcess first;
    ASSERT_NO_FATAL_FAILURE(start_program(first, {}));
    scratch.write_file("Temp/character.png", "the first one's picture");
    const std::string icon = contents("Temp/icon.ico");

    ChildProcess second;
    second.start(DOLLWICK_EXECUTABLE, {}, {.working_directory = scratch.path()});
    ASSERT_TRUE(second.wait(60s));
    EXPECT_EQ(second.exit_code(), 1);
    std::string errors = second.errors();
    std::erase(errors, '\r');
    EXPECT_TRUE(contains_line(errors, "Dollwick: Dollwick is already running in "
                                          + fs::path(scratch.path()).make_preferred().string() + "; close it first"))
        << errors;
    EXPECT_EQ(second.output(), "") << "the second one built a window";

    EXPECT_TRUE(first.running());
    EXPECT_EQ(contents("Temp/character.png"), "the first one's picture");
    EXPECT_EQ(contents("Temp/icon.ico"), icon);
    close_program(first);
}

// A Dollwick that was killed leaves its lock file behind; the next start
// takes it over.
TEST_F(RunDollwick, ALockLeftByAKilledDollwickDoesNotBlockTheNextStart)
{
    ChildProcess killed;
    ASSERT_NO_FATAL_FAILURE(start_program(killed, {}));
    killed.send_signal(SIGKILL);
    ASSERT_TRUE(killed.wait(30s));
    ASSERT_TRUE(fs::exists(dollwick::WorkingFolderLock::file_name));

    ChildProcess next;
    ASSERT_NO_FATAL_FAILURE(start_program(next, {})) << "the killed one's lock blocked it";
    close_program(next);
}

// Two portable folders, two Dollwicks.
TEST_F(RunDollwick, TwoFoldersRunSideBySide)
{
    test_support::ScratchDirectory other;
    support::write_fixture_assets(other.path());
    ChildProcess here;
    ChildProcess there;
    ASSERT_NO_FATAL_FAILURE(start_program(here, {}));
    ASSERT_NO_FATAL_FAILURE(start_program_in(other.path(), there));
    EXPECT_TRUE(here.running());
    close_program(here);
    close_program(there);
}

// Qt is given no command line: were it, a platform that does not exist
// would stop the start before any window.
TEST_F(RunDollwick, QtsOwnOptionsOnTheCommandLineAreNotTaken)
{
    ChildProcess program;
    ASSERT_NO_FATAL_FAILURE(
        start_program(program, {"-platform", "no-such-platform", "-reverse", "-qwindowtitle", "Not Dollwick"}));
    // The window is built; its clean close, on Ctrl+Break, needs a console
    // that the tests under Wine have not.
    if (test_support::on_windows)
        return;
    program.send_signal(SIGTERM);
    ASSERT_TRUE(program.wait(30s));
    EXPECT_EQ(program.exit_code(), 0) << program.errors();
}

}  // namespace
