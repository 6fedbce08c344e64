#!/usr/bin/env bash
# Sets everything up (packages, build, the demo install disk) as scripts/drillo.sh does, then runs
# Brevix on the demo disk: it installs Drillo into C:\QUIZZLE, makes the Quizzle group (in the
# Program Manager stand-in and in the desktop's application menu) and writes Drillo's colours.
# Drive A: is mapped to the demo disk while Brevix runs; the platform settings are put back after.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
scripts/setup.sh release
disk="$root/build/release/demo/disk"
[ -f "$disk/BREVIX.INI" ] || { echo "brevix-demo: no demo disk in $disk" >&2; exit 1; }

settings="${WIN16_PREFIX:-${XDG_CONFIG_HOME:-$HOME/.config}/win16}"
ini="$settings/platform.ini"
mkdir -p "$settings"
saved=""
if [ -f "$ini" ]; then
  saved="$(mktemp)"
  cp "$ini" "$saved"
fi
restore() {
  if [ -n "$saved" ]; then mv "$saved" "$ini"; else rm -f "$ini"; fi
}
trap restore EXIT

# A=<disk> in section [drives], replacing an A= that is there.
awk -v disk="$disk" '
  function put() { if (!done) { print "A=" disk; done = 1 } }
  /^[ \t]*\[/ { if (in_drives) put(); in_drives = tolower($0) ~ /^[ \t]*\[drives\]/ }
  in_drives && tolower($0) ~ /^[ \t]*a[ \t]*=/ { put(); next }
  { print }
  END { if (!done) { if (!in_drives) print "[drives]"; put() } }
' "${saved:-/dev/null}" > "$ini"

cd "$disk"
"$root/build/release/brevix/brevix" "$@"
