// Memory for the pixels of large pictures, kept by the program itself for
// the next picture of the same size.
//
// A composition decodes its layers and makes its composite afresh every
// time, a megabyte or more a picture. Handed back to the C library, blocks
// that large go back to the system, and the next picture faults their pages
// in anew, which costs more than decoding them. Whether the C library keeps
// them instead depends on its tuning, on which thread freed them and on how
// many cores there are; kept here, a picture of a size made before takes the
// same memory again, whichever thread makes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <QImage>

namespace imaging::detail {

// Blocks below this are left to the C library, which keeps small blocks
// in its heaps anyway.
constexpr std::size_t pooled_from_bytes = 64 << 10;
// What the pool keeps at most of blocks nobody uses: beyond it, freed
// blocks go back to the C library. A composition at its largest needs a
// few megabytes.
constexpr std::size_t most_kept_bytes = 64 << 20;

// Hands back what acquire_pixels gave; nullptr is passed over. A
// QImageCleanupFunction, so a picture made over the bytes hands them back
// when its last copy is dropped.
void release_pixels(void* pixels);

struct PixelReleaser {
    void operator()(std::uint8_t* pixels) const { release_pixels(pixels); }
};
using PooledPixels = std::unique_ptr<std::uint8_t[], PixelReleaser>;

// `size` bytes, not yet set, aligned for any pixel: a block of that size
// handed back before, or a new one. Empty when there is no memory.
PooledPixels acquire_pixels(std::size_t size);

// A picture of `width` x `height` (both at least 1) in `format` over
// `pixels`, which it takes over; `bytes_per_line` is a multiple of 4. Throws
// PictureError naming `operation` and the size when Qt cannot make it.
QImage picture_over(PooledPixels pixels, int width, int height, qsizetype bytes_per_line, QImage::Format format,
                    std::string_view operation);

// A new picture whose pixels come from the pool, not yet set, and laid out
// as Qt lays out its own; throws as allocate_picture does.
QImage allocate_pooled_picture(int width, int height, QImage::Format format, std::string_view operation);

// The bytes of the blocks that the pool keeps for reuse.
std::size_t kept_pixel_bytes();

// The bytes of the blocks of pooled sizes that the pool has had to take from
// the C library, having kept none of the size free, since the program began.
std::size_t fresh_pooled_bytes();

// Hands every block kept for reuse back to the C library.
void release_kept_pixels();

}  // namespace imaging::detail
