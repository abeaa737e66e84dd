# Every library and program of the project is made by one of these two
# functions; a target then says only what is its own: its sources and what
# it links. What the tree shares is in BuildFlags.cmake; what a target shares
# with the others of its kind comes from here:
#
#   dollwick_add_library(NAME [PICTURES | TEST_CODE] [EXCLUDE_FROM_ALL] SOURCES...)
#   dollwick_add_program(NAME [PICTURES | TEST_CODE] [EXCLUDE_FROM_ALL] SOURCES...)
#
# The kinds: code on Qt Widgets (the default); PICTURES, code on Qt Gui that
# makes no widget; TEST_CODE, the test programs and their support, on
# GoogleTest and Qt Widgets, compiled with DOLLWICK_TEST_CODE_FLAGS.
#
# Precompiled headers: parsing Qt's and GoogleTest's headers is most of what
# compiling one of our files costs, so each kind's headers are parsed once,
# by a target of their own that every target of the kind takes them from.

option(DOLLWICK_PRECOMPILED_HEADERS "Precompile the Qt and GoogleTest headers" ON)

set(DOLLWICK_STANDARD_HEADERS <functional> <memory> <string> <string_view> <vector>)
set(DOLLWICK_PICTURES_HEADERS <QImage> <QPixmap> <QString> ${DOLLWICK_STANDARD_HEADERS})
set(DOLLWICK_WIDGETS_HEADERS <QApplication> <QObject> <QWidget> ${DOLLWICK_PICTURES_HEADERS})
set(DOLLWICK_TEST_CODE_HEADERS <gtest/gtest.h> ${DOLLWICK_WIDGETS_HEADERS})

# How a target of a kind compiles, as its kind's precompiled headers do too:
# whatever the kind, with the project's root as the folder its includes start
# from ("app/...", "tests/...") and the run folder, where the programs that
# serve the project (the tests, the benchmarks, the tools) find the rendered
# pictures, which the shipped code never names; test code with its flags.
function(dollwick_compile_as target kind)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE DOLLWICK_RUN_DIR="${DOLLWICK_RUN_DIR}")
  if(kind STREQUAL "test_code")
    target_compile_options(${target} PRIVATE ${DOLLWICK_TEST_CODE_FLAGS})
  endif()
endfunction()

# dollwick_precompile_headers(KIND LIBRARIES...): the precompiled headers of
# KIND, compiled as the targets of that kind compile.
function(dollwick_precompile_headers kind)
  if(NOT DOLLWICK_PRECOMPILED_HEADERS)
    return()
  endif()
  set(target dollwick_${kind}_headers)
  # CMake compiles a target's precompiled headers only beside a source.
  set(source ${CMAKE_BINARY_DIR}/precompiled_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled for its target's precompiled headers alone.\n")
  add_library(${target} OBJECT ${source})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  target_link_libraries(${target} PRIVATE ${ARGN})
  dollwick_compile_as(${target} ${kind})
  string(TOUPPER ${kind} list)
  target_precompile_headers(${target} PRIVATE ${DOLLWICK_${list}_HEADERS})
endfunction()

dollwick_precompile_headers(pictures Qt6::Gui)
dollwick_precompile_headers(widgets Qt6::Widgets)
if(BUILD_TESTING)
  dollwick_precompile_headers(test_code GTest::gtest Qt6::Widgets)
endif()

# The kind of a target from its function's arguments: sets `kind`, `exclude`
# and `sources` in the caller.
macro(dollwick_parse_target_arguments)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "PICTURES;TEST_CODE;EXCLUDE_FROM_ALL" "" "")
  set(kind widgets)
  if(ARG_PICTURES)
    set(kind pictures)
  elseif(ARG_TEST_CODE)
    set(kind test_code)
  endif()
  set(exclude "")
  if(ARG_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  set(sources ${ARG_UNPARSED_ARGUMENTS})
endmacro()

function(dollwick_take_kind target kind)
  dollwick_compile_as(${target} ${kind})
  if(DOLLWICK_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM dollwick_${kind}_headers)
    # Each source includes what moc makes of its own Qt classes
    # (#include "moc_canvas.cpp"), which so compiles with the headers
    # precompiled. The file that moc adds to every target then stays empty,
    # and compiles at once without them, but in a second with them to load.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

function(dollwick_add_library name)
  dollwick_parse_target_arguments()
  add_library(${name} STATIC ${exclude} ${sources})
  dollwick_take_kind(${name} ${kind})
endfunction()

function(dollwick_add_program name)
  dollwick_parse_target_arguments()
  add_executable(${name} ${exclude} ${sources})
  dollwick_take_kind(${name} ${kind})
endfunction()
