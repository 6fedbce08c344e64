#!/usr/bin/env bash
# Drillo in a real X display (Xvfb) under codepage=1251 and codepage=932, driven only by xdotool: a card
# typed in the card editor in Cyrillic (and Japanese) reaches the program as SDL's text input, is saved
# through Save as under a name typed in the same script, and the file holds the code page's bytes under
# its UTF-8 host name (in capitals, as Save as makes every name). A character the code page lacks (é under 1251) types nothing.
# Usage: drillo_codepage_x11.sh PATH_TO_DRILLO [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
x11_start

# codepage front(typed) back(typed) file name(typed) expected file name(UTF-8) expected front bytes(hex)
one_page() {
  local page="$1" front="$2" back="$3" name="$4" host="$5" bytes="$6"
  mkdir -p "$WIN16_PREFIX" "$work/$page"
  printf '[platform]\ncodepage=%s\n' "$page" >"$WIN16_PREFIX/platform.ini"
  cd "$work/$page"
  x11_run "Quizzle" "$drillo"
  xdotool key Escape
  settle
  # Ctrl+E, Add, the front and the back typed, OK; four Tabs from Add lead to the list editor's OK.
  xdotool key ctrl+e
  settle
  xdotool key Tab Return
  settle
  xdotool type --delay 80 "$front"
  xdotool key Tab
  xdotool type --delay 80 "$back"
  settle
  shot "card_$page"
  xdotool key Return
  settle
  xdotool key Tab Tab Tab Tab Return
  settle
  # File, Save as: the name typed replaces the selected pattern.
  xdotool key alt+f a
  settle
  xdotool type --delay 80 "$name"
  settle
  shot "saveas_$page"
  xdotool key Return
  settle
  [ -f "$work/$page/$host" ] || fail "no file $host after Save as under $page ($(ls "$work/$page"))"
  od -An -tx1 -v "$work/$page/$host" | tr -d ' \n' | grep -q "$bytes" ||
    fail "the saved list under $page does not hold the front's bytes $bytes"
  x11_end Drillo ctrl+x Ctrl+X
}

# слово, with an é (not in 1251) typed inside it: the é types nothing.
one_page 1251 "слéово" "word" "слова.crd" "СЛОВА.CRD" "f1ebeee2ee00"
# 日本語: three double-byte characters, each its lead byte then its trail byte.
one_page 932 "日本語" "nihongo" "単語.crd" "単語.CRD" "93fa967b8cea00"
echo "PASS: Cyrillic and Japanese typed, saved in their code pages under their names (screenshots in $shots)"
