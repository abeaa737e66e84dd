#include "app/thumbnails.h"

#include <iterator>
#include <stdexcept>
#include <vector>

#include "imaging/picture.h"
#include "imaging/side_by_side.h"

namespace dollwick {
namespace {

// The size of every colour-menu picture, whatever its file's proportions.
constexpr int menu_width = 75;
constexpr int menu_height = 56;

struct ThumbnailFile {
    const char* file;
    bool menu_sized;
    const char* name;
};

// The first shirt and shorts thumbnails serve twice: at their natural size on
// the colour buttons and scaled in the menus' "Pink" entries. The rainbow
// shirt is number 7, so the gray shirt is 8, while the gray shorts are 7.
constexpr ThumbnailFile thumbnail_files[] = {
    {"Lib/none.png", false, "noneimg"},
    {"Lib/hairthumb-1.png", false, "baldimg"},
    {"Lib/hairthumb-2.png", false, "blondspikyimg"},
    {"Lib/hairthumb-3.png", false, "blondcurled1img"},
    {"Lib/hairthumb-4.png", false, "blondcurled2img"},
    {"Lib/hairthumb-5.png", false, "browncurledimg"},
    {"Lib/hairthumb-7.png", false, "quifftonhairimg"},
    {"Lib/facethumb-1.png", false, "happiimg"},
    {"Lib/facethumb-2.png", false, "sadimg"},
    {"Lib/facethumb-3.png", false, "nervimg"},
    {"Lib/facethumb-4.png", false, "worriedimg"},
    {"Lib/shirtthumb-1.png", false, "shirtimg"},
    {"Lib/shirtthumb-1.png", true, "pinkshirtimg"},
    {"Lib/shirtthumb-2.png", true, "redshirtimg"},
    {"Lib/shirtthumb-3.png", true, "orangeshirtimg"},
    {"Lib/shirtthumb-4.png", true, "greenshirtimg"},
    {"Lib/shirtthumb-5.png", true, "blueshirtimg"},
    {"Lib/shirtthumb-6.png", true, "purpleshirtimg"},
    {"Lib/shirtthumb-8.png", true, "grayshirtimg"},
    {"Lib/shortthumb-1.png", false, "shortimg"},
    {"Lib/shortthumb-1.png", true, "pinkshortimg"},
    {"Lib/shortthumb-2.png", true, "redshortimg"},
    {"Lib/shortthumb-3.png", true, "orangeshortimg"},
    {"Lib/shortthumb-4.png", true, "greenshortimg"},
    {"Lib/shortthumb-5.png", true, "blueshortimg"},
    {"Lib/shortthumb-6.png", true, "purpleshortimg"},
    {"Lib/shortthumb-7.png", true, "grayshortimg"},
    {"Lib/shirtthumb-7.png", false, "rainbowshirtimg"},
    {"Lib/logothumb-1.png", false, "brasslarklogoimg"},
    {"Lib/logothumb-2.png", false, "smilelogoimg"},
};

// Decoding and scaling touch no GUI object, so they run on any thread.
QImage thumbnail_picture(const ThumbnailFile& entry)
{
    const QImage picture = picture::load(entry.file);
    if (!entry.menu_sized)
        return picture;
    return picture::resize(picture, menu_width, menu_height, picture::Filter::lanczos);
}

}  // namespace

// The pictures are decoded and scaled side by side; the pixmaps, which
// belong to the GUI, are made here on the calling thread once every file has
// loaded. A file that fails is reported as the first in table order would
// be, and no thumbnail is kept.
void Thumbnails::load()
{
    constexpr std::size_t count = std::size(thumbnail_files);
    const std::vector<QImage> pictures =
        picture::make_side_by_side(count, [](std::size_t i) { return thumbnail_picture(thumbnail_files[i]); });
    std::map<std::string, QPixmap> loaded;
    for (std::size_t i = 0; i < count; ++i)
        loaded[thumbnail_files[i].name] = picture::displayable(pictures[i]);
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
