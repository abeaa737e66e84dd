# What every target of the project compiles and links with, said once for
# the whole tree as directory options: the warnings, and in the test and fuzz
# builds the sanitizers and the fuzzer's coverage. Directory options belong
# to no target's interface, so the exported package names none of them. What
# is compiled with the sanitizers still needs their runtime wherever it is
# linked, which is why the install test hands DOLLWICK_SANITIZER_FLAGS to the
# outside project that it builds against a sanitized Vornakit.

set(DOLLWICK_SANITIZER_FLAGS "")
if(DOLLWICK_SANITIZE AND DOLLWICK_SANITIZE_THREADS)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: turn one of DOLLWICK_SANITIZE and DOLLWICK_SANITIZE_THREADS off")
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
  if(DOLLWICK_SANITIZE OR DOLLWICK_FUZZ)
    set(DOLLWICK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  elseif(DOLLWICK_SANITIZE_THREADS)
    set(DOLLWICK_SANITIZER_FLAGS -fsanitize=thread)
  endif()
  if(DOLLWICK_SANITIZER_FLAGS)
    add_compile_options(${DOLLWICK_SANITIZER_FLAGS} -fno-omit-frame-pointer)
    add_link_options(${DOLLWICK_SANITIZER_FLAGS})
  endif()
elseif(DOLLWICK_SANITIZE OR DOLLWICK_SANITIZE_THREADS)
  message(FATAL_ERROR "The sanitizers need GCC or Clang")
endif()
# The picture loops are written for the compiler to vectorise. GCC does so at
# -O2, which Debian builds its packages with, only where no loop is left
# over; the packaged program on an arm64 machine would keep premultiplying
# and unfiltering byte by byte. Its -O3 cost model, with the remainders run
# on their own, serves at every level that vectorises.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fvect-cost-model=dynamic)
endif()
# In a browser build the program's failures are exceptions still, caught by
# its handlers, and emscripten catches none unless asked, at compiling and
# at linking alike. Qt, built without them, asks its programs' links to
# catch none: the request of ours comes last on the line, after Qt's.
if(EMSCRIPTEN)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
  string(APPEND CMAKE_CXX_LINK_EXECUTABLE " -sDISABLE_EXCEPTION_CATCHING=0")
endif()
# How the programs of a browser build that run under node.js link (the
# tests, the fuzz targets' replays; their folders add these): on the
# machine's own files, and ending with main()'s status.
set(DOLLWICK_UNDER_NODE_LINK_OPTIONS -lnodefs.js "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tools/web/machine_files.js"
  -sEXIT_RUNTIME=1)
if(DOLLWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DOLLWICK_FUZZ needs Clang, for libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # All our code records its coverage for the fuzzer's guidance; only the
  # fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Qt's meta-object compiler runs for every target that has a Qt class. It
# is not told the compiler's own macros: none of our Qt classes depends on
# them, and asking the compiler costs a third of a second a target.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOMOC_COMPILER_PREDEFINES OFF)

# Test code: the test programs and their support (the kind TEST_CODE of
# Targets.cmake). It compiles unoptimised, whatever the build type: it is
# mostly GoogleTest's templates, which take twice as long to compile
# optimised and run barely faster. The code under test keeps the build
# type's optimisation, and so do the test helpers that compute a lot (the
# reference resampler, the see-through count), which are code of the other
# kinds.
#
# Under the sanitizers the test code keeps AddressSanitizer, so a test that
# misuses memory still fails, but not UndefinedBehaviorSanitizer, whose
# checks on every GoogleTest expansion make a test program take half as long
# again to compile; the code under test keeps both.
set(DOLLWICK_TEST_CODE_FLAGS -O0)
if(DOLLWICK_SANITIZE)
  list(APPEND DOLLWICK_TEST_CODE_FLAGS -fno-sanitize=undefined)
endif()
