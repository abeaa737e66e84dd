# Installs Vornakit into a fresh prefix, then configures, builds and runs the
# consumer project against that prefix and against the build tree itself.
#
#   cmake -DBUILD_DIR=<dollwick build> -DWORK_DIR=<scratch> -DGENERATOR=<gen>
#         -DCXX=<compiler> [-DTOOLCHAIN=<file> [-DSYSROOT=<root>]] -DLINK_FLAGS=<flags>
#         -P build_consumer.cmake
#
# A cross build hands on its toolchain file (and the root it takes as its
# sysroot, if any), and the consumer is built for the same architecture;
# its programs run as the suite's do.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed: ${command}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# build_and_run(NAME TARGETS CMAKE_ARGS...): the consumer's TARGETS ("all" for
# everything) built in WORK_DIR/NAME, then its random example run and, when
# built, its use of the canvas and of the splash's error. One core: the other
# is left to the tests that run beside this one.
function(build_and_run name targets)
  set(dir ${WORK_DIR}/${name})
  set(toolchain "")
  if(TOOLCHAIN)
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DDOLLWICK_SYSROOT=${SYSROOT})
  endif()
  # A sysroot build looks for packages in its root alone; the prefix is a
  # root of its own.
  if(SYSROOT)
    list(APPEND toolchain -DCMAKE_FIND_ROOT_PATH=${WORK_DIR}/prefix)
  endif()
  run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/consumer -B ${dir} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} ${toolchain}
      "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}" ${ARGN})
  run(${CMAKE_COMMAND} --build ${dir} -j 1 --target ${targets})
  run(${dir}/random_example 1234)
  if(NOT output STREQUAL "283205086263\n")
    message(FATAL_ERROR "${name}: random_example 1234 printed '${output}'")
  endif()
  if(NOT targets STREQUAL "all" AND NOT "frame_and_splash" IN_LIST targets)
    return()
  endif()
  # In the build folder, which holds no splash pictures. The strip writes
  # the platform name first.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${dir}/frame_and_splash
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "Linux\ncanvas: 3 items\nsplash: Vornakit/thumb.png: file not found\n")
    message(FATAL_ERROR "${name}: frame_and_splash ended with ${result}, printed '${output}'\n${errors}")
  endif()
endfunction()

# The archives that the prefix holds, by name, and that none of them holds
# test support.
function(check_archives prefix)
  file(GLOB_RECURSE archives ${prefix}/*.a)
  set(names "")
  foreach(archive IN LISTS archives)
    get_filename_component(name ${archive} NAME)
    list(APPEND names ${name})
    file(STRINGS ${archive} test_support REGEX "HeadlessSession" LIMIT_COUNT 1)
    if(test_support)
      message(FATAL_ERROR "${archive} holds test support")
    endif()
  endforeach()
  list(SORT names)
  if(NOT names STREQUAL "libplatform_imaging.a;libplatform_toolkit.a;libvornakit.a")
    message(FATAL_ERROR "the prefix holds the archives ${names}")
  endif()
endfunction()

# Nothing at the include root but Vornakit's folder, and of the platform
# layer only the toolkit's canvas and what its header includes: the rest of
# the layer stays private.
function(check_headers include_dir)
  file(GLOB root RELATIVE ${include_dir} ${include_dir}/*)
  if(NOT root STREQUAL "Vornakit")
    message(FATAL_ERROR "the include root holds ${root}")
  endif()
  set(platform_dir ${include_dir}/Vornakit/platform)
  file(GLOB_RECURSE platform_headers RELATIVE ${platform_dir} ${platform_dir}/*)
  list(SORT platform_headers)
  if(NOT platform_headers STREQUAL "toolkit/canvas.h;toolkit/wheel_notches.h")
    message(FATAL_ERROR "the platform layer's headers installed are ${platform_headers}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix --component library)
check_headers(${WORK_DIR}/prefix/include)
check_archives(${WORK_DIR}/prefix)
# In one batch per program, as this project builds itself: the headers are
# still compiled and checked, and Qt's are parsed once rather than per file.
build_and_run(from-prefix all -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_UNITY_BUILD=ON)
# The build tree's package exports the same targets, with the build tree's
# paths: the quickest example to compile finds the headers there and links
# every archive and library that the library names. What the headers and
# the archives hold is the same as in the prefix, and is checked there.
build_and_run(from-build-tree random_example -DVornakit_DIR=${BUILD_DIR}/Vornakit)
file(REMOVE_RECURSE ${WORK_DIR})
