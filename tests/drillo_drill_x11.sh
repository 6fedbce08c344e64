#!/usr/bin/env bash
# A drill in the real program under a virtual X server (Xvfb), driven by xdotool and read through
# screenshots: a card list file written here is opened with File, Open; Ctrl+R shows the first card's
# front, red text over its green bitmap half with two answer buttons (its sound played through SDL
# audio first); a click on an answer button turns to the back; Escape ends the drill and the Results
# dialog appears (it only does after an answer); Escape closes it and Ctrl+X ends the program with 0.
# Usage: drillo_drill_x11.sh PATH_TO_DRILLO [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/x11_test_lib.sh"
source "$(dirname "$0")/drillo_x11_drill.sh"

# The card list: two cards, red fronts with a bitmap and a sound, in Complex mode with two answer
# buttons, BMPs and WAVs on for the front, the horizontal card.
cd "$work"
write_cards cards.crd '
  print pack("v12", 0x0A1D, 100, 2, 0, 0, 1, 6, 4, 0, 0, 2, 2);
  print side(12, "gato", "pic.bmp", "meow.wav") . side(4, "cat");
  print side(12, "perro", "pic.bmp", "meow.wav") . side(4, "dog");
'
[ "$(stat -c %s cards.crd)" -eq $((24 + 2 * 98)) ] || fail "the card list file is not 220 bytes"
# A 4 x 4 green bitmap, and a quarter second of sound at 8000 samples a second.
perl -e 'print "BM", pack("VvvV", 54 + 48, 0, 0, 54), pack("VVVvvVVVVVV", 40, 4, 4, 1, 24, 0, 48, 0, 0, 0, 0),
         pack("C3", 0, 160, 0) x 16' >pic.bmp
perl -e 'my $n = 2000; print "RIFF", pack("V", 36 + $n), "WAVEfmt ", pack("VvvVVvv", 16, 1, 1, 8000, 8000, 1, 8),
         "data", pack("V", $n), join("", map { chr($_ % 20 < 10 ? 0x40 : 0xC0) } 1 .. $n)' >meow.wav

x11_start

x11_run "Quizzle" "$drillo"

# Escape closes the About box; File, Open with the name typed opens the card list.
open_cards cards.crd

# Ctrl+R: the first front. Its text is red, its lower half the green bitmap, with answer buttons.
xdotool key ctrl+r
settle 2
shot front
red=$(count front "#FF0000" 600 400 212 200)
green=$(count front "#00A000" 600 400 212 200)
[ "$red" -gt 300 ] || fail "no red card text on the front ($red red pixels)"
[ "$green" -gt 5000 ] || fail "no green bitmap half on the front ($green green pixels)"

# The answer buttons are the button-face grey in the card's lower part: click the leftmost one.
read -r bx by < <(convert "$shots/front.png" -crop 600x400+212+200 +repage txt:- |
  awk -F'[,: ]+' '/#C0C0C0/ { x = $1; y = $2; if (!n || x < minx) minx = x; if (!n || y < miny) miny = y;
                    if (y > maxy) maxy = y; n++ } END { if (n) print minx + 20 + 212, int((miny + maxy) / 2) + 200 }')
[ -n "${bx:-}" ] || fail "no answer buttons on the front"
xdotool mousemove "$bx" "$by" click 1
settle
shot back
[ "$(count back "#FF0000" 600 400 212 200)" -lt $((red / 4)) ] || fail "the front is still shown after an answer"
[ "$(count back "#800000" 600 400 212 200)" -gt 300 ] || fail "the back's dark red text is not shown"

# Escape ends the drill; one answer was given, so the results come, with their dark blue caption.
xdotool key Escape
settle
results_close Escape

# Ctrl+X ends the program, with 0.
x11_end Drillo ctrl+x Ctrl+X
echo "PASS: a drill under X: open, Ctrl+R, answer, Escape, results (screenshots in $shots)"
