// The catalogue of traits: every value of the character record, with the
// text of its button or menu entry, the layer file that draws it, its
// thumbnail and its place in the picker. The record's defaults, the
// compositor's layer files, the thumbnails and the picker's buttons and menu
// entries are all built from this one table, and the art build is checked
// against it, so a new trait value is one row here plus its art: its SVG
// files, and their names in the list of art/CMakeLists.txt.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/character_traits.h"

namespace dollwick {

inline constexpr const char* body_layer_file = "Lib/basebody.png";
// The fully transparent layer of every "none".
inline constexpr const char* blank_layer_file = "Lib/blank.png";

// Where the picker offers a value. Within one place the values stand in the
// order of their rows.
enum class PickerPlace {
    hair_section,
    face_section,
    clothes_section,  // between the shirt's and the shorts' colour buttons
    shirt_logo_section,
    shirt_menu,
    shorts_menu,
    not_offered,  // reached only through the clothes "None"
};

enum class ThumbnailSize {
    natural,    // the file's picture as it is
    menu_entry  // scaled to 75 x 56, whatever the file's proportions
};

// A picture on a button or a menu entry. Thumbnails are loaded in the order
// of their numbers, so that of several files that fail it is always the same
// one that is reported; a new thumbnail takes the next free number. Rows that
// show the same picture give the same thumbnail.
struct Thumbnail {
    int number = 0;  // 0: no thumbnail
    const char* name = nullptr;  // the name the picture is held as
    const char* file = nullptr;
    ThumbnailSize size = ThumbnailSize::natural;
};

struct TraitRow {
    const char* key;
    const char* value;
    const char* text;  // on its button or menu entry; nullptr when not offered
    const char* layer_file;
    Thumbnail thumbnail;
    PickerPlace place;
};

// The text of every choice that takes a trait off: hair, clothes or logo.
inline constexpr const char* none_text = "None";

// The titles of the picker's sections, in their captions and, to screen
// readers, on their "None" buttons, and those of the traits in the figure in
// words. Shirt and shorts share the clothes section and are said each under
// a title of its own.
inline constexpr const char* hair_title = "Hair";
inline constexpr const char* face_title = "Face";
inline constexpr const char* clothes_title = "Clothes";
inline constexpr const char* shirt_title = "Shirt";
inline constexpr const char* shirt_logo_title = "Shirt Logo";
inline constexpr const char* shorts_title = "Shorts";

// The picker's buttons that set no single value: the clothes "None" takes off
// shirt and shorts, and the colour buttons open their menus.
struct PickerButton {
    const char* text;
    Thumbnail thumbnail;
};

inline constexpr PickerButton clothes_none_button{none_text, {1, "noneimg", "Lib/none.png"}};
inline constexpr PickerButton shirt_menu_button{"Shirt Color", {12, "shirtimg", "Lib/shirtthumb-1.png"}};
inline constexpr PickerButton shorts_menu_button{"Shorts Color", {20, "shortimg", "Lib/shortthumb-1.png"}};

// Every row, grouped by key; the first value of each key is its default.
std::span<const TraitRow> trait_rows();

// A bald, happy figure without clothes or logo.
CharacterTraits default_character_traits();

// Whether the figure goes without a shirt, and so shows no logo whatever the
// record holds: neither in the picture nor in words.
bool wears_no_shirt(const CharacterTraits& traits);

// The row of `value` of `key`, or nullptr when there is none.
const TraitRow* row_of(const std::string& key, const std::string& value);

// The layer file of `value` of `key`, or nothing when the value has none.
std::optional<std::string> layer_file(const std::string& key, const std::string& value);

// Every value of `key`, in the order of the rows.
std::vector<std::string> values_of(const std::string& key);

// The rows that `place` offers, in picker order.
std::vector<TraitRow> rows_offered_in(PickerPlace place);

// Every thumbnail once, in the order of their numbers.
std::vector<Thumbnail> thumbnails_in_load_order();

// Every file the catalogue names, each once: the body, the layers and the
// thumbnails, all in the asset folder.
std::vector<std::string> catalogue_files();

}  // namespace dollwick
