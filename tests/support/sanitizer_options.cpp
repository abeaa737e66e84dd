/*
 * Gives one set of sanitizer settings out in two ways: the functions at the end hand it to this
 * process's own runtime, and environment variables carry it to child processes. Both exist only
 * where DOLLWICK_LEAK_SUPPRESSIONS is defined.
 */
#include "tests/support/sanitizer_options.h"

#include <cstdlib>
#include <string>

namespace test_support {
namespace {

#ifdef DOLLWICK_LEAK_SUPPRESSIONS
constexpr const char* asan_options = "detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1";
constexpr const char* ubsan_options = "halt_on_error=1:print_stacktrace=1";
constexpr const char* lsan_options = "suppressions=" DOLLWICK_LEAK_SUPPRESSIONS ":print_suppressions=0";
#endif

}  // namespace

void pass_sanitizer_options_to_child_processes()
{
#ifdef DOLLWICK_LEAK_SUPPRESSIONS
    // The final 0 keeps a value that is already set.
    setenv("ASAN_OPTIONS", asan_options, 0);
    setenv("UBSAN_OPTIONS", ubsan_options, 0);
    setenv("LSAN_OPTIONS", lsan_options, 0);
#endif
}

void unwind_slowly_in(ChildProcess::EnvironmentChanges& environment)
{
    // The entry replaces the child's inherited value whole, so the present options are repeated
    // before the added one.
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        environment["ASAN_OPTIONS"] = std::string(options) + ":fast_unwind_on_malloc=0";
}

}  // namespace test_support

#ifdef DOLLWICK_LEAK_SUPPRESSIONS
// The sanitizers' runtime reads these before main, for this process itself.
extern "C" const char* __asan_default_options() { return test_support::asan_options; }
extern "C" const char* __ubsan_default_options() { return test_support::ubsan_options; }
extern "C" const char* __lsan_default_options() { return test_support::lsan_options; }
#endif
