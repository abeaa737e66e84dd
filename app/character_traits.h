// The character record: five traits, each a key with one value, compared as
// whole case-sensitive strings. Its keys, values and defaults are those of the
// trait catalogue (trait_catalogue.h).
#pragma once

#include <map>
#include <string>

namespace dollwick {

using CharacterTraits = std::map<std::string, std::string>;

}  // namespace dollwick
