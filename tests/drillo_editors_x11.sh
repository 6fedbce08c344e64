#!/usr/bin/env bash
# Drillo in a real X display (Xvfb), driven only by xdotool and read only through screenshots: a first
# card made in the card list editor (Ctrl+E, Add, a front and a back typed, OK, OK), Ctrl+R drilling
# it, and F1 opening the help window; Ctrl+X then asks whether to save the card never saved, and No
# ends the program with 0.
# Usage: drillo_editors_x11.sh PATH_TO_DRILLO [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
x11_start
# Dark blue (0,0,128), the active caption's colour and the default front colour of a new card, in the
# middle of the screen, below the main window's own caption.
middle_blue() { count "$1" "#000080" 1024 680 0 60; }

cd "$work"
x11_run "Quizzle" "$drillo"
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

# Back to the main window (left of the help window); Ctrl+X asks about the unsaved card (the program
# still runs), and No ends the program with 0.
xdotool mousemove 100 600 click 1
settle
xdotool key ctrl+x
settle
shot save_question
kill -0 "$pid" 2>/dev/null || fail "Ctrl+X ended the program without asking to save the new card"
x11_end Drillo n "N (No) to the save question"
echo "PASS: a card made in the editors, drilled with Ctrl+R, help on F1 (screenshots in $shots)"
