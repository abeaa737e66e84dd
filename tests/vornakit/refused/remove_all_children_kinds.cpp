// Calls of remove_all_children with a kind it refuses; compiled once per
// case by expect_refused.cmake, each must fail with the refusal's message.
#include <set>
#include <string>
#include <vector>

#include "Vornakit/vornaconsts/path.h"

namespace {

struct Names : std::vector<std::string> {
    using std::vector<std::string>::vector;
};

}  // namespace

void refused(const vornaconsts::Path& path)
{
#if REFUSED_CASE == 1
    path.remove_all_children(Names{"a"});  // derived from the vector of texts
#elif REFUSED_CASE == 2
    path.remove_all_children(std::string("a"));  // one text
#elif REFUSED_CASE == 3
    path.remove_all_children(std::set<std::string>{"a"});
#elif REFUSED_CASE == 4
    path.remove_all_children(7);
#elif REFUSED_CASE == 5
    path.remove_all_children("a");
#endif
}
