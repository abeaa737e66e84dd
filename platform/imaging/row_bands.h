// Splits work over rows between the machine's cores, when there is enough of
// it to pay for starting threads.
#pragma once

#include <functional>

namespace picture::detail {

// Calls work(first_row, end_row) for bands that together cover [0, rows),
// each band on a thread of its own, the first on the calling thread. `cost`
// is the work's size in multiply-adds; small jobs run in one band.
void for_each_band(int rows, double cost, const std::function<void(int, int)>& work);

// The cores that bands are spread over.
int core_count();
// How many jobs so far ran in more than one band, for tests that must reach
// the threads.
long banded_jobs();

}  // namespace picture::detail
