#!/usr/bin/env bash
# Drillo on the accessibility bus: a session bus of its own (dbus-run-session), the AT-SPI bus
# launcher, Drillo in Xvfb, and tests/a11y/drillo_a11y.py reading and driving it as a screen reader would.
# Usage: drillo_a11y_x11.sh PATH_TO_DRILLO [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

drillo="$(realpath "$1")"
shots="${2:-$(mktemp -d)}"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${A11Y_TEST_SESSION:-}" ]; then
  # A session bus of our own; the script runs again inside it.
  exec env -u DBUS_SESSION_BUS_ADDRESS A11Y_TEST_SESSION=1 dbus-run-session -- "$0" "$@"
fi
source "$here/x11_test_lib.sh"
x11_start

"${AT_SPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done

cd "$work"
x11_run "Quizzle" "$drillo"
status=0
/usr/bin/python3 "$here/a11y/drillo_a11y.py" || status=$?
shot end
[ "$status" -eq 0 ] || fail "the accessibility test failed (screenshot in $shots/end.png)"
echo "PASS: Drillo on the accessibility bus (screenshots in $shots)"
