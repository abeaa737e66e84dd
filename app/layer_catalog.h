// Which file in the asset folder draws each trait value.
#pragma once

#include <optional>
#include <string>

namespace dollwick {

inline constexpr const char* body_layer_file = "Lib/basebody.png";
// The fully transparent layer of every "none".
inline constexpr const char* blank_layer_file = "Lib/blank.png";

// The layer file for `value` of `key`, or nothing when the value has none.
std::optional<std::string> layer_file(const std::string& key, const std::string& value);

}  // namespace dollwick
