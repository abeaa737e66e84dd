# Windows, 64-bit: Debian's MinGW-w64 cross compiler (the posix thread
# model, which std::thread needs) and the libraries that ./setup test
# windows builds for it into DOLLWICK_WINDOWS_DEPS/prefix (Qt's qtbase,
# libdeflate, GoogleTest), since Debian ships none of them for MinGW. The
# same file builds qtbase itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DOLLWICK_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${DOLLWICK_WINDOWS_DEPS}/prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Qt's own packages are found in the prefix, its tools (moc) among this
# machine's: QT_HOST_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(QT_HOST_PATH /usr)
# pkg-config looks among the prefix's .pc files alone (libdeflate's).
set(ENV{PKG_CONFIG_LIBDIR} ${DOLLWICK_WINDOWS_DEPS}/prefix/lib/pkgconfig)
# The tests and what they start run through Wine, in a prefix of its own
# that reports Windows 10 (Qt 6 expects no older) and finds the DLLs in the
# prefix's bin/, where the set-up puts MinGW's runtime beside Qt's.
set(CMAKE_CROSSCOMPILING_EMULATOR
  env WINEPREFIX=${DOLLWICK_WINDOWS_DEPS}/wine WINEDEBUG=-all
      WINEPATH=Z:${DOLLWICK_WINDOWS_DEPS}/prefix/bin wine)
