/*
 * Builds the trait sets of the sheet, one inner vector for each row. A figure starts from the
 * default traits and has one or more of them replaced through with(), so whatever a row does not
 * vary keeps its default. Shirts, shorts and the plain hair and face rows follow the catalogue's
 * lists, while the hairs and faces along the shirt rows come from fixed tables.
 */
#include "tools/contact_sheet_figures.h"

#include <string>

#include "app/trait_catalogue.h"

namespace dollwick::contact_sheet {
namespace {

CharacterTraits with(CharacterTraits traits, const std::string& key, const std::string& value)
{
    traits[key] = value;
    return traits;
}

// Every value of a garment but "none".
std::vector<std::string> worn(const std::string& key)
{
    std::vector<std::string> values = values_of(key);
    std::erase(values, "none");
    return values;
}

std::vector<CharacterTraits> every_value_of(const std::string& key)
{
    std::vector<CharacterTraits> row;
    for (const std::string& value : values_of(key))
        row.push_back(with(default_character_traits(), key, value));
    return row;
}

// Hair, face and shorts vary along the shirt rows, so that more pairings get
// seen.
std::vector<CharacterTraits> every_shirt_with(const std::string& logo, int hair_shift)
{
    // The remainders by 6 and 5 below are the lengths of these two tables and must change with
    // them.
    const char* hairs[] = {"blondspiky", "brown-lcurled", "ewww", "blonde-scurled", "blonde-lcurled", "bald"};
    const char* faces[] = {"happy", "reel", "nerv", "worry", "sad"};
    const std::vector<std::string> shirts = worn("shirt");
    const std::vector<std::string> shorts = worn("shorts");
    std::vector<CharacterTraits> row;
    for (std::size_t i = 0; i < shirts.size(); ++i) {
        CharacterTraits traits = with(default_character_traits(), "shirt", shirts[i]);
        // Starts three colours along and wraps round, so at least one worn colour must exist. With
        // five colours, shirt i = 2 gets shorts[0].
        traits = with(traits, "shorts", shorts[(i + 3) % shorts.size()]);
        traits = with(traits, "face", faces[i % 5]);
        // The shift keeps the two logo rows from repeating each other: shirt 4 has hairs[4] with
        // shift 0 and hairs[0] with shift 2.
        traits = with(traits, "hair", hairs[(i + hair_shift) % 6]);
        row.push_back(with(traits, "shirtlogo", logo));
    }
    return row;
}

std::vector<CharacterTraits> every_worn_shorts()
{
    std::vector<CharacterTraits> row;
    for (const std::string& colour : worn("shorts"))
        row.push_back(with(default_character_traits(), "shorts", colour));
    return row;
}

}  // namespace

std::vector<std::vector<CharacterTraits>> sheet_figures()
{
    return {
        every_value_of("hair"),
        every_value_of("face"),
        every_shirt_with("brasslark", 0),
        every_shirt_with("smile", 2),
        every_worn_shorts(),
    };
}

}  // namespace dollwick::contact_sheet
