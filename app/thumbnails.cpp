#include "app/thumbnails.h"

#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/trait_catalogue.h"
#include "imaging/picture.h"
#include "imaging/side_by_side.h"

namespace dollwick {
namespace {

// The size of every colour-menu picture, whatever its file's proportions.
constexpr int menu_width = 75;
constexpr int menu_height = 56;

// Decoding, scaling and the conversion to the pixmap's form touch no GUI
// object, so they run on any thread; the GUI thread then only wraps them.
QImage thumbnail_picture(const Thumbnail& thumbnail)
{
    const QImage picture = imaging::load(thumbnail.file);
    if (thumbnail.size == ThumbnailSize::natural)
        return imaging::prepared_for_display(picture);
    return imaging::prepared_for_display(imaging::resize(picture, menu_width, menu_height, imaging::Filter::lanczos));
}

}  // namespace

Thumbnails::Thumbnails() = default;
Thumbnails::~Thumbnails() = default;

void Thumbnails::begin_loading(std::size_t helpers)
{
    std::vector<Thumbnail> thumbnails = thumbnails_in_load_order();
    const std::size_t count = thumbnails.size();
    in_making_ = std::make_unique<imaging::PicturesInMaking>(
        count, helpers, [thumbnails = std::move(thumbnails)](std::size_t i) { return thumbnail_picture(thumbnails[i]); });
}

// The pictures are decoded and scaled side by side; the pixmaps, which
// belong to the GUI, are made here on the calling thread once every file has
// loaded. A file that fails is reported as the first in load order would
// be, and no thumbnail is kept.
void Thumbnails::load()
{
    if (!in_making_)
        begin_loading(std::numeric_limits<std::size_t>::max());
    const std::vector<Thumbnail> thumbnails = thumbnails_in_load_order();
    std::vector<QImage> pictures = std::exchange(in_making_, nullptr)->take();
    std::map<std::string, QPixmap> loaded;
    for (std::size_t i = 0; i < thumbnails.size(); ++i)
        loaded[thumbnails[i].name] = imaging::displayable(std::move(pictures[i]));
    pictures_ = std::move(loaded);
}

const QPixmap& Thumbnails::operator[](const std::string& name) const
{
    const auto found = pictures_.find(name);
    if (found == pictures_.end())
        throw std::out_of_range("no thumbnail " + name);
    return found->second;
}

}  // namespace dollwick
