#include "toolkit/offered_file.h"

namespace platform {

// The user finds the file in the program's folder.
void offer_file(const std::string&, const std::string&) {}

}  // namespace platform
