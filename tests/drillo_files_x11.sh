#!/usr/bin/env bash
# Drillo under a real X display (Xvfb), keyboard only, driven by xdotool and read through screenshots:
# with the samples installed as a first start finds them, File Open (Alt+F, O) shows an empty file
# list in C:\DRILLO; typing the samples' directory lists their card files; typing a sample's name
# opens it, and Save (File menu) and Run (Cards menu) turn from gray to black.
# Usage: drillo_files_x11.sh PATH_TO_DRILLO SOURCE_DIR [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
source_dir="$(realpath "$2")"
shots="${3:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
x11_start

home="$("$source_dir/scripts/install_samples.sh")"
cd "$home"
x11_run "Quizzle" "$drillo"
xdotool key Escape
settle

# Save and Run are gray before a card list is open.
xdotool key alt+f
settle
shot file_menu_before
xdotool key Escape Escape
xdotool key alt+c
settle
shot cards_menu_before
xdotool key Escape Escape
settle

# Gray text (128,128,128) and black text in a menu row: name width height x y.
gray() { count "$1" "#808080" "$2" "$3" "$4" "$5"; }
black() { count "$1" "#000000" "$2" "$3" "$4" "$5"; }
[ "$(gray file_menu_before 75 15 15 74)" -gt 20 ] || fail "Save is not gray at start"
[ "$(gray cards_menu_before 35 15 56 74)" -gt 20 ] || fail "Run is not gray at start"

# File Open starts in C:\DRILLO: no card files there, the samples' directory in the directory list.
xdotool key alt+f o
settle
shot open_home
[ "$(count open_home "#000080" 300 40 345 250)" -gt 2000 ] || fail "no File Open dialog"
[ "$(black open_home 100 100 357 366)" -eq 0 ] || fail "the file list of C:\\DRILLO is not empty"
# Its name typed and Enter: the samples' card files are listed.
xdotool type --delay 50 "samples"
xdotool key Return
settle
shot open_samples
[ "$(black open_samples 100 100 357 366)" -gt 150 ] || fail "the file list shows no card files in SAMPLES"
xdotool type --delay 50 "spanish.crd"
xdotool key Return
settle
shot opened
[ "$(count opened "#000080" 300 40 345 250)" -lt 100 ] || fail "the File Open dialog is still open"

xdotool key alt+f
settle
shot file_menu_after
xdotool key Escape Escape
xdotool key alt+c
settle
shot cards_menu_after
xdotool key Escape Escape
settle
[ "$(gray file_menu_after 75 15 15 74)" -eq 0 ] && [ "$(black file_menu_after 75 15 15 74)" -gt 20 ] ||
  fail "Save is not enabled after opening a sample"
[ "$(gray cards_menu_after 35 15 56 74)" -eq 0 ] && [ "$(black cards_menu_after 35 15 56 74)" -gt 20 ] ||
  fail "Run is not enabled after opening a sample"

x11_end Drillo ctrl+x Ctrl+X
echo "PASS: File Open by keyboard found the samples, opened one, Save and Run enabled (screenshots in $shots)"
