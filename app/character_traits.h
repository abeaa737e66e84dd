// The character record: five traits, each a key with one value, compared as
// whole case-sensitive strings.
#pragma once

#include <map>
#include <string>

namespace dollwick {

using CharacterTraits = std::map<std::string, std::string>;

// A bald, happy figure without clothes or logo.
inline CharacterTraits default_character_traits()
{
    return {{"face", "happy"}, {"hair", "bald"}, {"shirt", "none"}, {"shorts", "none"}, {"shirtlogo", "none"}};
}

}  // namespace dollwick
