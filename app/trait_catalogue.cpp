/*
 * Holds the one constant table of trait values and answers questions about it by walking its rows
 * from top to bottom. Row order is therefore data: it settles the defaults, the order of values
 * and the order of choices in the picker. Lookups go by key and value together, lists are filtered
 * by key or place, and the thumbnail and file lists are gathered from the table plus the picker
 * buttons that have no row. Nothing here changes after compilation, so the functions share no
 * mutable state and may be called in any order.
 */
#include "app/trait_catalogue.h"

#include <algorithm>
#include <iterator>

namespace dollwick {
namespace {

constexpr ThumbnailSize natural = ThumbnailSize::natural;
constexpr ThumbnailSize menu_entry = ThumbnailSize::menu_entry;
// Number 0 with a null name and file. thumbnails_in_load_order drops it by its number, so the null
// pointers never reach code that builds a string from them.
constexpr Thumbnail no_thumbnail{};

using enum PickerPlace;

// The file numbers follow the order the art was drawn in, not the order of
// the values: brown long curls are hair-5, the rainbow shirt is shirt-7, so
// the gray shirt is shirt-8 while the gray shorts are shorts-7. The first
// shirt and shorts thumbnails serve twice: at their natural size on the
// colour buttons and scaled for the menus' "Pink" entries.
//
// key, value, text, layer file, thumbnail {number, held as, file, size}, place
constexpr TraitRow rows[] = {
    {"face", "happy", "Happy", "Lib/face-1.png",
     {8, "happiimg", "Lib/facethumb-1.png", natural}, face_section},
    {"face", "sad", "Sad", "Lib/face-2.png",
     {9, "sadimg", "Lib/facethumb-2.png", natural}, face_section},
    {"face", "nerv", "Nervous", "Lib/face-3.png",
     {10, "nervimg", "Lib/facethumb-3.png", natural}, face_section},
    {"face", "worry", "Worried", "Lib/face-4.png",
     {11, "worriedimg", "Lib/facethumb-4.png", natural}, face_section},
    // The realistic face has no thumbnail of its own and shows the happy one.
    {"face", "reel", "Realistic", "Lib/face-5.png",
     {8, "happiimg", "Lib/facethumb-1.png", natural}, face_section},

    {"hair", "bald", none_text, "Lib/hair-1.png",
     {2, "baldimg", "Lib/hairthumb-1.png", natural}, hair_section},
    {"hair", "brown-lcurled", "Brown (Long Curled)", "Lib/hair-5.png",
     {6, "browncurledimg", "Lib/hairthumb-5.png", natural}, hair_section},
    {"hair", "blondspiky", "Blonde (Spiky)", "Lib/hair-2.png",
     {3, "blondspikyimg", "Lib/hairthumb-2.png", natural}, hair_section},
    {"hair", "blonde-lcurled", "Blonde (Long Curled)", "Lib/hair-3.png",
     {4, "blondcurled1img", "Lib/hairthumb-3.png", natural}, hair_section},
    {"hair", "blonde-scurled", "Blonde (Short Curled)", "Lib/hair-4.png",
     {5, "blondcurled2img", "Lib/hairthumb-4.png", natural}, hair_section},
    {"hair", "ewww", "Quiffton", "Lib/hair-7.png",
     {7, "quifftonhairimg", "Lib/hairthumb-7.png", natural}, hair_section},

    {"shirt", "none", nullptr, blank_layer_file,
     no_thumbnail, not_offered},
    {"shirt", "pink", "Pink", "Lib/shirt-1.png",
     {13, "pinkshirtimg", "Lib/shirtthumb-1.png", menu_entry}, shirt_menu},
    {"shirt", "red", "Red", "Lib/shirt-2.png",
     {14, "redshirtimg", "Lib/shirtthumb-2.png", menu_entry}, shirt_menu},
    {"shirt", "orange", "Orange", "Lib/shirt-3.png",
     {15, "orangeshirtimg", "Lib/shirtthumb-3.png", menu_entry}, shirt_menu},
    {"shirt", "green", "Green", "Lib/shirt-4.png",
     {16, "greenshirtimg", "Lib/shirtthumb-4.png", menu_entry}, shirt_menu},
    {"shirt", "blue", "Blue", "Lib/shirt-5.png",
     {17, "blueshirtimg", "Lib/shirtthumb-5.png", menu_entry}, shirt_menu},
    {"shirt", "purple", "Purple", "Lib/shirt-6.png",
     {18, "purpleshirtimg", "Lib/shirtthumb-6.png", menu_entry}, shirt_menu},
    {"shirt", "gray", "Gray", "Lib/shirt-8.png",
     {19, "grayshirtimg", "Lib/shirtthumb-8.png", menu_entry}, shirt_menu},
    {"shirt", "rainbow", "Rainbow Shirt", "Lib/shirt-7.png",
     {28, "rainbowshirtimg", "Lib/shirtthumb-7.png", natural}, clothes_section},

    {"shorts", "none", nullptr, blank_layer_file,
     no_thumbnail, not_offered},
    {"shorts", "pink", "Pink", "Lib/shorts-1.png",
     {21, "pinkshortimg", "Lib/shortthumb-1.png", menu_entry}, shorts_menu},
    {"shorts", "red", "Red", "Lib/shorts-2.png",
     {22, "redshortimg", "Lib/shortthumb-2.png", menu_entry}, shorts_menu},
    {"shorts", "orange", "Orange", "Lib/shorts-3.png",
     {23, "orangeshortimg", "Lib/shortthumb-3.png", menu_entry}, shorts_menu},
    {"shorts", "green", "Green", "Lib/shorts-4.png",
     {24, "greenshortimg", "Lib/shortthumb-4.png", menu_entry}, shorts_menu},
    {"shorts", "blue", "Blue", "Lib/shorts-5.png",
     {25, "blueshortimg", "Lib/shortthumb-5.png", menu_entry}, shorts_menu},
    {"shorts", "purple", "Purple", "Lib/shorts-6.png",
     {26, "purpleshortimg", "Lib/shortthumb-6.png", menu_entry}, shorts_menu},
    {"shorts", "gray", "Gray", "Lib/shorts-7.png",
     {27, "grayshortimg", "Lib/shortthumb-7.png", menu_entry}, shorts_menu},

    // The logo's "None" shows the same picture as the clothes' "None".
    {"shirtlogo", "none", none_text, blank_layer_file,
     clothes_none_button.thumbnail, shirt_logo_section},
    {"shirtlogo", "brasslark", "Brasslark", "Lib/logo-1.png",
     {29, "brasslarklogoimg", "Lib/logothumb-1.png", natural}, shirt_logo_section},
    {"shirtlogo", "smile", "Smile", "Lib/logo-2.png",
     {30, "smilelogoimg", "Lib/logothumb-2.png", natural}, shirt_logo_section},
};

// Keeps the order of first appearance. Lib/blank.png, named by the "none" rows of shirt, shorts
// and shirtlogo, is listed once, where the shirt row put it.
void add_once(std::vector<std::string>& files, const std::string& file)
{
    if (std::find(files.begin(), files.end(), file) == files.end())
        files.push_back(file);
}

}  // namespace

std::span<const TraitRow> trait_rows()
{
    // The span views the static table, so it stays valid for the whole run.
    return rows;
}

CharacterTraits default_character_traits()
{
    CharacterTraits traits;
    // try_emplace leaves a key that is already there alone, so the first row of each key wins:
    // "face" becomes "happy", and "sad" to "reel" change nothing. Plain assignment would end at
    // "reel" instead.
    for (const TraitRow& row : rows)
        traits.try_emplace(row.key, row.value);
    return traits;
}

bool wears_no_shirt(const CharacterTraits& traits)
{
    // Only an explicit "none" counts; a record without a "shirt" entry gives false.
    const auto shirt = traits.find("shirt");
    return shirt != traits.end() && shirt->second == "none";
}

const TraitRow* row_of(const std::string& key, const std::string& value)
{
    // Both parts must match, since values repeat across keys: "pink" is a shirt and also shorts.
    // The std::string operands make these comparisons of text, not of pointers.
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [&](const TraitRow& row) { return row.key == key && row.value == value; });
    return found == std::end(rows) ? nullptr : found;
}

std::optional<std::string> layer_file(const std::string& key, const std::string& value)
{
    // Each row names a layer file, so "none" of "shirt" gives Lib/blank.png; nullopt means that
    // the table has no such pair.
    if (const TraitRow* row = row_of(key, value))
        return row->layer_file;
    return std::nullopt;
}

std::vector<std::string> values_of(const std::string& key)
{
    std::vector<std::string> values;
    // An unknown key gives an empty list.
    for (const TraitRow& row : rows)
        if (row.key == key)
            values.push_back(row.value);
    return values;
}

std::vector<TraitRow> rows_offered_in(PickerPlace place)
{
    std::vector<TraitRow> offered;
    // The copied rows still point at string literals, so they may outlive the call. Asking for
    // not_offered would return rows whose text is null.
    std::copy_if(std::begin(rows), std::end(rows), std::back_inserter(offered),
                 [place](const TraitRow& row) { return row.place == place; });
    return offered;
}

std::vector<Thumbnail> thumbnails_in_load_order()
{
    std::vector<Thumbnail> thumbnails;
    const auto add = [&](const Thumbnail& thumbnail) {
        // The number alone identifies a thumbnail, not its file: 12 and 13 both use
        // Lib/shirtthumb-1.png and both stay, while 8, shared by "happy" and "reel", is kept once.
        // A new picture that reused a number would be dropped here, and looking up its name in
        // Thumbnails would throw.
        const bool known = std::any_of(thumbnails.begin(), thumbnails.end(),
                                       [&](const Thumbnail& t) { return t.number == thumbnail.number; });
        if (thumbnail.number != 0 && !known)
            thumbnails.push_back(thumbnail);
    };
    for (const PickerButton& button : {clothes_none_button, shirt_menu_button, shorts_menu_button})
        add(button.thumbnail);
    for (const TraitRow& row : rows)
        add(row.thumbnail);
    // Numbers are unique by now, so the order is fully determined. Thumbnails relies on that: it
    // calls this function once to start loading and again to match the finished pictures to names
    // by index.
    std::sort(thumbnails.begin(), thumbnails.end(),
              [](const Thumbnail& a, const Thumbnail& b) { return a.number < b.number; });
    return thumbnails;
}

std::vector<std::string> catalogue_files()
{
    // No row names the body, so it is put in by hand.
    std::vector<std::string> files{body_layer_file};
    for (const TraitRow& row : rows)
        add_once(files, row.layer_file);
    // Thumbnails that differ only in size share a file, so the 30 thumbnails add 28 names: 12 and
    // 13 share one, as do 20 and 21.
    for (const Thumbnail& thumbnail : thumbnails_in_load_order())
        add_once(files, thumbnail.file);
    return files;
}

}  // namespace dollwick
