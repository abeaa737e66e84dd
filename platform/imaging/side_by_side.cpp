#include "imaging/side_by_side.h"

#include "imaging/shared_work.h"

namespace picture {

namespace {

// More helpers than a composition has files would only sleep.
constexpr std::size_t most_helpers = 7;

}  // namespace

std::vector<QImage> make_side_by_side(std::size_t count, const std::function<QImage(std::size_t)>& make)
{
    std::vector<QImage> pictures(count);
    detail::share_work(count, most_helpers, [&](std::size_t i) { pictures[i] = make(i); });
    return pictures;
}

}  // namespace picture
