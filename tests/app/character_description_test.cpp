// The preview's description in words: every trait as its button or menu
// entry calls it, and nothing that the picture does not show.
#include "app/character_description.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "app/trait_catalogue.h"

namespace {

using dollwick::CharacterTraits;

// Starts from the default traits, so a case lists only what differs; a key given here replaces the
// default's value.
CharacterTraits with(std::initializer_list<std::pair<const std::string, std::string>> changes)
{
    CharacterTraits traits = dollwick::default_character_traits();
    for (const auto& [key, value] : changes)
        traits[key] = value;
    return traits;
}

TEST(CharacterDescription, SaysEachTraitInThePickersWords)
{
    struct Case {
        CharacterTraits traits;
        const char* description;
    };
    // The shirt logo is named only with a shirt on: the last case holds "brasslark" without a
    // shirt and its description leaves the logo out, while the pink shirt without a logo says
    // "Shirt Logo: None".
    const Case cases[] = {
        {with({}), "Hair: None, Face: Happy, Shirt: None, Shorts: None"},
        {with({{"hair", "blondspiky"}, {"face", "reel"}, {"shirt", "rainbow"}, {"shirtlogo", "smile"}, {"shorts", "gray"}}),
         "Hair: Blonde (Spiky), Face: Realistic, Shirt: Rainbow Shirt, Shirt Logo: Smile, Shorts: Gray"},
        {with({{"hair", "ewww"}, {"face", "nerv"}, {"shirt", "pink"}}),
         "Hair: Quiffton, Face: Nervous, Shirt: Pink, Shirt Logo: None, Shorts: None"},
        {with({{"shirtlogo", "brasslark"}, {"shorts", "blue"}}), "Hair: None, Face: Happy, Shirt: None, Shorts: Blue"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dollwick::describe_character(c.traits), c.description);
}

TEST(CharacterDescription, AValueWithoutWordsIsAnError)
{
    EXPECT_THROW(dollwick::describe_character(with({{"face", "grumpy"}})), std::invalid_argument);
    // An absent trait has to fail in the same way as an unknown value such as "grumpy", so the key
    // is erased rather than set.
    CharacterTraits without_hair = with({});
    without_hair.erase("hair");
    EXPECT_THROW(dollwick::describe_character(without_hair), std::invalid_argument);
}

}  // namespace
