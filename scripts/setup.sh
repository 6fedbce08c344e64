#!/usr/bin/env bash
# Installs the Debian packages the build needs (those that are missing), then configures and builds one
# preset (default: release). Usage: scripts/setup.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

packages=(build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libmspack-dev
  fonts-liberation fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-ttf libutf8proc-dev
  xvfb xdotool imagemagick x11-utils mscompress desktop-file-utils libglib2.0-bin python3-xdg
  libsqlite3-dev libzip-dev libzstd-dev libjpeg62-turbo-dev libturbojpeg0-dev libgif-dev libmpg123-dev
  libvorbis-dev nettle-dev libexpat1-dev python3 zstd lame vorbis-tools unzip nodejs mnemosyne
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev at-spi2-core dbus-daemon python3-pyatspi
  clang libclang-rt-14-dev clang-format
  dpkg-dev lintian appstream shared-mime-info libxml2-utils xdg-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset "$preset" -G Ninja >/dev/null
cmake --build --preset "$preset"

# The review scheduler's judge: its authors' own scheduler, ts-fsrs from npm, in the build folder. Its
# test skips without it, so a machine that cannot reach npm's registry still builds and tests.
judges="build/$preset/judges"
if [ ! -f "$judges/node_modules/ts-fsrs/package.json" ]; then
  if ! command -v npm >/dev/null; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm >/dev/null 2>&1 || true
  fi
  mkdir -p "$judges"
  if ! (command -v npm >/dev/null && timeout 120 npm install --prefix "$judges" --no-save --no-audit --no-fund ts-fsrs@5 >/dev/null 2>&1); then
    echo "ts-fsrs could not be installed from npm: the scheduler's comparison with it will be skipped"
  fi
fi
