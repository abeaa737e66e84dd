#include "imaging/png_rows.h"

#include <cstdlib>
#include <cstring>

namespace picture::detail {
namespace {

// Each byte is predicted from its left neighbour a (the same channel one
// pixel back), the byte above b and the one above-left c. The channels of
// a pixel do not depend on each other, so the inner loops over the pixel's
// bytes run side by side; only the step from pixel to pixel is serial.

template <int bpp>
void sub_row(const std::uint8_t* filtered, std::uint8_t* row, std::size_t length)
{
    std::memmove(row, filtered, bpp);
    for (std::size_t i = bpp; i < length; i += bpp)
        for (int k = 0; k < bpp; ++k)
            row[i + k] = std::uint8_t(filtered[i + k] + row[i + k - bpp]);
}

void up_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        row[i] = std::uint8_t(filtered[i] + above[i]);
}

template <int bpp>
void average_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    for (int k = 0; k < bpp; ++k)
        row[k] = std::uint8_t(filtered[k] + (above[k] >> 1));
    for (std::size_t i = bpp; i < length; i += bpp)
        for (int k = 0; k < bpp; ++k)
            row[i + k] = std::uint8_t(filtered[i + k] + ((row[i + k - bpp] + above[i + k]) >> 1));
}

// Of a, b and c, the one nearest to a + b - c, ties going to a, then b.
inline int paeth_predictor(int a, int b, int c)
{
    const int to_a = std::abs(b - c);
    const int to_b = std::abs(a - c);
    const int to_c = std::abs(a + b - 2 * c);
    const int a_or_c = to_a <= to_c ? a : c;
    const int b_or_c = to_b <= to_c ? b : c;
    return to_a <= to_b ? a_or_c : b_or_c;
}

template <int bpp>
void paeth_row(const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row, std::size_t length)
{
    // Without a left neighbour the predictor is the byte above.
    for (int k = 0; k < bpp; ++k)
        row[k] = std::uint8_t(filtered[k] + above[k]);
    for (std::size_t i = bpp; i < length; i += bpp)
        for (int k = 0; k < bpp; ++k)
            row[i + k] = std::uint8_t(filtered[i + k] + paeth_predictor(row[i + k - bpp], above[i + k], above[i + k - bpp]));
}

template <int bpp>
bool unfilter(std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above, std::uint8_t* row,
              std::size_t length)
{
    switch (type) {
    case 0:
        std::memmove(row, filtered, length);
        return true;
    case 1:
        sub_row<bpp>(filtered, row, length);
        return true;
    case 2:
        up_row(filtered, above, row, length);
        return true;
    case 3:
        average_row<bpp>(filtered, above, row, length);
        return true;
    case 4:
        paeth_row<bpp>(filtered, above, row, length);
        return true;
    default:
        return false;
    }
}

}  // namespace

bool unfilter_row(int bytes_per_pixel, std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* above,
                  std::uint8_t* row, std::size_t length)
{
    return bytes_per_pixel == 4 ? unfilter<4>(type, filtered, above, row, length)
                                : unfilter<3>(type, filtered, above, row, length);
}

}  // namespace picture::detail
