#!/usr/bin/env bash
# Puts the sample card lists (samples/) into drive C: as C:\DRILLO\SAMPLES, where the File Open dialog
# finds them when Drillo starts in C:\DRILLO, unless that folder exists already. Prints the host folder
# of C:\DRILLO. Drive C: is $WIN16_PREFIX/drive_c, else $XDG_DATA_HOME/win16/drive_c.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${WIN16_PREFIX:-}" ]; then
  drive_c="$WIN16_PREFIX/drive_c"
else
  drive_c="${XDG_DATA_HOME:-$HOME/.local/share}/win16/drive_c"
fi
home="$drive_c/DRILLO"
if [ ! -d "$home/SAMPLES" ]; then
  mkdir -p "$home/SAMPLES"
  cp "$here"/samples/*.CRD "$here"/samples/*.BMP "$here"/samples/*.WAV "$home/SAMPLES/"
fi
echo "$home"
