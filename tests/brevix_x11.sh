#!/usr/bin/env bash
# Brevix in a real X display (Xvfb) on the demo install disk, driven only by a real X client (xdotool)
# and read through screenshots (ImageMagick's import): the gradient with the script's title and the
# destination dialog, Enter through the destination and source dialogs, the magenta gauge filling
# in the status dialog, Enter on the closing message; then the installed files, the Quizzle group and
# its desktop entry, and DRILLO.EXE started by that entry's Exec line showing Quizzle's window.
# Usage: brevix_x11.sh PATH_TO_BREVIX DEMO_DISK_FOLDER [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

brevix="$(realpath "$1")"
disk="$(realpath "$2")"
shots="${3:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
mkdir -p "$WIN16_PREFIX"
printf '[drives]\nA=%s\n' "$disk" >"$WIN16_PREFIX/platform.ini"
x11_start
wait_window() {  # title, seconds
  timeout "$2" xdotool search --sync --onlyvisible --name "$1" >/dev/null 2>&1
}

# Brevix from the disk, as the user starts it there: the script is found in the current directory.
cd "$disk"
"$brevix" >"$work/brevix.log" 2>&1 &
brevix_pid=$!
pids+=("$brevix_pid")
wait_window "Quizzle Setup" 20 || { cat "$work/brevix.log"; fail "Brevix's window did not appear"; }
settle 2

# The gradient from dark blue at the top, the white title, and the destination dialog in the middle.
shot destination
[ "$(count destination "#000080" 40 10 980 30)" -gt 0 ] || fail "the top of the gradient is not dark blue"
[ "$(count destination "#FFFFFF" 500 90 20 40)" -gt 500 ] || fail "no white title at the top left"
[ "$(count destination "#FFFFFF" 400 100 312 330)" -gt 8000 ] || fail "no destination dialog in the middle"

# Enter: the destination C:\QUIZZLE is made; Enter again: the source A: is taken and the copying
# starts. Screenshots while the files go show the gauge filling.
xdotool key Return
settle
shot source
xdotool key Return
magenta_seen=()
for n in $(seq 1 25); do
  shot "copy-$n"
  magenta_seen+=("$(count "copy-$n" "#FF00FF" 1024 768 0 0)")
  sleep 0.1
done
echo "magenta pixels while copying: ${magenta_seen[*]}"
first="${magenta_seen[0]}"
most=0
for m in "${magenta_seen[@]}"; do [ "$m" -gt "$most" ] && most="$m"; done
[ "$most" -gt 1000 ] || fail "the gauge never filled"
[ "$first" -lt "$most" ] || fail "the gauge did not grow ($first at first, $most at most)"

# The closing message over the gradient; Enter ends Brevix with 0.
settle 2
shot closing
xdotool key Return
for _ in $(seq 50); do kill -0 "$brevix_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$brevix_pid" 2>/dev/null && fail "Brevix is still running after the closing message"
status=0
wait "$brevix_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/brevix.log"; fail "Brevix ended with $status"; }

# What it installed: the program, the group, the desktop entry and the profile entries.
c="$WIN16_PREFIX/drive_c"
[ -x "$c/QUIZZLE/DRILLO.EXE" ] || fail "no executable C:\\QUIZZLE\\DRILLO.EXE"
grep -qi "QUIZZLE.GRP" "$c/WINDOWS/PROGMAN.INI" || fail "PROGMAN.INI does not list the Quizzle group"
grep -qi "^top=DARKBLUE" "$c/QUIZZLE/DRILLO.INI" || fail "DRILLO.INI has no top colour"
entry="$(grep -l "DRILLO.EXE" "$WIN16_PREFIX"/xdg/data/applications/*.desktop | head -n1)"
[ -n "$entry" ] || fail "no desktop entry for DRILLO.EXE"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
path_line="$(sed -n 's/^Path=//p' "$entry")"
echo "desktop entry $(basename "$entry"): Exec=$exec_line Path=$path_line"

# The installed Drillo, started as the desktop starts it: Exec in the entry's Path.
(cd "$path_line" && eval "exec $exec_line") >"$work/drillo.log" 2>&1 &
drillo_pid=$!
pids+=("$drillo_pid")
wait_window "Quizzle" 20 || { cat "$work/drillo.log"; fail "Quizzle's window did not appear"; }
settle 2
shot drillo
# Quizzle's window in the colours the installer wrote: dark blue at the top; its About box's picture.
[ "$(count drillo "#000080" 40 10 980 45)" -gt 0 ] || fail "Quizzle's window is not dark blue at the top"
[ "$(count drillo "#FFFF00" 1024 768 0 0)" -gt 200 ] || fail "Quizzle's About box is not on the screen"
xdotool key Escape
settle
xdotool key ctrl+x
for _ in $(seq 50); do kill -0 "$drillo_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$drillo_pid" 2>/dev/null && fail "Quizzle is still running after Ctrl+X"
echo "PASS: Brevix under X on the demo disk: dialogs, gauge, group, desktop entry, Quizzle started from it (screenshots in $shots)"
