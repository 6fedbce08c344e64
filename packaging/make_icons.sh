#!/bin/sh
# Makes the hicolor icons from Drillo's 32 x 32 icon art (magenta is its transparent colour), scaled
# without blur, pixel for pixel: the program's icon, and the card list files' icon (a sheet with a
# folded corner carrying the program's icon at half size).
# Usage: make_icons.sh ICON_BMP OUT_DIR ICON_NAME MIME_ICON_NAME
set -eu
art="$1" out="$2" app="$3" mime="$4"
mkdir -p "$out"
convert "$art" -transparent "#FF00FF" "PNG32:$out/app32.png"
convert -size 32x32 xc:none +antialias -stroke black -strokewidth 1 \
  -fill white -draw "polygon 5,1 21,1 27,7 27,30 5,30" \
  -fill "#C0C0C0" -draw "polygon 21,1 21,7 27,7" \
  \( "$out/app32.png" -filter point -resize 16x16 \) -geometry +8+10 -composite \
  "PNG32:$out/mime32.png"
for size in 16 32 48 128 256; do
  mkdir -p "$out/${size}x${size}/apps" "$out/${size}x${size}/mimetypes"
  # No date chunks: the same art makes the same files.
  for kind in app:apps/$app mime:mimetypes/$mime; do
    convert "$out/${kind%%:*}32.png" -filter point -resize "${size}x${size}" -define png:exclude-chunks=date,time \
      "PNG32:$out/${size}x${size}/${kind#*:}.png"
  done
done
rm "$out/app32.png" "$out/mime32.png"
