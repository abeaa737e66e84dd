# Building a library for another system from Debian's own source package,
# as the Windows and the web set-ups do: each step logs into a folder of its
# own, and the sources are fetched by apt-get source (checked by apt) once.
# Sourced by ./setup, after packages.sh.

# source_step LABEL DEPS NAME COMMAND...: runs one step of the set-up for
# LABEL (windows, web), its output in DEPS/logs/NAME.log, and says one line
# for it.
source_step() {
  local label=$1 deps=$2 name=$3; shift 3
  local log=$deps/logs/$name.log
  mkdir -p "$deps/logs"
  echo "setup: $label: $name (log: $log)"
  if ! "$@" >"$log" 2>&1; then
    tail -20 "$log" >&2
    echo "setup: $label: $name failed (log: $log)" >&2
    return 1
  fi
}

# add_source_lists LABEL DEPS: apt's source entries for this machine's
# release, in a file of their own beside the others, so that apt-get source
# finds Debian's sources while the binary lists stay as they were.
add_source_lists() {
  local file=/etc/apt/sources.list.d/dollwick-sources.sources suite mirror
  [ -e "$file" ] && return
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
  echo "setup: $1: adding Debian's sources for $suite to $file"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" "$suite" | "${as_root[@]}" tee "$file" >/dev/null
  source_step "$1" "$2" apt-update "${as_root[@]}" apt-get update
}

# debian_source LABEL DEPS PACKAGE VARIABLE: sets VARIABLE to the folder of
# Debian's source of PACKAGE, fetched and unpacked by apt-get source under
# DEPS/sources/ unless an earlier run did.
debian_source() {
  local label=$1 deps=$2 package=$3 dir=$2/sources found
  mkdir -p "$dir"
  found=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  if [ -z "$found" ]; then
    add_source_lists "$label" "$deps"
    source_step "$label" "$deps" "source-$package" sh -c "cd '$dir' && apt-get source '$package'" || return 1
    found=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  fi
  [ -n "$found" ] || { echo "setup: $label: no source of $package in $dir" >&2; return 1; }
  printf -v "$4" '%s' "$found"
}
