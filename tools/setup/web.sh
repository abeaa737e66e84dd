# Building for the browser: Debian's emscripten compiles the program to
# WebAssembly, node.js runs the tests, Chromium loads the page. Debian ships
# no Qt, libdeflate or GoogleTest for emscripten, so they are built here
# once, from Debian's own sources, into DOLLWICK_WEB_DEPS/prefix, which later
# runs reuse. Sourced by ./setup, after packages.sh and from_source.sh.

# The build's own tools and this machine's Qt (whose moc serves, and whose
# CMake packages the browser's Qt builds on), emscripten and the node.js it
# runs, what builds the libraries from source, and brotli, which compresses
# the page's twins; for the tests GoogleTest's
# source, and Chromium with Python, its loopback server and a DevTools
# client over a WebSocket, and netpbm, whose pngtopam reads the page's
# screenshots; Firefox ESR too, on an X server of its own (Xvfb) with Mesa's
# drawing on the CPU, driven through WebDriver BiDi over the same client.
web_packages=("${build_packages[@]}" emscripten nodejs dpkg-dev qt6-base-dev-tools brotli)
web_test_packages=(googletest chromium python3 python3-websocket netpbm firefox-esr xvfb libgl1-mesa-dri)

# Where the libraries go; the presets find them by this name.
export DOLLWICK_WEB_DEPS="$PWD/build-web-deps"
emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# The machine is shared: four jobs at most.
web_jobs=$(nproc 2>/dev/null || echo 2)
[ "$web_jobs" -le 4 ] || web_jobs=4

# web_step NAME COMMAND...: one step of the set-up, logged into
# DOLLWICK_WEB_DEPS/logs/ (tools/setup/from_source.sh).
web_step() { source_step web "$DOLLWICK_WEB_DEPS" "$@"; }

# make_emsdk: the folder that Qt takes for emscripten's SDK (EMSDK): its
# .emscripten file names the compiler's root, relative to the folder, where
# Qt looks for emcc and emscripten's CMake files; Debian's are linked there.
make_emsdk() {
  local emsdk=$DOLLWICK_WEB_DEPS/emsdk
  mkdir -p "$emsdk"
  printf "EMSCRIPTEN_ROOT = '.'\n" >"$emsdk/.emscripten"
  ln -sfn /usr/bin/emcc "$emsdk/emcc"
  ln -sfn /usr/share/emscripten/cmake "$emsdk/cmake"
  export EMSDK=$emsdk
}

# build_web_qtbase: Core, Gui, Widgets and Test, static, single-threaded,
# with the wasm platform plugin. Debian's source drops SQLite, and the
# program needs no SQL, network, XML or Qt Concurrent.
build_web_qtbase() {
  local prefix=$DOLLWICK_WEB_DEPS/prefix build=$DOLLWICK_WEB_DEPS/qtbase source
  [ -e "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && return
  debian_source web "$DOLLWICK_WEB_DEPS" qt6-base source || return 1
  rm -rf "$build" && mkdir -p "$build"
  web_step qtbase-configure sh -c "cd '$build' && '$source/configure' -prefix '$prefix' \
    -platform wasm-emscripten -qt-host-path /usr -release -static -nomake tests -nomake examples \
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE='$emscripten_toolchain' \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake" || return 1
  web_step qtbase-build cmake --build "$build" --parallel "$web_jobs" || return 1
  web_step qtbase-install cmake --install "$build"
}

# build_web_libdeflate: static alone, as a WebAssembly program links every
# library; with its own Makefile up to 1.14 (Debian 12), with CMake from 1.15
# on (Debian 13), whose programs are left out.
build_web_libdeflate() {
  local prefix=$DOLLWICK_WEB_DEPS/prefix build=$DOLLWICK_WEB_DEPS/libdeflate source
  [ -e "$prefix/lib/libdeflate.a" ] && return
  debian_source web "$DOLLWICK_WEB_DEPS" libdeflate source || return 1
  if [ ! -e "$source/CMakeLists.txt" ]; then
    web_step libdeflate make -C "$source" -j"$web_jobs" CC=emcc AR=emar DISABLE_SHARED=1 \
      PREFIX="$prefix" install
    return
  fi
  web_step libdeflate-configure cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DLIBDEFLATE_BUILD_SHARED_LIB=OFF -DLIBDEFLATE_BUILD_GZIP=OFF || return 1
  web_step libdeflate-build cmake --build "$build" --parallel "$web_jobs" || return 1
  web_step libdeflate-install cmake --install "$build"
}

# build_web_googletest: GoogleTest and GoogleMock from Debian's copy of
# their source, without threads, which the browser's build has not, and
# catching exceptions, as the tests do.
build_web_googletest() {
  local prefix=$DOLLWICK_WEB_DEPS/prefix build=$DOLLWICK_WEB_DEPS/googletest
  [ -e "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && return
  web_step googletest-configure cmake -S /usr/src/googletest -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" || return 1
  web_step googletest-build cmake --build "$build" --parallel "$web_jobs" || return 1
  web_step googletest-install cmake --install "$build"
}

# prepare_web [tests]: everything a browser build needs, and its tests too
# when asked.
prepare_web() {
  local wanted=("${web_packages[@]}")
  [ "${1:-}" != tests ] || wanted+=("${web_test_packages[@]}")
  install_missing_packages "${wanted[@]}"
  # emscripten's own tools run on node.js and load Debian's modules (acorn),
  # which a node.js from elsewhere, first on the PATH, would not look for.
  export NODE_PATH=/usr/share/nodejs
  mkdir -p "$DOLLWICK_WEB_DEPS/logs"
  make_emsdk
  build_web_qtbase
  build_web_libdeflate
  [ "${1:-}" != tests ] || build_web_googletest
}
