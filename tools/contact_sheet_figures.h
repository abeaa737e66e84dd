// The characters of the contact sheet, row by row: every hair; every face;
// every shirt with the Brasslark logo; every shirt with the Smile logo; every
// shorts colour.
#pragma once

#include <vector>

#include "app/character_traits.h"

namespace dollwick::contact_sheet {

std::vector<std::vector<CharacterTraits>> sheet_figures();

}  // namespace dollwick::contact_sheet
