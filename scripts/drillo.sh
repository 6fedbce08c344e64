#!/usr/bin/env bash
# Sets everything up (packages, build) and starts Drillo in a window on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
exec build/release/drillo/drillo "$@"
