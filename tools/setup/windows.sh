# Building for Windows: Debian's MinGW-w64 cross compiler, Wine to run the
# tests, NSIS for the installer. Debian ships no Qt, libdeflate or
# GoogleTest for MinGW, so they are built here once, from Debian's own
# source packages (checked by apt), into DOLLWICK_WINDOWS_DEPS/prefix, which
# later runs reuse. Qt takes about an hour of one core. Sourced by ./setup,
# after packages.sh and from_source.sh.

# The build's own tools and this machine's Qt (whose moc serves), the
# cross compiler, Wine, NSIS and wixl for the installers, and what builds
# the libraries from source.
windows_packages=("${build_packages[@]}" g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine nsis wixl
  dpkg-dev googletest qt6-base-dev-tools)

# Where the libraries and Wine's prefix go; the presets find it by this name.
export DOLLWICK_WINDOWS_DEPS="$PWD/build-windows-deps"
windows_toolchain="$PWD/cmake/toolchains/x86_64-w64-mingw32.cmake"
# The machine is shared: six jobs at most.
windows_jobs=$(nproc 2>/dev/null || echo 2)
[ "$windows_jobs" -le 6 ] || windows_jobs=6

# windows_step NAME COMMAND...: one step of the set-up, logged into
# DOLLWICK_WINDOWS_DEPS/logs/ (tools/setup/from_source.sh).
windows_step() { source_step windows "$DOLLWICK_WINDOWS_DEPS" "$@"; }

# build_qtbase: Core, Gui, Widgets and Test with the platform plugins the
# program and the tests use (windows, offscreen, minimal), the ICO reader and
# the vista style. FreeType is for the offscreen plugin; Direct2D goes with
# DirectWrite 3, or qwindows.dll fails to link; Debian's source drops wintab,
# hence no tablet events.
build_qtbase() {
  local prefix=$DOLLWICK_WINDOWS_DEPS/prefix build=$DOLLWICK_WINDOWS_DEPS/qtbase source
  [ -e "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && return
  debian_source windows "$DOLLWICK_WINDOWS_DEPS" qt6-base source || return 1
  rm -rf "$build" && mkdir -p "$build"
  windows_step qtbase-configure sh -c "cd '$build' && '$source/configure' -prefix '$prefix' -release -shared \
    -xplatform win32-g++ -qt-host-path /usr -nomake tests -nomake examples -no-opengl -no-dbus \
    -no-feature-vulkan -no-feature-direct2d -no-feature-directwrite3 -no-feature-sql -no-feature-network \
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-tabletevent \
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion -qt-freetype -no-fontconfig \
    -no-libjpeg -no-gif -no-zstd -no-icu -- -G Ninja -DCMAKE_TOOLCHAIN_FILE='$windows_toolchain' \
    -DDOLLWICK_WINDOWS_DEPS='$DOLLWICK_WINDOWS_DEPS' \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DFEATURE_pkg_config=OFF" || return 1
  windows_step qtbase-build cmake --build "$build" --parallel "$windows_jobs" || return 1
  windows_step qtbase-install cmake --install "$build"
}

# build_libdeflate: with its own Makefile, whose install leaves out the
# import library that MinGW's linker looks for, and puts the DLL beside the
# libraries rather than in bin/, where Windows looks for it.
build_libdeflate() {
  local prefix=$DOLLWICK_WINDOWS_DEPS/prefix source
  [ -e "$prefix/lib/libdeflate.dll.a" ] && [ -e "$prefix/bin/libdeflate.dll" ] && return
  debian_source windows "$DOLLWICK_WINDOWS_DEPS" libdeflate source || return 1
  windows_step libdeflate make -C "$source" -j"$windows_jobs" CC=x86_64-w64-mingw32-gcc-posix \
    AR=x86_64-w64-mingw32-ar PREFIX="$prefix" install || return 1
  cp "$source/libdeflate.lib" "$prefix/lib/libdeflate.dll.a"
  mv "$prefix/lib/libdeflate.dll" "$prefix/bin/"
}

# build_googletest: GoogleTest and GoogleMock from Debian's copy of their
# source, static, as the tests link them.
build_googletest() {
  local prefix=$DOLLWICK_WINDOWS_DEPS/prefix build=$DOLLWICK_WINDOWS_DEPS/googletest
  [ -e "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && return
  windows_step googletest-configure cmake -S /usr/src/googletest -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DDOLLWICK_WINDOWS_DEPS="$DOLLWICK_WINDOWS_DEPS" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" || return 1
  windows_step googletest-build cmake --build "$build" --parallel "$windows_jobs" || return 1
  windows_step googletest-install cmake --install "$build"
}

# copy_mingw_runtime: the compiler's own DLLs (the C++ library, libgcc,
# winpthreads) beside Qt's, so that one folder holds every DLL a program
# loads.
copy_mingw_runtime() {
  local bin=$DOLLWICK_WINDOWS_DEPS/prefix/bin name
  for name in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    [ -e "$bin/$name" ] || cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$name")" "$bin/"
  done
}

# make_wine_prefix: a Wine prefix of the tests' own, set to Windows 10.
make_wine_prefix() {
  local wine=$DOLLWICK_WINDOWS_DEPS/wine
  [ -e "$wine/.windows-10" ] && return
  windows_step wine-prefix env WINEPREFIX="$wine" WINEDEBUG=-all sh -c 'wineboot --init && wine winecfg -v win10 && wineserver --wait' || return 1
  touch "$wine/.windows-10"
}

# prepare_windows: everything a Windows build and its tests need.
prepare_windows() {
  install_missing_packages "${windows_packages[@]}"
  mkdir -p "$DOLLWICK_WINDOWS_DEPS/logs"
  build_qtbase
  build_libdeflate
  build_googletest
  copy_mingw_runtime
  make_wine_prefix
}
