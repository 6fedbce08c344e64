#!/usr/bin/env bash
# Builds the release preset and makes the Debian package of it with CPack:
# build/release/drillo_<version>_<arch>.deb (install it with `apt install ./build/release/drillo_…deb`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
cd build/release
rm -f drillo_*.deb
cpack
echo "Package: $(ls "$PWD"/drillo_*.deb)"
