#!/usr/bin/env bash
# A whole drill answered from the keyboard in the real program under a virtual X server (Xvfb), driven
# by xdotool and read through screenshots: a card list of three cards with three answer buttons in the
# vertical card is opened with File, Open; on each front a digit key (1, 2, the keypad's 3 with Num Lock
# on) answers and the back follows; Enter goes on from each back; after the third card the Results
# dialog appears, which it only does after an answer. The mouse is never used.
# Usage: drillo_answer_keys_x11.sh PATH_TO_DRILLO [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
source "$(dirname "$0")/drillo_x11_drill.sh"

# The card list: red fronts, dark red backs, Complex mode, three answer buttons, the vertical card,
# All the cards.
cd "$work"
write_cards cards.crd '
  print pack("v12", 0x0A1D, 100, 3, 1, 0, 12, 0, 4, 0, 1, 3, 3);
  print side(12, "uno") . side(4, "one");
  print side(12, "dos") . side(4, "two");
  print side(12, "tres") . side(4, "three");
'
[ "$(stat -c %s cards.crd)" -eq $((24 + 3 * 98)) ] || fail "the card list file is not 318 bytes"

x11_start
x11_run "Quizzle" "$drillo"

open_cards cards.crd

# Red text on a front, dark red on a back, in the card's part of the screen.
red() { count "$1" "#FF0000" 600 400 212 200; }
darkred() { count "$1" "#800000" 600 400 212 200; }

xdotool key ctrl+r
n=0
for key in 1 2 KP_3; do
  n=$((n + 1))
  settle
  shot "front$n"
  [ "$(red "front$n")" -gt 300 ] || fail "card $n: no front"
  [ "$(count "front$n" "#C0C0C0" 600 400 212 200)" -gt 1000 ] || fail "card $n: no answer buttons"
  [ "$key" = KP_3 ] && xdotool key Num_Lock
  xdotool key "$key"
  settle
  shot "back$n"
  [ "$(red "back$n")" -lt 100 ] || fail "card $n: the front stays after the key $key"
  [ "$(darkred "back$n")" -gt 300 ] || fail "card $n: no back after the key $key"
  xdotool key Return
done

# Three answers given: the results come, with their dark blue caption.
settle
results_close Return

x11_end Drillo ctrl+x Ctrl+X
echo "PASS: a drill under X answered with the digit keys only (screenshots in $shots)"
