/*
 * Answers false to both questions and connects nothing, so helper_ stays null.
 */
#include "toolkit/session_bus_head_start.h"

#include <QThread>

namespace platform {

bool bridges_over_the_session_bus(const QString&)
{
    return false;
}

bool finding_the_session_bus_forks()
{
    return false;
}

SessionBusHeadStart::SessionBusHeadStart(const QString&) {}

// Defined here because deleting through unique_ptr needs QThread complete.
SessionBusHeadStart::~SessionBusHeadStart() = default;

}  // namespace platform
