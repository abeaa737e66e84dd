#include "app/character_description.h"

#include <stdexcept>

#include "app/trait_catalogue.h"

namespace dollwick {
namespace {

struct DescribedTrait {
    const char* key;
    const char* title;
    bool shown_only_on_a_shirt = false;
};

// From the head down, as one would describe the figure in a picture.
constexpr DescribedTrait described_traits[] = {
    {"hair", hair_title},
    {"face", face_title},
    {"shirt", shirt_title},
    {"shirtlogo", shirt_logo_title, true},
    {"shorts", shorts_title},
};

// A shirt or shorts of "none" is chosen by the clothes "None", so it is said
// in that button's word.
std::string words_for(const CharacterTraits& traits, const char* key)
{
    const auto value = traits.find(key);
    const TraitRow* row = value == traits.end() ? nullptr : row_of(key, value->second);
    if (!row)
        throw std::invalid_argument(std::string("no words for the character's \"") + key + "\"");
    return row->text ? row->text : none_text;
}

}  // namespace

// The description says what the picture shows, so a logo kept in the record
// while there is no shirt to print it on is left out, as it is from the
// picture.
std::string describe_character(const CharacterTraits& traits)
{
    std::string description;
    for (const DescribedTrait& trait : described_traits) {
        if (trait.shown_only_on_a_shirt && wears_no_shirt(traits))
            continue;
        if (!description.empty())
            description += ", ";
        description += std::string(trait.title) + ": " + words_for(traits, trait.key);
    }
    return description;
}

}  // namespace dollwick
