#include "toolkit/close_on_signals.h"

namespace platform {

// A page has no signals: it ends with its tab, which asks nothing of the
// program.
CloseOnSignals::CloseOnSignals() = default;
CloseOnSignals::~CloseOnSignals() = default;

}  // namespace platform
