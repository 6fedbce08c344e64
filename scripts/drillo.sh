#!/usr/bin/env bash
# Sets everything up (packages, build) and starts Drillo in a window on this desktop, in C:\DRILLO,
# with the sample card lists in C:\DRILLO\SAMPLES.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
scripts/setup.sh release
home="$(scripts/install_samples.sh)"
cd "$home"
exec "$root/build/release/drillo/drillo" "$@"
