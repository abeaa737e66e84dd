// Splits work over rows between the machine's cores, when there is enough of
// it to pay for handing bands to other threads.
#pragma once

#include <functional>

#include "imaging/shared_work.h"

namespace imaging::detail {

// Calls work(first_row, end_row) for bands that together cover [0, rows),
// on the calling thread and on the helper threads (see share_work), and
// returns when every band has stopped. `cost` is the work's size in
// multiply-adds; small jobs run in one band. When bands throw, the
// exception of the band nearest the top reaches the caller, once no band is
// running any more; bands below a failed one may be left undone.
void for_each_band(int rows, double cost, const std::function<void(int, int)>& work);

// How many jobs so far ran in more than one band, for tests that must reach
// the threads.
long banded_jobs();

}  // namespace imaging::detail
