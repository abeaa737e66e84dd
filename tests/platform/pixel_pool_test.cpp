// The pixel pool: what one picture hands back, the next of its size takes,
// on any thread, within what the pool may keep.
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/idle_memory.h"
#include "imaging/picture.h"
#include "imaging/pixel_pool.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

using imaging::detail::acquire_pixels;
using imaging::detail::kept_pixel_bytes;
using imaging::detail::most_kept_bytes;
using imaging::detail::pooled_from_bytes;
using imaging::detail::PooledPixels;

// What a fresh thread gets for `size` bytes, handed back when it ends.
const std::uint8_t* acquired_on_another_thread(std::size_t size)
{
    const std::uint8_t* got = nullptr;
    std::thread([&] { got = acquire_pixels(size).get(); }).join();
    return got;
}

TEST(PixelPool, ABlockHandedBackServesTheNextOfItsSizeOnAnyThread)
{
    if (test_support::under_node)
        GTEST_SKIP() << "the browser's build has one thread, and starts no other";
    const std::size_t size = 3 * pooled_from_bytes + 8;
    const std::uint8_t* first = acquired_on_another_thread(size);
    EXPECT_EQ(acquired_on_another_thread(size), first);
    PooledPixels held = acquire_pixels(size);
    EXPECT_EQ(held.get(), first);
    // While it is held, the next of its size is another block.
    EXPECT_NE(acquired_on_another_thread(size), first);
}

TEST(PixelPool, SmallBlocksAreLeftToTheCLibrary)
{
    const std::size_t kept = kept_pixel_bytes();
    acquire_pixels(pooled_from_bytes - 1).reset();
    acquire_pixels(1).reset();
    EXPECT_EQ(kept_pixel_bytes(), kept);
}

TEST(PixelPool, KeepsNoMoreThanItsLimit)
{
    const std::size_t size = 4 << 20;
    std::vector<PooledPixels> blocks;
    for (std::size_t made = 0; made < 2 * most_kept_bytes; made += size)
        blocks.push_back(acquire_pixels(size));
    blocks.clear();
    EXPECT_LE(kept_pixel_bytes(), most_kept_bytes);
    EXPECT_GT(kept_pixel_bytes(), most_kept_bytes - size);
}

// Handed back at the end of start-up, the idle blocks leave the pool; the
// ones still held stay their holders' and come back to it later.
TEST(PixelPool, HandingBackIdleMemoryEmptiesThePoolButNotWhatIsHeld)
{
    const std::size_t size = 5 * pooled_from_bytes;
    acquire_pixels(size).reset();
    PooledPixels held = acquire_pixels(size);
    acquire_pixels(2 * size).reset();
    ASSERT_GT(kept_pixel_bytes(), 0u);
    imaging::hand_back_idle_memory();
    EXPECT_EQ(kept_pixel_bytes(), 0u);
    held.reset();
    EXPECT_EQ(kept_pixel_bytes(), size);
}

TEST(PixelPool, AnImpossibleSizeIsNoMemory)
{
    EXPECT_EQ(acquire_pixels(std::size_t(-1)), nullptr);
}

// The pictures that a composition makes: its decoded layers and its
// composite take the pixels that the last one's dropped.
TEST(PixelPool, PicturesHandTheirPixelsBackWhenTheLastCopyGoes)
{
    test_support::ScratchDirectory scratch;
    scratch.enter();
    imaging::save_png(imaging::new_rgba(300, 200, {10, 200, 30, 128}), "layer.png");
    const std::function<QImage()> makers[] = {
        [] { return imaging::new_rgba(300, 200, {0, 0, 0, 255}); },
        [] { return imaging::load_rgba("layer.png"); },
    };
    for (const auto& make : makers) {
        const uchar* dropped = make().constBits();
        const QImage held = make();
        EXPECT_EQ(held.constBits(), dropped);
        EXPECT_NE(make().constBits(), held.constBits());
    }
}

}  // namespace
