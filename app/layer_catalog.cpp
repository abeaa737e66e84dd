/*
 * Looks up the picture file for a trait's key and value in one fixed table. The composition plan
 * asks it once per trait and turns an empty answer into the message that the compositor later
 * throws, so a missing entry shows up only when a figure is planned.
 */
#include "app/layer_catalog.h"

#include <map>
#include <utility>

namespace dollwick {
namespace {

// The file numbers follow the order the art was drawn in, not the order of
// the values: brown long curls are hair-5, the rainbow shirt is shirt-7.
const std::map<std::pair<std::string, std::string>, std::string>& catalog()
{
    // Built on the first call and then only read. The language runs this initialisation once even
    // if threads arrive together, which matters because the first figure is composed on a helper
    // thread.
    static const std::map<std::pair<std::string, std::string>, std::string> files{
        {{"hair", "bald"}, "Lib/hair-1.png"},
        {{"hair", "brown-lcurled"}, "Lib/hair-5.png"},
        {{"hair", "blondspiky"}, "Lib/hair-2.png"},
        {{"hair", "blonde-lcurled"}, "Lib/hair-3.png"},
        {{"hair", "blonde-scurled"}, "Lib/hair-4.png"},
        {{"hair", "ewww"}, "Lib/hair-7.png"},
        {{"face", "happy"}, "Lib/face-1.png"},
        {{"face", "sad"}, "Lib/face-2.png"},
        {{"face", "nerv"}, "Lib/face-3.png"},
        {{"face", "worry"}, "Lib/face-4.png"},
        {{"face", "reel"}, "Lib/face-5.png"},
        {{"shirtlogo", "none"}, blank_layer_file},
        {{"shirtlogo", "brasslark"}, "Lib/logo-1.png"},
        {{"shirtlogo", "smile"}, "Lib/logo-2.png"},
        {{"shirt", "none"}, blank_layer_file},
        {{"shirt", "pink"}, "Lib/shirt-1.png"},
        {{"shirt", "red"}, "Lib/shirt-2.png"},
        {{"shirt", "orange"}, "Lib/shirt-3.png"},
        {{"shirt", "green"}, "Lib/shirt-4.png"},
        {{"shirt", "blue"}, "Lib/shirt-5.png"},
        {{"shirt", "purple"}, "Lib/shirt-6.png"},
        {{"shirt", "rainbow"}, "Lib/shirt-7.png"},
        {{"shirt", "gray"}, "Lib/shirt-8.png"},
        {{"shorts", "none"}, blank_layer_file},
        {{"shorts", "pink"}, "Lib/shorts-1.png"},
        {{"shorts", "red"}, "Lib/shorts-2.png"},
        {{"shorts", "orange"}, "Lib/shorts-3.png"},
        {{"shorts", "green"}, "Lib/shorts-4.png"},
        {{"shorts", "blue"}, "Lib/shorts-5.png"},
        {{"shorts", "purple"}, "Lib/shorts-6.png"},
        {{"shorts", "gray"}, "Lib/shorts-7.png"},
    };
    return files;
}

}  // namespace

// A value of "none" still has a file, the blank layer; nullopt means the pair is not in the table.
// So shirt "rainbow" gives Lib/shirt-7.png, while shorts "rainbow" gives nullopt.
std::optional<std::string> layer_file(const std::string& key, const std::string& value)
{
    // Key and value must both match exactly, case included.
    const auto found = catalog().find({key, value});
    if (found == catalog().end())
        return std::nullopt;
    return found->second;
}

}  // namespace dollwick
