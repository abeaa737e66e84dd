# Building for another architecture: Debian's cross compiler, that
# architecture's libraries, and qemu-user, which runs its programs (the
# tests, and the art's tools during the build). This machine's Qt tools
# (moc) and the art's renderer serve. Sourced by ./setup, after packages.sh.
#
# The architectures are Debian's names, and each is a preset of
# CMakePresets.json, whose toolchain file names the compiler and qemu-user's
# program.

# with_architecture ARCH PACKAGE...: the packages as ARCH's (qt6-base-dev:arm64).
with_architecture() {
  local arch=$1; shift
  printf '%s\n' "${@/%/:$arch}"
}

# add_architecture ARCH: lets apt install that architecture's packages.
add_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return
  echo "setup: adding the architecture $1 to dpkg"
  "${as_root[@]}" dpkg --add-architecture "$1"
  apt_lists_updated=0
}

# register_emulator ARCH: the kernel starts that architecture's programs
# through qemu-user, as the tests' own children are started. A desktop's
# systemd does so when qemu-user-static is installed; a bare system or a
# container does not. qemu names its programs after the GNU name of the
# processor, which dpkg knows.
register_emulator() {
  local name
  name=qemu-$(dpkg-architecture -a "$1" -qDEB_HOST_GNU_CPU 2>/dev/null)
  # Mounted first: the kernel may know the emulator already, from another
  # mount of binfmt_misc (a container's host, say).
  mountpoint -q /proc/sys/fs/binfmt_misc ||
    "${as_root[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  [ -e "/proc/sys/fs/binfmt_misc/$name" ] && return
  "${as_root[@]}" sh -c "cat /usr/lib/binfmt.d/$name.conf > /proc/sys/fs/binfmt_misc/register"
}

# make_sysroot ARCH DIR: a bare Debian root of ARCH in DIR, of this
# machine's release and from its mirror, with the build's and the tests'
# libraries installed by its own apt under qemu-user.
make_sysroot() {
  local arch=$1 root=$2 suite mirror
  local wanted=("${libraries[@]}" "${test_libraries[@]}" "${run_packages[@]}" fonts-dejavu-core)
  if [ ! -x "$root/usr/bin/apt-get" ]; then
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
    echo "setup: making a Debian $suite root for $arch in $root/"
    rm -rf "$root"
    "${as_root[@]}" debootstrap --arch="$arch" --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 ||
      { tail -20 "$root.log" >&2; echo "setup: debootstrap failed (log: $root.log)" >&2; return 1; }
  fi
  local missing=()
  for p in "${wanted[@]}"; do
    [ -e "$root/var/lib/dpkg/info/$p:$arch.list" ] || [ -e "$root/var/lib/dpkg/info/$p.list" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "setup: installing ${missing[*]} in $root/"
  "${as_root[@]}" chroot "$root" env DEBIAN_FRONTEND=noninteractive sh -c \
    "apt-get update -qq && apt-get install -y -qq --no-install-recommends ${missing[*]}" >"$root.log" 2>&1 ||
    { tail -20 "$root.log" >&2; echo "setup: installing in $root/ failed (log: $root.log)" >&2; return 1; }
}

# s390x's libraries cannot come through multiarch while the archive's s390x
# C library lags behind this machine's: they are installed in a root of
# their own, which the build takes as its sysroot. The presets find it by
# DOLLWICK_SYSROOT.
needs_sysroot() { [ "$1" = s390x ]; }
export DOLLWICK_SYSROOT="$PWD/build-s390x-root"

# prepare_cross ARCH [tests]: what a cross build for ARCH needs, and for its
# tests too when asked.
prepare_cross() {
  local arch=$1 purpose=${2:-}
  if needs_sysroot "$arch"; then
    install_missing_packages "${build_packages[@]}" "${test_tools[@]}" "crossbuild-essential-$arch" qemu-user-static debootstrap
    register_emulator "$arch"
    make_sysroot "$arch" "$DOLLWICK_SYSROOT"
    return
  fi
  local wanted=("${libraries[@]}" pkgconf)
  [ "$purpose" != tests ] || wanted+=("${test_libraries[@]}" "${run_packages[@]}")
  add_architecture "$arch"
  local foreign
  mapfile -t foreign < <(with_architecture "$arch" "${wanted[@]}")
  local native=("${build_packages[@]}")
  [ "$purpose" != tests ] || native+=("${test_tools[@]}")
  install_missing_packages "${native[@]}" "crossbuild-essential-$arch" qemu-user-static "${foreign[@]}"
  register_emulator "$arch"
}
