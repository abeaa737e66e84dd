// What a child process does the same on every system: waiting, by the
// system's own running(), transfer() and kill_and_reap().
#include "tests/support/child_process.h"

#include <algorithm>

namespace test_support {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How often a wait looks whether the child has written or ended: the pipes
// tell only once every process holding them has closed them (the child's
// own children may hold them longer), and a Windows pipe has nothing to
// wait on but the process itself.
constexpr milliseconds check_interval = 10ms;

}  // namespace

void ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments)
{
    start(program, arguments, Options());
}

bool ChildProcess::wait_until(const std::function<bool()>& condition, milliseconds timeout)
{
    const steady_clock::time_point deadline = steady_clock::now() + timeout;
    while (!condition()) {
        if (!running()) {
            transfer(0ms);
            return condition();
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= 0ms)
            return false;
        transfer(std::min(left, check_interval));
    }
    return true;
}

bool ChildProcess::wait(milliseconds timeout)
{
    const steady_clock::time_point deadline = steady_clock::now() + timeout;
    bool in_time = true;
    while (running()) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= 0ms) {
            kill_and_reap();
            in_time = false;
            break;
        }
        transfer(std::min(left, check_interval));
    }
    // What the child wrote before it ended, without waiting for its own
    // children to close the pipes.
    transfer(0ms);
    return in_time;
}

}  // namespace test_support
