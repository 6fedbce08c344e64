#!/bin/sh
# Puts the sample card lists into drive C: as C:\DRILLO\SAMPLES, where the File Open dialog finds them
# when Drillo starts in C:\DRILLO, unless that folder exists already. Prints the host folder of
# C:\DRILLO. Drive C: is $WIN16_PREFIX/drive_c, else $XDG_DATA_HOME/win16/drive_c.
# Usage: install_samples.sh [SAMPLES_FOLDER]   (default: the source tree's samples/)
# The installed Drillo's starter runs it too (as /usr/lib/drillo/install-samples), with the packaged
# samples' folder.
set -eu
samples="${1:-$(cd "$(dirname "$0")/.." && pwd)/samples}"
if [ -n "${WIN16_PREFIX:-}" ]; then
  drive_c="$WIN16_PREFIX/drive_c"
else
  drive_c="${XDG_DATA_HOME:-$HOME/.local/share}/win16/drive_c"
fi
home="$drive_c/DRILLO"
if [ ! -d "$home/SAMPLES" ]; then
  # Copied into a fresh folder first, so a copy cut short never leaves a SAMPLES folder half filled.
  mkdir -p "$home"
  fresh="$(mktemp -d "$home/.SAMPLES.XXXXXX")"
  if ! cp "$samples"/*.CRD "$samples"/*.BMP "$samples"/*.WAV "$fresh/"; then
    rm -rf "$fresh"
    exit 1
  fi
  chmod 755 "$fresh"
  mv "$fresh" "$home/SAMPLES"
fi
echo "$home"
