#!/usr/bin/env bash
# Drillo on the accessibility bus: a session bus of its own (dbus-run-session), the AT-SPI bus
# launcher, Drillo in Xvfb, and tests/a11y/drillo_a11y.py reading and driving it as a screen reader would.
# Then the bridge stays unloaded (no ATK in the process) with accessibility=0 and with no bus.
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
# The card list the test drills: Complex mode, four answer buttons, the horizontal card, All cards.
perl -e 'sub side { my ($color, $text) = @_; return pack("CCa21a13a13", $color, 0, $text, "", ""); }
  print pack("v12", 0x0A1D, 100, 4, 1, 0, 12, 0, 4, 0, 0, 4, 4);
  print side(12, "Norway") . side(4, "Oslo") . side(12, "Finland") . side(4, "Helsinki");
  print side(12, "Czechia") . side(4, "Prague") . side(12, "Poland") . side(4, "Warsaw");' >capitals.crd
x11_run "Quizzle" "$drillo"
status=0
/usr/bin/python3 "$here/a11y/drillo_a11y.py" || status=$?
shot end
[ "$status" -eq 0 ] || fail "the accessibility test failed (screenshot in $shots/end.png)"
# The card made there was never saved: a signal to quit would ask first, so the program goes for good.
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true

# Whether the running Drillo has loaded the bridge (its module, or ATK).
bridge_loaded() { grep -qE 'libwin16_a11y|libatk' "/proc/$pid/maps"; }
x11_run "Quizzle" "$drillo"
bridge_loaded || fail "Drillo on an accessibility bus has not loaded the bridge"
kill "$pid"
wait "$pid" 2>/dev/null || true
printf '[platform]\naccessibility=0\n' >"$WIN16_PREFIX/platform.ini"
x11_run "Quizzle" "$drillo"
bridge_loaded && fail "accessibility=0, and Drillo has loaded the bridge all the same"
kill "$pid"
wait "$pid" 2>/dev/null || true
rm "$WIN16_PREFIX/platform.ini"
x11_run "Quizzle" env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR "$drillo"
bridge_loaded && fail "with no bus, Drillo has loaded the bridge all the same"
echo "PASS: Drillo on the accessibility bus (screenshots in $shots)"
