#!/usr/bin/env bash
# Sets everything up (packages, build) and starts Drillo in a window on this desktop, in C:\DRILLO,
# with the sample card lists in C:\DRILLO\SAMPLES; a card list named on the command line opens at
# start.
set -euo pipefail
# A card list named by a host path that exists here: made absolute before the directory changes.
if [ $# -ge 1 ] && [ -e "$1" ]; then
  list="$(readlink -f -- "$1")"
  shift
  set -- "$list" "$@"
fi
cd "$(dirname "$0")/.."
root="$(pwd)"
scripts/setup.sh release
home="$(scripts/install_samples.sh)"
cd "$home"
exec "$root/build/release/drillo/drillo" "$@"
