# The browser: WebAssembly by Debian's emscripten, on the libraries that
# ./setup package web builds for it into DOLLWICK_WEB_DEPS/prefix (Qt's
# qtbase, libdeflate, GoogleTest), since Debian ships none of them for
# emscripten. Qt's own toolchain file comes first and chains emscripten's.
set(QT_CHAINLOAD_TOOLCHAIN_FILE /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
include(${DOLLWICK_WEB_DEPS}/prefix/lib/cmake/Qt6/qt.toolchain.cmake)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DOLLWICK_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH ${DOLLWICK_WEB_DEPS}/prefix)
# Qt's tools (moc) are this machine's.
set(QT_HOST_PATH /usr)
# pkg-config looks among the prefix's .pc files (libdeflate's), and the
# machine's stay out. Qt 6.8's packages include emscripten's toolchain file
# once more, which sets PKG_CONFIG_LIBDIR again: the prefix comes through
# CMAKE_PREFIX_PATH too, which pkg_check_modules hands to pkg-config.
set(ENV{PKG_CONFIG_LIBDIR} ${DOLLWICK_WEB_DEPS}/prefix/lib/pkgconfig)
list(APPEND CMAKE_PREFIX_PATH ${DOLLWICK_WEB_DEPS}/prefix)
# The tests run under node.js, on the machine's own files, through a
# runner of ours (tools/web/run_under_node.js).
set(CMAKE_CROSSCOMPILING_EMULATOR node ${CMAKE_CURRENT_LIST_DIR}/../../tools/web/run_under_node.js)
