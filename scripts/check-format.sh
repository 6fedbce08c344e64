#!/usr/bin/env bash
# Fails when a tracked C++ source differs from the style of the root .clang-format, naming each place.
# Usage: scripts/check-format.sh [files...] (default: every tracked .cpp and .h)
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
"$format" --style=file --dry-run -Werror "${files[@]}"
