# The Debian packages that each of ./setup's commands needs, and how they
# are installed: only the missing ones, quietly, as root (through sudo for
# another user). Sourced by ./setup.

# What the build links against, for this machine and for the others alike.
libraries=(qt6-base-dev libgl-dev libdeflate-dev)
test_libraries=(libgtest-dev libgmock-dev)
# Qt's Wayland platform plugin, so that on a Wayland session the program runs
# natively rather than through XWayland.
run_packages=(qt6-wayland)

# What each purpose needs; every purpose needs the first list.
build_packages=(cmake ninja-build g++ pkgconf "${libraries[@]}" librsvg2-bin fonts-dejavu-core)
# The programs of this machine's own that the tests run beside the program,
# in a cross build too: weston, a headless Wayland compositor, on which a
# test starts the program natively (with Qt's Wayland plugin); Xvfb, a
# headless X server, and xwininfo (x11-utils), which tells when the
# program's window shows on it; appstream: AppStream's validator, run on the
# metainfo file.
test_tools=(weston xvfb x11-utils appstream)
# CPack's Debian generator: dpkg-shlibdeps (dpkg-dev) and file. The tests
# make the packages too, and check their control fields.
debian_package_tools=(dpkg-dev file)
bench_packages=(libbenchmark-dev)
# What the tests need beyond building the program; and Google Benchmark, as
# a plain CMake build with the tests builds the benchmarks too.
test_packages=("${test_libraries[@]}" "${test_tools[@]}" "${debian_package_tools[@]}" "${run_packages[@]}"
  "${bench_packages[@]}")
package_packages=("${debian_package_tools[@]}" lintian)
# clang and its runtimes (libFuzzer, the sanitizers): libclang-rt-dev names the
# runtime of Debian's default clang on 12 (14) and 13 (19) alike.
fuzz_packages=(clang libclang-rt-dev)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# installed PACKAGE: whether it is installed, for this machine's own
# architecture unless the name gives one (qt6-wayland:arm64, installed for a
# cross build, is not this machine's qt6-wayland).
native_architecture=$(dpkg --print-architecture)
installed() {
  case "$1" in
    *:*) dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q '^install ok installed$' ;;
    *) dpkg-query -W -f='${Status} ${Architecture}\n' "$1" 2>/dev/null |
         grep -qE "^install ok installed ($native_architecture|all)\$" ;;
  esac
}

apt_lists_updated=0
install_missing_packages() { # install_missing_packages PACKAGE...
  local missing=()
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "setup: installing ${missing[*]}"
  # apt's notes about the system (a duplicated source, a missing terminal)
  # are shown only when the install fails.
  local log
  log=$(mktemp)
  # The package lists are fetched once a run.
  local update=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq)
  [ "$apt_lists_updated" -eq 0 ] || update=(true)
  if ! { "${update[@]}" &&
         "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "setup: installing the packages failed" >&2
    return 1
  fi
  rm -f "$log"
  apt_lists_updated=1
}
