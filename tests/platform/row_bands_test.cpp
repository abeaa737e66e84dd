#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "imaging/row_bands.h"
#include "tests/support/this_system.h"

namespace {

using namespace std::chrono_literals;
using imaging::detail::for_each_band;

// Enough work for two bands, one for the calling thread, one for a helper.
constexpr int rows = 100;
constexpr double two_bands_of_work = 2 * 1'600'000.0;

// A band that throws, while the other band is still at work: the exception
// reaches the caller, and only once that other band has stopped.
TEST(RowBands, AnExceptionFromAnyBandReachesTheCallerAfterEveryBandHasStopped)
{
    if (imaging::detail::core_count() < 2)
        GTEST_SKIP() << "one core: every band runs on the calling thread";
    const std::thread::id caller = std::this_thread::get_id();
    const struct {
        const char* thrower;
        bool (*throws)(int first_row, bool on_caller);
    } cases[] = {
        {"band 0", [](int first_row, bool) { return first_row == 0; }},
        {"a helper's band", [](int, bool on_caller) { return !on_caller; }},
    };
    for (const auto& c : cases) {
        std::atomic<int> begun{0}, running{0}, finished_quietly{0};
        std::atomic<bool> on_two_threads{false};
        try {
            for_each_band(rows, two_bands_of_work, [&](int first_row, int) {
                ++running;
                ++begun;
                // Both bands at work at once, so the thrower cannot run
                // after the other band.
                for (auto deadline = std::chrono::steady_clock::now() + 10s;
                     begun < 2 && std::chrono::steady_clock::now() < deadline;)
                    std::this_thread::yield();
                const bool on_caller = std::this_thread::get_id() == caller;
                if (!on_caller)
                    on_two_threads = begun == 2;
                if (c.throws(first_row, on_caller)) {
                    --running;
                    throw std::runtime_error(c.thrower);
                }
                std::this_thread::sleep_for(50ms);
                ++finished_quietly;
                --running;
            });
            ADD_FAILURE() << c.thrower << ": no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.thrower);
            EXPECT_EQ(running, 0) << c.thrower << ": a band still runs";
            EXPECT_EQ(finished_quietly, 1) << c.thrower << ": the other band did not finish";
        }
        EXPECT_TRUE(on_two_threads) << c.thrower << ": no helper thread took a band";
    }
}

// Every row exactly once, also when the jobs come from several threads at
// once and the helpers are busy with another's.
TEST(RowBands, CoverEveryRowOnceFromSimultaneousCallers)
{
    if (test_support::under_node)
        GTEST_SKIP() << "the browser's build has one thread, and starts no other";
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                std::vector<std::atomic<int>> done(rows);
                for_each_band(rows, 8 * 1'600'000.0, [&](int first, int end) {
                    for (int row = first; row < end; ++row)
                        ++done[static_cast<std::size_t>(row)];
                });
                for (const std::atomic<int>& times : done)
                    wrong += times != 1;
            }
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
