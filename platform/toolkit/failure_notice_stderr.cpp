/*
 * Formats both strings into one standard-error line and flushes it before returning.
 */
#include "toolkit/failure_notice.h"

#include <cstdio>

namespace platform {

void tell_failure(const std::string& program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    std::fflush(stderr);
}

}  // namespace platform
