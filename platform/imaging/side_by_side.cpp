#include "imaging/side_by_side.h"

#include <algorithm>
#include <utility>

#include "imaging/shared_work.h"

namespace imaging {

namespace {

// A composition is capped by its file count already (share_work takes at
// most one helper fewer than there are pieces), so this cap binds only for
// the thirty thumbnails on a machine of nine cores or more: each is a small
// file, decoded in less time than it takes to wake a thread for it.
constexpr std::size_t most_helpers = 7;

}  // namespace

std::vector<QImage> make_side_by_side(std::size_t count, const std::function<QImage(std::size_t)>& make)
{
    std::vector<QImage> pictures(count);
    detail::share_work(count, most_helpers, [&](std::size_t i) { pictures[i] = make(i); });
    return pictures;
}

PicturesInMaking::PicturesInMaking(std::size_t count, std::size_t helpers, std::function<QImage(std::size_t)> make)
    : pictures_(std::make_shared<std::vector<QImage>>(count)),
      work_(count, std::min(helpers, most_helpers), [pictures = pictures_, make = std::move(make)](std::size_t i) {
          (*pictures)[i] = make(i);
      })
{
}

std::vector<QImage> PicturesInMaking::take()
{
    work_.finish();
    return std::move(*pictures_);
}

}  // namespace imaging
