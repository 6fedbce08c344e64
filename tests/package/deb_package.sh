#!/usr/bin/env bash
# The Debian package of a build tree, as a person installs it: made by CPack, unpacked into a scratch
# root, checked by the desktop's validators and lintian; the card list MIME type known by name and by
# content; then the unpacked drillo started with a fresh home, from a folder that holds no help file,
# in a real X display (Xvfb): the first start puts the samples into C:\DRILLO\SAMPLES and starts in
# C:\DRILLO, F1 opens the help window on the index (its green jumps appear in the screenshot), Ctrl+X
# typed into the help window does not end Drillo, and nothing under the unpacked /usr changes.
# Usage: deb_package.sh BUILD_DIR [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail
for tool in identify convert; do
  command -v "$tool" >/dev/null || { echo "skipped: ImageMagick's $tool is not installed"; exit 77; }
done

build="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
source "$(dirname "$0")/../x11_test_lib.sh"
id=org.quizzle.Quizzle

(cd "$build" && cpack -B "$work/deb") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/deb/drillo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one drillo_*.deb: ${debs[*]}"
deb="${debs[0]}"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2" || fail "the Depends field does not name the libraries: $(dpkg-deb -f "$deb" Depends)"

root="$work/root"
dpkg-deb -x "$deb" "$root"
outside="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
for file in bin/drillo bin/brevix bin/brevix-disk bin/cards lib/drillo/drillo lib/win16/libwin16_a11y.so share/drillo/drillo.hlp \
  share/drillo/samples/SPANISH.CRD share/drillo/samples/RED.BMP share/drillo/samples/RED.WAV \
  share/man/man1/drillo.1.gz share/man/man1/brevix.1.gz share/man/man1/brevix-disk.1.gz \
  share/man/man1/cards.1.gz share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/mime/packages/quizzle-cards.xml share/doc/drillo/copyright \
  share/icons/hicolor/{16x16,32x32,48x48,128x128,256x256}/{apps/$id,mimetypes/application-x-quizzle-cards}.png; do
  [ -e "$root/usr/$file" ] || fail "the package has no /usr/$file"
done
for size in 16 32 48 128 256; do
  [ "$(identify -format %wx%h "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
    fail "the ${size}x$size icon has another size"
done
# Scaled pixel for pixel: the large icon holds no colour the 16-colour art lacks (a blur would add some).
colours="$(convert "$root/usr/share/icons/hicolor/256x256/apps/$id.png" -alpha off -unique-colors -format %w info:)"
[ "$colours" -le 16 ] || fail "the 256 pixel icon has $colours colours: scaled with blur"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
xmllint --noout "$root/usr/share/mime/packages/quizzle-cards.xml" || fail "xmllint on the MIME file"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports an error"; }
cat "$work/lintian.log"

# The MIME type: by the glob, and by the magic for a renamed card list.
mime="$work/mime"
cp -r "$root/usr/share/mime" "$mime"
update-mime-database "$mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log"; fail "update-mime-database"; }
grep -q "<comment>Quizzle card list</comment>" "$mime/application/x-quizzle-cards.xml" || fail "no comment for the type"
cp "$root/usr/share/drillo/samples/SPANISH.CRD" "$work/SPANISH.CRD"
cp "$work/SPANISH.CRD" "$work/renamed.dat"
for file in SPANISH.CRD renamed.dat; do
  type="$(XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$(dirname "$mime"):/usr/share" \
    gio info -a standard::content-type "$work/$file" | sed -n 's/.*standard::content-type: //p')"
  [ "$type" = application/x-quizzle-cards ] || fail "$file is $type"
done

# A fresh home, with no prefix: the installed program's own places.
unset WIN16_PREFIX XDG_DATA_HOME XDG_CONFIG_HOME
export HOME="$work/home"
mkdir "$HOME" "$work/elsewhere"
touch "$work/unpacked"
sleep 1
x11_start
cd "$work/elsewhere"
x11_run "Quizzle" "$root/usr/bin/drillo"
drive_c="$HOME/.local/share/win16/drive_c"
[ -f "$drive_c/DRILLO/SAMPLES/SPANISH.CRD" ] && [ -f "$drive_c/DRILLO/SAMPLES/RED.WAV" ] ||
  fail "no samples in C:\\DRILLO\\SAMPLES after the first start"
[ "$(readlink "/proc/$pid/cwd")" = "$drive_c/DRILLO" ] || fail "Drillo did not start in C:\\DRILLO"

xdotool key Escape  # the About box
settle
shot before_f1
[ "$(count before_f1 "#008000" 1024 768 0 0)" -eq 0 ] || fail "green on the screen before F1"
xdotool key F1
settle
shot help_index
green=$(count help_index "#008000" 1024 768 0 0)
[ "$green" -gt 300 ] || fail "no help window with green jumps after F1 ($green green pixels)"

xdotool key ctrl+x  # typed into the help window: not Drillo's Exit
settle
kill -0 "$pid" 2>/dev/null || fail "Ctrl+X in the help window ended Drillo"
changed="$(find "$root" -newer "$work/unpacked")"
[ -z "$changed" ] || fail "the run wrote under the unpacked /usr: $changed"
echo "PASS: the package validates, and its drillo starts in C:\\DRILLO with the samples and finds its help (screenshots in $shots)"
