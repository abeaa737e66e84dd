// In the sanitizer build, every test program, and every program a test
// starts (Dollwick itself, the examples), runs with the same settings: stop at
// the first error, and check for leaks with the suppressions of the toolkit's
// own one-time allocations in tests/support/leak_suppressions.txt.
#pragma once

#include "tests/support/child_process.h"

namespace test_support {

// Sets ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS, where not set already,
// for the processes that this one starts. Does nothing without sanitizers.
void pass_sanitizer_options_to_child_processes();

// For a child that runs on a real desktop: Qt's platform plugins keep a few
// allocations until the process ends (see the leak suppressions), and the
// sanitizers see through those libraries, built without frame pointers, to
// the frame that the suppressions name only with the slow unwinder. Adds
// that to the child's ASAN_OPTIONS where they are set.
void unwind_slowly_in(ChildProcess::EnvironmentChanges& environment);

}  // namespace test_support
