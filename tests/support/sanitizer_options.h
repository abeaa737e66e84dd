// In the sanitizer build, every test program, and every program a test
// starts (Dollwick itself, the examples), runs with the same settings: stop at
// the first error, and check for leaks with the suppressions of the toolkit's
// own one-time allocations in tests/support/leak_suppressions.txt.
#pragma once

namespace test_support {

// Sets ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS, where not set already,
// for the processes that this one starts. Does nothing without sanitizers.
void pass_sanitizer_options_to_child_processes();

}  // namespace test_support
