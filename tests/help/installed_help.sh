#!/usr/bin/env bash
# Drillo installed into a fresh prefix finds its help file beside itself: run from a folder that holds
# no help file, in a real X display (Xvfb), F1 opens the help window on the index (its green jumps
# appear in the screenshot), and Ctrl+X typed into the help window does not end Drillo.
# Usage: installed_help.sh BUILD_DIR [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

build="$(realpath "$1")"
work="$(mktemp -d)"
shots="${2:-$work/shots}"
mkdir -p "$shots"
export WIN16_PREFIX="$work/win16"
export WIN16_DRIVER=sdl
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"  # the X and font libraries keep memory to the end

pid=""
xvfb=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/install" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
[ -x "$work/install/bin/drillo" ] || fail "no drillo in the prefix"
[ -f "$work/install/bin/drillo.hlp" ] || fail "no drillo.hlp beside the installed drillo"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

shot() { import -window root "$shots/$1.png"; }
# Number of pixels of one colour in a screenshot.
count() { convert "$shots/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:round(mean*w*h)]" info:; }

mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$work/install/bin/drillo" >"$work/drillo.log" 2>&1 &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name "Quizzle" >/dev/null 2>&1 || true
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$work/drillo.log"; fail "Drillo did not start"; }

xdotool key Escape  # the About box
sleep 1
shot before_f1
[ "$(count before_f1 "#008000")" -eq 0 ] || fail "green on the screen before F1"
xdotool key F1
sleep 1
shot help_index
green=$(count help_index "#008000")
[ "$green" -gt 300 ] || { cat "$work/drillo.log"; fail "no help window with green jumps after F1 ($green green pixels)"; }

xdotool key ctrl+x  # typed into the help window: not Drillo's Exit
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Ctrl+X in the help window ended Drillo"
echo "PASS: the installed Drillo opens drillo.hlp from its own folder (screenshots in $shots)"
