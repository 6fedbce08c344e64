#!/usr/bin/env bash
# Makes 1-, 4-, 8- and 24-bit BMP files with ImageMagick, has bitmap_demo load and stretch them, and
# checks the colours it reads back. Usage: bitmap_demo.sh PATH_TO_BITMAP_DEMO
set -euo pipefail
demo="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export WIN16_PREFIX="$work/prefix"
cd "$work"

# A 3 x 2 picture: red, lime, blue on the top row; the bottom row white, black and one more colour.
picture() { # extra_colour type
  echo "-size 3x2 xc:white -fill red -draw 'point 0,0' -fill lime -draw 'point 1,0' -fill blue -draw 'point 2,0'" \
       "-fill black -draw 'point 1,1' -fill '$1' -draw 'point 2,1' -type $2"
}
convert -size 3x2 xc:white -fill black -draw 'point 0,0' -draw 'point 2,0' -draw 'point 1,1' -type Palette BMP3:one.bmp
eval convert "$(picture yellow Palette)" BMP3:four.bmp
# More than 16 colours make an 8-bit file: a ramp in a second row of 20 pixels.
convert -size 20x1 gradient:red-blue \( -size 20x1 xc:lime \) -append -type Palette BMP3:eight.bmp
eval convert "$(picture '#123456' TrueColor)" BMP3:twentyfour.bmp

# The bits per pixel each file really has, from its header.
bits() { od -An -tu2 -j28 -N2 "$1" | tr -d ' '; }
for pair in one:1 four:4 eight:8 twentyfour:24; do
  [ "$(bits "${pair%%:*}.bmp")" = "${pair##*:}" ] || { echo "FAIL: ${pair%%:*}.bmp is not ${pair##*:}-bit"; exit 1; }
done

out="$("$demo" one.bmp four.bmp eight.bmp twentyfour.bmp)"
echo "$out"
expect() { grep -qx -- "$1" <<<"$out" || { echo "FAIL: expected the line '$1'"; exit 1; }; }
expect "one.bmp 3x2"
expect "000000 FFFFFF 000000"
expect "FFFFFF 000000 FFFFFF"
expect "four.bmp 3x2"
expect "FF0000 00FF00 0000FF"
expect "FFFFFF 000000 FFFF00"
expect "eight.bmp 20x2"
expect "twentyfour.bmp 3x2"
expect "FFFFFF 000000 123456"
# The 8-bit ramp starts red and ends blue, its second row all lime.
ramp="$(grep -A2 -x 'eight.bmp 20x2' <<<"$out" | sed -n 2p)"
[ "${ramp%% *}" = "FF0000" ] && [ "${ramp##* }" = "0000FF" ] || { echo "FAIL: ramp $ramp"; exit 1; }
grep -A2 -x 'eight.bmp 20x2' <<<"$out" | sed -n 3p | grep -qx "\(00FF00 \)\{19\}00FF00" || { echo "FAIL: lime row"; exit 1; }
echo "PASS: 1-, 4-, 8- and 24-bit files read, stretched and read back"
