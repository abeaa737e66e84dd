// Dollwick started on X11 with no session bus, as on a bare X server or in a
// container: the accessibility bridge then has libdbus find the bus by
// forking dbus-launch, and a fork beside the program's other threads can
// leave the child waiting for a lock that no thread will ever release. The
// window must show at every start.
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fixture_assets.h"
#include "tests/desktop/xvfb_session.h"
#include "tests/support/child_process.h"
#include "tests/support/sanitizer_options.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

using namespace std::chrono_literals;

// A start that hangs so does at random, a few times in a hundred under the
// sanitizers, whose allocator is not fork-aware; elsewhere a few starts show
// that the window comes at all.
constexpr int starts = test_support::under_sanitizers ? 100 : 8;
// Servers side by side, each with one program at a time.
constexpr int side_by_side = 4;
// A start that hangs never ends; this only bounds a slow one on a busy machine.
constexpr auto longest_start = 120s;

struct Start {
    test_support::XvfbSession desktop;
    test_support::ScratchDirectory folder;
    test_support::ChildProcess dollwick;
};

TEST(X11Start, TheWindowShowsAtEveryStartWithoutASessionBus)
{
    if (test_support::on_windows)
        GTEST_SKIP() << "X11 is a Linux desktop's display system; Windows has a display of its own";
    for (int round = 0; round < starts / side_by_side; ++round) {
        std::vector<std::unique_ptr<Start>> side;
        for (int i = 0; i < side_by_side; ++i) {
            auto start = std::make_unique<Start>();
            const std::string failure = start->desktop.start();
            ASSERT_TRUE(failure.empty()) << "the X server did not start: " << failure;
            support::write_fixture_assets(start->folder.path());
            test_support::ChildProcess::EnvironmentChanges environment = start->desktop.client_environment();
            test_support::unwind_slowly_in(environment);
            start->dollwick.start(DOLLWICK_EXECUTABLE, {},
                                  {.environment = environment, .working_directory = start->folder.path()});
            side.push_back(std::move(start));
        }
        for (int i = 0; i < side_by_side; ++i) {
            Start& start = *side[i];
            const int number = round * side_by_side + i + 1;
            ASSERT_TRUE(start.desktop.window_shows("Dollwick", start.dollwick, longest_start))
                << "start " << number << " of " << starts << " showed no window "
                << (start.dollwick.running() ? "and still runs" : "and ended") << "; it said: "
                << start.dollwick.errors();
            start.dollwick.send_signal(SIGTERM);
            ASSERT_TRUE(start.dollwick.wait(60s)) << "start " << number << " did not close";
            EXPECT_EQ(start.dollwick.exit_code(), 0) << "start " << number << ": " << start.dollwick.errors();
        }
    }
}

}  // namespace
