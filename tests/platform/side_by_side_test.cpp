#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/side_by_side.h"
#include "tests/platform/pixels.h"
#include "tests/support/this_system.h"

namespace {

using imaging::make_side_by_side;

// A one-pixel picture whose red and green say which piece made it.
QImage numbered(std::size_t i)
{
    return imaging::new_rgba(1, 1, {std::uint8_t(i % 256), std::uint8_t(i / 256), 0, 255});
}

std::size_t number_of(const QImage& picture)
{
    const QRgb pixel = picture.pixel(0, 0);
    return std::size_t(qRed(pixel)) + 256 * std::size_t(qGreen(pixel));
}

TEST(SideBySide, GivesEveryPieceInOrder)
{
    for (const std::size_t count : {0, 1, 2, 6, 300}) {
        const std::vector<QImage> pictures = make_side_by_side(count, numbered);
        ASSERT_EQ(pictures.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(number_of(pictures[i]), i) << "of " << count;
    }
}

// What making them one after another in order would meet first.
TEST(SideBySide, RethrowsTheErrorOfTheLowestNumberedPiece)
{
    const struct {
        std::set<std::size_t> failing;
        const char* expected;
    } cases[] = {{{5}, "5"}, {{2, 9}, "2"}, {{0, 19}, "0"}, {{19}, "19"}};
    for (const auto& c : cases) {
        try {
            make_side_by_side(20, [failing = c.failing](std::size_t i) {
                if (failing.count(i))
                    throw std::runtime_error(std::to_string(i));
                return numbered(i);
            });
            ADD_FAILURE() << "no error, expected " << c.expected;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.expected);
        }
    }
}

// A helper that is slow to make its piece is waited for: no piece is made
// twice, and none is still being made when the call returns.
TEST(SideBySide, MakesEveryPieceOnceAndNoneAfterReturning)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> helped{false};
    // Until a helper has taken a piece at least once, which on a busy
    // machine may take a few rounds.
    for (int round = 0; round < 50 && !helped; ++round) {
        std::vector<std::atomic<int>> made(6);
        std::atomic<int> in_progress{0};
        const std::vector<QImage> pictures = make_side_by_side(made.size(), [&](std::size_t i) {
            ++in_progress;
            ++made[i];
            const bool on_helper = std::this_thread::get_id() != caller;
            if (on_helper)
                helped = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(on_helper ? 30 : 2));
            --in_progress;
            return numbered(i);
        });
        EXPECT_EQ(in_progress, 0) << "a piece is still being made";
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i], 1) << "piece " << i;
            EXPECT_EQ(number_of(pictures[i]), i);
        }
    }
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_TRUE(helped) << "no helper ever took a piece";
    }
}

// Calls from inside a piece and from several threads at once each give
// their own pictures.
TEST(SideBySide, NestedAndSimultaneousCallsEachGetTheirPieces)
{
    if (test_support::under_node)
        GTEST_SKIP() << "the browser's build has one thread, and starts no other";
    const auto nested = [](std::size_t i) {
        const std::vector<QImage> inner = make_side_by_side(3, [i](std::size_t j) { return numbered(10 * i + j); });
        return inner[2];
    };
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                const std::vector<QImage> pictures = make_side_by_side(8, nested);
                for (std::size_t i = 0; i < pictures.size(); ++i)
                    wrong += number_of(pictures[i]) != 10 * i + 2;
            }
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong, 0);
}

// Begun, the pictures are made by the helpers while the caller is away, and
// taken in order, each made once.
TEST(PicturesInMaking, HelpersMakePiecesWhileTheCallerIsAway)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: the pool has no thread to help";
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::atomic<int>> made(6);
    std::atomic<int> by_helpers{0};
    imaging::PicturesInMaking in_making(made.size(), 2, [&](std::size_t i) {
        ++made[i];
        by_helpers += std::this_thread::get_id() != caller;
        return numbered(i);
    });
    // However busy the machine, a helper begins within this.
    for (int wait = 0; wait < 2000 && by_helpers == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(by_helpers, 0) << "no helper made a piece before take()";
    const std::vector<QImage> pictures = in_making.take();
    ASSERT_EQ(pictures.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i], 1) << "piece " << i;
        EXPECT_EQ(number_of(pictures[i]), i);
    }
}

TEST(PicturesInMaking, TakeRethrowsTheErrorOfTheLowestNumberedPiece)
{
    imaging::PicturesInMaking in_making(10, 3, [](std::size_t i) {
        if (i == 4 || i == 7)
            throw std::runtime_error(std::to_string(i));
        return numbered(i);
    });
    try {
        in_making.take();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "4");
    }
}

// Dropped untaken, as when start-up fails before it needs them: the pieces
// begun end before the drop returns, their errors go with them, and no
// further piece begins.
TEST(PicturesInMaking, DroppedUntakenWaitsForThePiecesBegunAndStartsNoOther)
{
    std::atomic<int> begun{0};
    std::atomic<int> in_progress{0};
    {
        imaging::PicturesInMaking in_making(200, 2, [&](std::size_t i) {
            ++begun;
            ++in_progress;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            --in_progress;
            if (i % 2)
                throw std::runtime_error("dropped with the pictures");
            return numbered(i);
        });
        for (int wait = 0; wait < 2000 && begun == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(in_progress, 0) << "a piece is still being made";
    const int begun_when_dropped = begun;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(begun, begun_when_dropped) << "a piece began after the drop";
    EXPECT_LT(begun_when_dropped, 200);
}

}  // namespace
