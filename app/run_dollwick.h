#pragma once

namespace dollwick {

// The whole program inside a running QApplication: start-up, the main loop
// until the window closes, and the emptying of the scratch folder. Returns
// the exit status; a failure is reported on standard error.
int run_dollwick();

}  // namespace dollwick
