#!/usr/bin/env bash
# Drillo in a real X display (Xvfb), driven only by xdotool and read only through screenshots: a first
# card made in the card list editor (Ctrl+E, Add, a front and a back typed, OK, OK), Ctrl+R drilling
# it, and F1 opening the help window; Ctrl+X then ends the program with 0.
# Usage: drillo_editors_x11.sh PATH_TO_DRILLO [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
mkdir -p "$shots"
work="$(mktemp -d)"
export WIN16_PREFIX="$work/prefix"
export WIN16_DRIVER=sdl
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"  # the X and font libraries keep memory to the end

xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

fail() { echo "FAIL: $*"; exit 1; }
shot() { import -window root "$shots/$1.png"; }
# Number of pixels of one colour in a region of a screenshot: name colour width height x y.
count() {
  convert "$shots/$1.png" -crop "$3x$4+$5+$6" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
    -format "%[fx:round(mean*w*h)]" info:
}
settle() { sleep "${1:-1}"; }
# Dark blue (0,0,128), the active caption's colour and the default front colour of a new card, in the
# middle of the screen, below the main window's own caption.
middle_blue() { count "$1" "#000080" 1024 680 0 60; }

cd "$work"
"$drillo" >"$work/drillo.log" 2>&1 &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name "Quizzle" >/dev/null 2>&1 || true
settle 2
kill -0 "$pid" 2>/dev/null || { cat "$work/drillo.log"; fail "Drillo did not start"; }
xdotool key Escape  # the About box
settle
shot start
[ "$(middle_blue start)" -lt 200 ] || fail "a dialog is still open after Escape"

# Ctrl+E opens the card list editor; Tab reaches Add and Enter presses it; the card editor takes a
# front and a back, and Enter is its OK. Four Tabs from Add lead to the list editor's OK.
xdotool key ctrl+e
settle
shot cards_edit
[ "$(middle_blue cards_edit)" -gt 2000 ] || fail "Ctrl+E opened no dialog"
xdotool key Tab Return
settle
xdotool type --delay 50 hola
xdotool key Tab
xdotool type --delay 50 hello
settle
shot card_editor
xdotool key Return
settle
shot card_added
xdotool key Tab Tab Tab Tab Return
settle
shot edited
[ "$(middle_blue edited)" -lt 200 ] || fail "the card list editor did not close with OK"

# Ctrl+R drills the one card: its front text in dark blue on the white flash card.
xdotool key ctrl+r
settle
shot drill
front=$(middle_blue drill)
white=$(count drill "#FFFFFF" 600 400 212 184)
[ "$front" -gt 300 ] || fail "the drill shows no front text ($front dark blue pixels)"
[ "$white" -gt 10000 ] || fail "no flash card on the screen ($white white pixels)"
xdotool key Escape
settle

# F1 opens the help window on the index, whose jumps are green.
xdotool key F1
settle 2
shot help
green=$(count help "#008000" 1024 768 0 0)
[ "$green" -gt 200 ] || fail "F1 showed no help window with green jumps ($green green pixels)"

# Back to the main window (left of the help window), and Ctrl+X ends the program with 0.
xdotool mousemove 100 600 click 1
settle
xdotool key ctrl+x
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "Drillo is still running after Ctrl+X"; fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { cat "$work/drillo.log"; fail "Drillo ended with $status"; }
echo "PASS: a card made in the editors, drilled with Ctrl+R, help on F1 (screenshots in $shots)"
