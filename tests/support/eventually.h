// Waits, running the event loop, until `holds` does. What a test waits for
// comes after timers have run (a glide, a deferred layout), and a busy
// machine may run them late: the wait is long, and a test that passes does
// not wait for it.
#pragma once

#include <QTest>

namespace test_support {

template <class Predicate>
bool eventually(Predicate holds)
{
    return QTest::qWaitFor(holds, 60'000);
}

}  // namespace test_support
