#!/usr/bin/env bash
# Drillo in a real X display (Xvfb), driven only by a real X client (xdotool) and read only through
# screenshots (ImageMagick's import): the About box over the gradient at start, Escape closing it, the
# menus opening with the mouse and with Alt, and Ctrl+X ending the program with 0.
# Usage: drillo_x11.sh PATH_TO_DRILLO [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
x11_start

cd "$work"
x11_run "Drillo|Quizzle" "$drillo"

# At start: the gradient (red at the top right, blue near the bottom) and the About box with its
# picture (the picture's yellow title letters).
shot start
red=$(count start "#FF0000" 40 10 980 45)
yellow=$(count start "#FFFF00" 1024 768 0 0)
bottom_blue=$(convert "$shots/start.png" -format "%[fx:p{1000,740}.b > 0.8 && p{1000,740}.r < 0.2]" info:)
[ "$red" -gt 0 ] || fail "no red band at the top of the gradient"
[ "$bottom_blue" = 1 ] || fail "the bottom of the gradient is not blue"
[ "$yellow" -gt 200 ] || fail "the About box's picture is not on the screen ($yellow yellow pixels)"

# Escape closes the About box.
xdotool key Escape
settle
shot after_escape
[ "$(count after_escape "#FFFF00" 1024 768 0 0)" -eq 0 ] || fail "the About box is still there after Escape"

# The File menu opens with a click on the menu bar: a white popup appears below it.
white_before=$(count after_escape "#FFFFFF" 300 200 0 45)
xdotool mousemove 20 30 click 1
settle
shot file_menu
white_file=$(count file_menu "#FFFFFF" 300 200 0 45)
[ "$white_file" -gt $((white_before + 2000)) ] || fail "no popup after clicking File ($white_before -> $white_file)"
xdotool key Escape key Escape
settle
shot menu_closed
[ "$(count menu_closed "#FFFFFF" 300 200 0 45)" -lt $((white_before + 500)) ] || fail "the File menu did not close"

# Alt+O opens the Options menu from the keyboard.
xdotool key alt+o
settle
shot options_menu
[ "$(count options_menu "#FFFFFF" 400 200 0 45)" -gt $((white_before + 600)) ] || fail "Alt+O opened no menu"
xdotool key Escape key Escape
settle

# Ctrl+X ends the program, with 0.
x11_end Drillo ctrl+x Ctrl+X
echo "PASS: Drillo under X: About box, Escape, menus by mouse and Alt, Ctrl+X (screenshots in $shots)"
