#!/usr/bin/env bash
# The Debian package of a build tree, as a person installs it: made by CPack, unpacked into a scratch
# root, checked by the desktop's validators and lintian; the card list MIME type known by name and by
# content; then the unpacked drillo started with a fresh home, from a folder that holds no help file,
# in a real X display (Xvfb): the first start puts the samples into C:\DRILLO\SAMPLES and starts in
# C:\DRILLO, F1 opens the help window on the index (its green jumps appear in the screenshot), Ctrl+X
# typed into the help window does not end Drillo, and nothing under the unpacked /usr changes. The
# package has no maintainer scripts, so installed into a private dpkg database and removed it leaves
# nothing (no "rc" state); with the desktop's caches built as their triggers build them, Drillo is the
# card list type's default application for xdg-mime, and `gio open` of a card list starts it on it.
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
dpkg-deb -f "$deb" Recommends | grep -qw "xdg-utils" || fail "the package does not recommend xdg-utils"
dpkg-deb -e "$deb" "$work/control"
scripts="$(cd "$work/control" && ls | grep -vxE 'control|md5sums' || true)"
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

# Installed into a database of its own (no scripts to run, no other package's triggers) and removed:
# nothing of it stays, not even the "rc" state.
admin="$work/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$work/inst"
touch "$admin/status" "$admin/available"
dpkg_private() { dpkg --admindir="$admin" --instdir="$work/inst" --force-not-root --force-depends --log=/dev/null "$@"; }
dpkg_private -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg_private -r drillo >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
state="$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' drillo 2>/dev/null || true)"
[ -z "$state" ] || fail "after removal the package is still known as \"$state\""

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

# The default application, in a clean home, from the desktop entries' cache (desktop-file-utils'
# trigger runs update-desktop-database on an installed package's entries).
cp -r "$root/usr/share/applications" "$work/applications"
update-desktop-database "$work/applications" || fail "update-desktop-database"
mkdir "$work/clean-home"
default="$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
  HOME="$work/clean-home" XDG_DATA_HOME="$work/none" XDG_CONFIG_HOME="$work/none" XDG_CONFIG_DIRS="$work/none" \
  XDG_DATA_DIRS="$work" xdg-mime query default application/x-quizzle-cards)"
[ "$default" = "$id.desktop" ] || fail "xdg-mime names \"$default\" as the card lists' default application"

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
# The desktop opens a card list: `gio open` starts Drillo on it through the entry (Exec=drillo %f). The
# list holds cards, so Ctrl+R (grayed on an empty list) opens a drill over the main window.
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
mkdir "$work/lists"
cp "$root/usr/share/drillo/samples/SPANISH.CRD" "$work/lists/Spanish verbs.crd"
XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work:/usr/share" PATH="$root/usr/bin:$PATH" \
  gio open "$work/lists/Spanish verbs.crd" >"$work/program.log" 2>&1 || fail "gio open of a card list"
timeout 20 xdotool search --sync --onlyvisible --name "Quizzle" >/dev/null 2>&1 || true
settle 2
pid="$(pgrep -f -n "^$root/usr/(bin/\.\./)?lib/drillo/drillo " || true)"
[ -n "$pid" ] || fail "gio open started no Drillo"
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "Spanish verbs.crd" || fail "Drillo was not given the card list"
xdotool key Escape  # the About box, over the opened list
settle
shot gio_opened
xdotool key ctrl+r
settle
shot gio_drill
differ="$(compare -metric AE "$shots/gio_opened.png" "$shots/gio_drill.png" null: 2>&1 || true)"
[ "${differ%% *}" -gt 5000 ] || fail "Ctrl+R drilled nothing: the card list did not open ($differ pixels changed)"
xdotool key Escape
settle

changed="$(find "$root" -newer "$work/unpacked")"
[ -z "$changed" ] || fail "the run wrote under the unpacked /usr: $changed"
echo "PASS: the package validates, and its drillo starts in C:\\DRILLO with the samples and finds its help (screenshots in $shots)"
