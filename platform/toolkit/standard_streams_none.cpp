/*
 * Leaves the standard streams as they are; the call does nothing.
 */
#include "toolkit/standard_streams.h"

namespace platform {

void open_closed_standard_streams() {}

}  // namespace platform
