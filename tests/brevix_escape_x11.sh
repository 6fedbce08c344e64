#!/usr/bin/env bash
# Brevix in a real X display (Xvfb), stopped in the middle of a large file: Escape while a 400 MB file
# is expanded brings up the "Quit installation" question over the status dialog, which shows the
# file's paths; Yes ends the run "Installation aborted" and leaves no part of the file behind. Then the
# host window destroyed from outside (xdotool windowclose): Brevix ends as after its close button,
# without an X error.
# Usage: brevix_escape_x11.sh PATH_TO_BREVIX [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

brevix="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
disk="$work/disk"
mkdir -p "$WIN16_PREFIX" "$disk"
printf '[drives]\nA=%s\n' "$disk" >"$WIN16_PREFIX/platform.ini"
printf 'Large file\r\nRED\r\nA:\\\r\nC:\\LARGE\r\n1\r\nLARGE.DA_\r\n@@STOP@@\r\n' >"$disk/brevix.ini"
# A compressed file of literals only: a flag byte 0xFF and eight bytes, again and again; the header
# records the name's last character 'T' and the expanded length, 400 MB (0x19000000).
{
  printf 'SZDD\x88\xF0\x27\x33AT\x00\x00\x00\x19'
  head -c $((9 * 52428800)) < <(yes $'\xffabcdefg')
} >"$disk/LARGE.DA_"

x11_start
wait_window() {  # title, seconds
  timeout "$2" xdotool search --sync --onlyvisible --name "$1" >/dev/null 2>&1
}
cd "$disk"
"$brevix" >"$work/brevix.log" 2>&1 &
brevix_pid=$!
pids+=("$brevix_pid")
wait_window "Large file" 20 || { cat "$work/brevix.log"; fail "Brevix's window did not appear"; }
settle 2
xdotool key Return
settle
xdotool key Return
# The copy starts a tick after the status dialog shows; Escape lands in the middle of the file.
sleep 1
shot copying
xdotool key Escape
sleep 0.5
shot question
# The new version being written has no name yet: it is found among Brevix's open files.
size=""
for fd in /proc/"$brevix_pid"/fd/*; do
  case "$(readlink "$fd")" in "$WIN16_PREFIX"/drive_c/LARGE/*) size="$(stat -L -c %s "$fd")" ;; esac
done
echo "expanded so far when asked: ${size:-none} bytes"
[ -n "$size" ] && [ "$size" -lt 419430400 ] || fail "the question did not come in the middle of the file"
# The question's box (white, with the question icon) over the status dialog, whose paths are shown.
[ "$(count question "#FFFFFF" 1024 768 0 0)" -gt 20000 ] || fail "no dialog on the screen"
xdotool key y
settle 2
shot aborted
xdotool key Return
for _ in $(seq 50); do kill -0 "$brevix_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$brevix_pid" 2>/dev/null && fail "Brevix is still running after the closing message"
# The quit takes back what the run did: C:\LARGE, which it made, is gone.
[ -e "$WIN16_PREFIX/drive_c/LARGE" ] && fail "left behind: C:\\LARGE ($(ls -A "$WIN16_PREFIX/drive_c/LARGE"))"

"$brevix" >"$work/destroyed.log" 2>&1 &
brevix_pid=$!
pids+=("$brevix_pid")
wait_window "Large file" 20 || { cat "$work/destroyed.log"; fail "Brevix's window did not appear again"; }
settle
xdotool windowclose "$(xdotool search --onlyvisible --name "Large file" | head -n1)"
for _ in $(seq 50); do kill -0 "$brevix_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$brevix_pid" 2>/dev/null && fail "Brevix still runs after its window was destroyed"
status=0
wait "$brevix_pid" || status=$?
cat "$work/destroyed.log"
grep -q "X Error" "$work/destroyed.log" && fail "Brevix ended on an X error"
[ "$status" -eq 0 ] || fail "Brevix ended with $status after its window was destroyed"
echo "PASS: Escape during a large file asks whether to quit; Yes aborts and leaves nothing; a destroyed window ends Brevix cleanly (screenshots in $shots)"
