#!/usr/bin/env bash
# Uses Dollwick's Windows packages under Wine, on Xvfb, as a school computer
# would see them, and fails at the first thing that is not as it should be:
#
#  1. A pupil installs it silently for themselves (/S, no administrator):
#     %LOCALAPPDATA%\Programs\Dollwick, their own Start menu, the uninstall
#     entry under HKCU with its DWORD values, and no other key.
#  2. It starts from the Start-menu entry, as Explorer starts it (wine start
#     /wait on the shortcut, with no console), and Saves.
#  3. A second start from the Start menu is refused, in a message box, and
#     leaves the first window's picture alone.
#  4. Closed, the first one leaves Temp\ empty and ends cleanly.
#  5. The window fits a 1280-pixel screen at 144 DPI.
#  6. Uninstalled silently, it leaves no file of its own, no Start-menu entry
#     and no registry key; the pupil's %LOCALAPPDATA%\Dollwick stays.
#  7. The same installer for all users (/S /ALLUSERS): Program Files, HKLM.
#  8. The MSI: msiexec /i ... /qn, a start from the Start menu, msiexec /x
#     ... /qn, and nothing left.
#
#   tools/windows/check_school_computer.sh [PACKAGES_FOLDER [WORK_FOLDER]]
#
# PACKAGES_FOLDER holds what ./setup package windows writes
# (build-package-windows/packages/ unless given); WORK_FOLDER gets a fresh
# Wine prefix and the logs (build-package-windows/school-computer/ unless
# given). Needs wine, xvfb and xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
packages=$(readlink -f "${1:-$here/build-package-windows/packages}")
work=$(readlink -m "${2:-$here/build-package-windows/school-computer}")
version=1.0.0
installer=$packages/Dollwick-$version-win64.exe
msi=$packages/Dollwick-$version-win64.msi

fail() { echo "check_school_computer: FAILED: $*" >&2; exit 1; }
step() { echo "check_school_computer: $*"; }

for file in "$installer" "$msi"; do
  [ -f "$file" ] || fail "no $file: run ./setup package windows first"
done
for command in wine wineserver Xvfb xdotool; do
  command -v "$command" >/dev/null || fail "$command is not installed"
done

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log=$work/wine.log

# An X server of its own, 1280 pixels wide, as a small school screen, on a
# display number that it chooses free and writes once it is ready.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 5>&-
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")

step "a fresh Wine prefix, Windows 10, at 144 DPI"
wineboot --init >>"$log" 2>&1
wine winecfg -v win10 >>"$log" 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >>"$log" 2>&1
wineserver -w

user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
c=$WINEPREFIX/drive_c
local_app_data=$c/users/$user/AppData/Local
user_start_menu=$c/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
common_start_menu=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
temp=$local_app_data/Dollwick/Temp
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Dollwick'

# reg_value ROOT\KEY NAME: "TYPE VALUE" of a registry value, empty if none.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { print $2, $3 }'
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }

check_uninstall_entry() {
  local key=$1 folder=$2 name
  for name in NoModify NoRepair EstimatedSize; do
    case "$(reg_value "$key" "$name")" in
      REG_DWORD*) ;;
      *) fail "$key: $name is not a DWORD: '$(reg_value "$key" "$name")'" ;;
    esac
  done
  for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString; do
    [ -n "$(reg_value "$key" "$name")" ] || fail "$key has no $name"
  done
  [ "$(reg_value "$key" DisplayVersion)" = "REG_SZ $version" ] || fail "$key: DisplayVersion is not $version"
  key_exists 'HKLM\Software\The Dollwick developers' && fail "the installer made HKLM\\Software\\The Dollwick developers"
  key_exists 'HKCU\Software\The Dollwick developers' && fail "the installer made HKCU\\Software\\The Dollwick developers"
  [ -f "$folder/dollwick.exe" ] || fail "no dollwick.exe in $folder"
}

# The top-level windows titled Dollwick, one id a line.
dollwick_windows() { xdotool search --onlyvisible --name '^Dollwick$' 2>/dev/null | sort || true; }
has_window() { [ -n "$(dollwick_windows)" ]; }
# How many Dollwicks run.
dollwicks() { pgrep -fc 'dollwick\.exe' || true; }
none_runs() { [ "$(dollwicks)" = 0 ]; }
one_runs() { [ "$(dollwicks)" = 1 ]; }

wait_for() {  # wait_for SECONDS DESCRIPTION COMMAND...: until COMMAND succeeds
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  fail "$what, after $seconds seconds"
}

# start_from_start_menu LINK: starts Dollwick as Explorer does, in the
# background. Wine's start does not wait for what a shortcut starts, so
# the program's end is seen by its process alone.
start_from_start_menu() {
  (cd "$c" && wine start /wait "$(winepath -w "$1")" </dev/null >>"$log" 2>&1) &
}

# A Save: a click on the Save button, at the bottom of the left pane.
save() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --window "$1" 40 $((HEIGHT - 12)) click 1
}

# Closes Dollwick as its window's close button does: taskkill without /f
# sends its windows WM_CLOSE.
close_dollwick() { wine taskkill /im dollwick.exe >>"$log" 2>&1 || true; }

# use_from_start_menu LINK: steps 2 to 5 through the entry LINK.
use_from_start_menu() {
  local link=$1 first box="" saved
  [ -f "$link" ] || fail "no Start-menu entry $link"
  start_from_start_menu "$link"
  wait_for 60 "no Dollwick window" has_window
  first=$(dollwick_windows)
  eval "$(xdotool getwindowgeometry --shell "$first")"
  step "  the window: ${WIDTH}x$HEIGHT at $X,$Y on a 1280x800 screen"
  # xdotool sees the window's inside, which Wine draws a caption above; with
  # no window manager, as here, Wine gives it no side borders.
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 800 ] \
    || fail "the window is not whole on the screen at 144 DPI: ${WIDTH}x$HEIGHT at $X,$Y"
  wait_for 30 "the window icon is not written" test -f "$temp/icon.ico"
  sleep 2
  save "$first"
  wait_for 30 "Save wrote no $temp/character.png" test -f "$temp/character.png"
  saved=$(md5sum <"$temp/character.png")

  step "  a second start from the Start menu"
  start_from_start_menu "$link"
  find_box() { box=$(comm -13 <(echo "$first") <(dollwick_windows) | head -n 1); [ -n "$box" ]; }
  wait_for 60 "the second start showed no message box" find_box
  eval "$(xdotool getwindowgeometry --shell "$box")"
  step "  its message box: ${WIDTH}x$HEIGHT"
  xdotool windowfocus --sync "$box" key Return >>"$log" 2>&1 || xdotool key Return
  wait_for 30 "the second start did not end" one_runs
  [ "$(md5sum <"$temp/character.png")" = "$saved" ] || fail "the second start touched the first one's picture"
  [ -f "$temp/icon.ico" ] || fail "the second start deleted the first one's icon"
  has_window || fail "the first window went with the second start"

  step "  closing the first"
  close_dollwick
  wait_for 60 "the first Dollwick did not end" none_runs
  [ -z "$(ls -A "$temp")" ] || fail "Temp\\ is not empty after closing: $(ls -A "$temp" | tr '\n' ' ')"
  [ -e "$temp/../dollwick.lock" ] && fail "the first Dollwick did not end cleanly: its lock is left"
  return 0
}

step "1. a pupil's silent install (/S)"
wine "$installer" /S >>"$log" 2>&1
wineserver -w
own_folder=$local_app_data/Programs/Dollwick
check_uninstall_entry "HKCU\\$uninstall_key" "$own_folder"
key_exists "HKLM\\$uninstall_key" && fail "a pupil's install wrote HKLM"
[ -f "$common_start_menu/Dollwick.lnk" ] && fail "a pupil's install wrote the Start menu of all users"
ls "$user_start_menu" | grep -qi uninstall && fail "the Start menu has an Uninstall entry"

step "2-5. started from the Start menu"
use_from_start_menu "$user_start_menu/Dollwick.lnk"

step "6. the pupil's silent uninstall"
wine "$own_folder/Uninstall.exe" /S /CURRENTUSER >>"$log" 2>&1
wineserver -w
[ -e "$own_folder" ] && fail "the uninstall left $own_folder: $(find "$own_folder" | head)"
[ -e "$user_start_menu/Dollwick.lnk" ] && fail "the uninstall left the Start-menu entry"
key_exists "HKCU\\$uninstall_key" && fail "the uninstall left HKCU\\$uninstall_key"
[ -d "$local_app_data/Dollwick" ] || fail "the uninstall removed the pupil's own %LOCALAPPDATA%\\Dollwick"

step "7. installed for all users (/S /ALLUSERS)"
wine "$installer" /S /ALLUSERS >>"$log" 2>&1
wineserver -w
everyone_folder="$c/Program Files/Dollwick"
check_uninstall_entry "HKLM\\$uninstall_key" "$everyone_folder"
key_exists "HKCU\\$uninstall_key" && fail "an install for all users wrote HKCU"
[ -f "$common_start_menu/Dollwick.lnk" ] || fail "no Start-menu entry for all users"
wine "$everyone_folder/Uninstall.exe" /S /ALLUSERS >>"$log" 2>&1
wineserver -w
[ -e "$everyone_folder" ] && fail "the uninstall left $everyone_folder"
[ -e "$common_start_menu/Dollwick.lnk" ] && fail "the uninstall left the Start-menu entry of all users"
key_exists "HKLM\\$uninstall_key" && fail "the uninstall left HKLM\\$uninstall_key"

step "8. the MSI: msiexec /i /qn, a start, msiexec /x /qn"
wine msiexec /i "$(winepath -w "$msi")" /qn >>"$log" 2>&1 || fail "msiexec /i failed"
wineserver -w
[ -f "$everyone_folder/dollwick.exe" ] || fail "the MSI installed no $everyone_folder/dollwick.exe"
# Windows puts a per-machine package's entry in the Start menu of all users;
# Wine's msiexec, for all that it takes the package as per machine, puts it
# in the installing user's own.
msi_entry=$common_start_menu/Dollwick.lnk
if [ ! -f "$msi_entry" ] && [ -f "$user_start_menu/Dollwick.lnk" ]; then
  step "  (Wine put the entry into the user's own Start menu)"
  msi_entry=$user_start_menu/Dollwick.lnk
fi
use_from_start_menu "$msi_entry"
wine msiexec /x "$(winepath -w "$msi")" /qn >>"$log" 2>&1 || fail "msiexec /x failed"
wineserver -w
[ -e "$everyone_folder" ] && fail "msiexec /x left $everyone_folder: $(find "$everyone_folder" | head)"
[ -e "$msi_entry" ] && fail "msiexec /x left the Start-menu entry"

step "all well"
