#include "imaging/pixel_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "imaging/allocation.h"

namespace imaging::detail {

namespace {

// Each block starts with its size, so that a picture's clean-up, which is
// handed only the pixels, knows which blocks it may serve next. The size
// takes a whole alignment unit, so the pixels stay aligned as malloc's own.
constexpr std::size_t size_field = std::max(alignof(std::max_align_t), sizeof(std::size_t));

std::uint8_t* block_of(void* pixels)
{
    return static_cast<std::uint8_t*>(pixels) - size_field;
}

std::size_t size_of_block(const std::uint8_t* block)
{
    return *reinterpret_cast<const std::size_t*>(block);
}

class FreeBlocks {
public:
    std::uint8_t* take(std::size_t size)
    {
        const std::lock_guard lock(mutex_);
        const auto found = free_.find(size);
        if (found == free_.end() || found->second.empty())
            return nullptr;
        std::uint8_t* const block = found->second.back();
        found->second.pop_back();
        kept_ -= size;
        return block;
    }

    // Whether the pool keeps `block`; when not, the caller frees it.
    bool keep(std::uint8_t* block) noexcept
    {
        const std::size_t size = size_of_block(block);
        const std::lock_guard lock(mutex_);
        if (kept_ + size > most_kept_bytes)
            return false;
        try {
            free_[size].push_back(block);
        } catch (const std::bad_alloc&) {
            return false;
        }
        kept_ += size;
        return true;
    }

    // Empties the pool; the caller frees what it returns.
    std::vector<std::uint8_t*> take_all()
    {
        std::vector<std::uint8_t*> blocks;
        const std::lock_guard lock(mutex_);
        for (auto& [size, free] : free_)
            blocks.insert(blocks.end(), free.begin(), free.end());
        free_.clear();
        kept_ = 0;
        return blocks;
    }

    std::size_t kept() const
    {
        const std::lock_guard lock(mutex_);
        return kept_;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::size_t, std::vector<std::uint8_t*>> free_;  // by size
    std::size_t kept_ = 0;
};

std::atomic<std::size_t> fresh_bytes{0};

// Never destroyed: pictures that outlive the program's own objects (a
// static one, a thread's last) still hand their pixels back to it.
FreeBlocks& free_blocks()
{
    static FreeBlocks* const kept = new FreeBlocks;
    return *kept;
}

}  // namespace

void release_pixels(void* pixels)
{
    if (!pixels)
        return;
    std::uint8_t* const block = block_of(pixels);
    if (size_of_block(block) < pooled_from_bytes || !free_blocks().keep(block))
        std::free(block);
}

PooledPixels acquire_pixels(std::size_t size)
{
    if (size > std::numeric_limits<std::size_t>::max() - size_field)
        return {};
    const bool pooled = size >= pooled_from_bytes;
    std::uint8_t* block = pooled ? free_blocks().take(size) : nullptr;
    if (!block) {
        block = static_cast<std::uint8_t*>(std::malloc(size_field + size));
        if (!block)
            return {};
        *reinterpret_cast<std::size_t*>(block) = size;
        if (pooled)
            fresh_bytes.fetch_add(size, std::memory_order_relaxed);
    }
    return PooledPixels(block + size_field);
}

QImage picture_over(PooledPixels pixels, int width, int height, qsizetype bytes_per_line, QImage::Format format,
                    std::string_view operation)
{
    QImage picture(pixels.get(), width, height, bytes_per_line, format, release_pixels, pixels.get());
    if (picture.isNull())
        throw_out_of_memory(operation, QSize(width, height));
    pixels.release();  // the picture's now
    return picture;
}

QImage allocate_pooled_picture(int width, int height, QImage::Format format, std::string_view operation)
{
    const QSize size(width, height);
    // Qt's own layout: each line padded to a multiple of 32 bits.
    const std::uint64_t bits_per_line = std::uint64_t(width) * QImage::toPixelFormat(format).bitsPerPixel();
    const std::uint64_t bytes_per_line = (bits_per_line + 31) / 32 * 4;
    const std::uint64_t bytes = bytes_per_line * std::uint64_t(height);
    if (width < 1 || height < 1 || bytes_per_line > std::uint64_t(std::numeric_limits<int>::max())
        || bytes > std::numeric_limits<std::size_t>::max() / 2)
        throw_out_of_memory(operation, size);
    PooledPixels pixels = acquire_pixels(std::size_t(bytes));
    if (!pixels)
        throw_out_of_memory(operation, size);
    return picture_over(std::move(pixels), width, height, qsizetype(bytes_per_line), format, operation);
}

std::size_t kept_pixel_bytes()
{
    return free_blocks().kept();
}

std::size_t fresh_pooled_bytes()
{
    return fresh_bytes.load(std::memory_order_relaxed);
}

void release_kept_pixels()
{
    for (std::uint8_t* block : free_blocks().take_all())
        std::free(block);
}

}  // namespace imaging::detail
