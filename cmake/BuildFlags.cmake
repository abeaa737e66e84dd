# Compile and link flags that every target of this project takes, attached per
# target through dollwick_use_build_flags() rather than set globally, and kept
# private, so that nothing leaks into the exported package or into projects
# that build against it.

set(DOLLWICK_COMPILE_FLAGS "")
set(DOLLWICK_LINK_FLAGS "")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  list(APPEND DOLLWICK_COMPILE_FLAGS -Wall -Wextra)
  if(DOLLWICK_SANITIZE OR DOLLWICK_FUZZ)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    list(APPEND DOLLWICK_COMPILE_FLAGS ${sanitizers} -fno-omit-frame-pointer)
    list(APPEND DOLLWICK_LINK_FLAGS ${sanitizers})
  endif()
elseif(DOLLWICK_SANITIZE)
  message(FATAL_ERROR "DOLLWICK_SANITIZE needs GCC or Clang")
endif()
if(DOLLWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DOLLWICK_FUZZ needs Clang, for libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # All our code records its coverage for the fuzzer's guidance; only the
  # fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt).
  list(APPEND DOLLWICK_COMPILE_FLAGS -fsanitize=fuzzer-no-link)
endif()

# dollwick_use_build_flags(TARGET): warnings, and the sanitizers when enabled.
function(dollwick_use_build_flags target)
  target_compile_options(${target} PRIVATE ${DOLLWICK_COMPILE_FLAGS})
  target_link_options(${target} PRIVATE ${DOLLWICK_LINK_FLAGS})
endfunction()

# Test code: the test programs, their support and, in the test suite, what
# the fuzz targets share. It compiles unoptimised, whatever the build type: it is
# mostly GoogleTest's templates, which take twice as long to compile
# optimised and run barely faster. The code under test keeps the build type's
# optimisation, and so do the few test helpers that compute a lot (the
# reference resampler, the see-through count).
#
# Under the sanitizers the test code keeps AddressSanitizer, so a test that
# misuses memory still fails, but not UndefinedBehaviorSanitizer, whose checks
# on every GoogleTest expansion make a test program take half as long again
# to compile; the code under test keeps both.
set(DOLLWICK_TEST_CODE_FLAGS -O0)
if(DOLLWICK_SANITIZE)
  list(APPEND DOLLWICK_TEST_CODE_FLAGS -fno-sanitize=undefined)
endif()
