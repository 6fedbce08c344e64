#!/usr/bin/env bash
# Drillo installed into a fresh prefix finds its help file beside itself: run from a folder that holds
# no help file, in a real X display (Xvfb), F1 opens the help window on the index (its green jumps
# appear in the screenshot), and Ctrl+X typed into the help window does not end Drillo.
# Usage: installed_help.sh BUILD_DIR [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

build="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/../x11_test_lib.sh"

cmake --install "$build" --prefix "$work/install" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
[ -x "$work/install/bin/drillo" ] || fail "no drillo in the prefix"
[ -f "$work/install/bin/drillo.hlp" ] || fail "no drillo.hlp beside the installed drillo"

x11_start

mkdir "$work/elsewhere"
cd "$work/elsewhere"
x11_run "Quizzle" "$work/install/bin/drillo"

xdotool key Escape  # the About box
sleep 1
shot before_f1
[ "$(count before_f1 "#008000" 1024 768 0 0)" -eq 0 ] || fail "green on the screen before F1"
xdotool key F1
sleep 1
shot help_index
green=$(count help_index "#008000" 1024 768 0 0)
[ "$green" -gt 300 ] || { cat "$work/program.log"; fail "no help window with green jumps after F1 ($green green pixels)"; }

xdotool key ctrl+x  # typed into the help window: not Drillo's Exit
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Ctrl+X in the help window ended Drillo"
echo "PASS: the installed Drillo opens drillo.hlp from its own folder (screenshots in $shots)"
