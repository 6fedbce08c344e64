#!/usr/bin/env bash
# The accessibility bridge's cost at start: Drillo's first full frame (wall time) and peak memory under
# Xvfb, (a) with no session bus, the bridge off, (b) on a session bus with the AT-SPI bus launcher
# running, the bridge on, (c) on a session bus without it (the bridge asks and stays off), against
# (d) another build's first_frame_drillo (the anchor, e.g. one without the bridge) with no bus. The
# runs alternate a, b, c, d; each row is the median.
# Usage: bench/first_frame/run_first_frame_a11y.sh BUILD_DIR ANCHOR_FIRST_FRAME_DRILLO [RUNS]
set -uo pipefail
if [ -z "${A11Y_BENCH_SESSION:-}" ]; then
  exec env -u DBUS_SESSION_BUS_ADDRESS A11Y_BENCH_SESSION=1 dbus-run-session -- "$0" "$@"
fi
build="$(cd "$1" && pwd)"
anchor="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
runs="${3:-11}"
ours="$build/bench/first_frame/first_frame_drillo"
launcher="${AT_SPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}"
work="$(mktemp -d /tmp/firstframe_a11y.XXXXXX)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy WIN16_PREFIX="$work/prefix" WIN16_DRIVER=sdl
mkdir -p "$WIN16_PREFIX/drive_c/DRILLO"
cd "$WIN16_PREFIX/drive_c/DRILLO"

# -noreset: no reset of the server between runs for the next program to wait for (see run_first_frame.sh).
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1
bus="$DBUS_SESSION_BUS_ADDRESS"
plain_bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/plain.pid")"
pids+=("$(cat "$work/plain.pid")")

# One run of a program: "frame_us end_us KiB" appended to the named file (time_run starts and times it).
one() {
  local file="$1"
  shift
  "$build/bench/first_frame/time_run" "$@" >>"$work/$file" 2>/dev/null
}
no_bus=(env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR -u AT_SPI_BUS_ADDRESS)

for program in "$ours" "$anchor"; do "${no_bus[@]}" "$program" >/dev/null 2>&1; done  # warm-up
"$ours" >/dev/null 2>&1
for _ in $(seq 1 "$runs"); do
  one off "${no_bus[@]}" "$ours"
  one on env DBUS_SESSION_BUS_ADDRESS="$bus" "$ours"
  one plain env DBUS_SESSION_BUS_ADDRESS="$plain_bus" "$ours"
  one anchor "${no_bus[@]}" "$anchor"
done

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
row() {
  printf '| %s | %s ms | %s MiB |\n' "$1" "$(awk '{printf "%.1f\n", $1 / 1000}' "$work/$2" | median)" \
    "$(awk '{printf "%.1f\n", $3 / 1024}' "$work/$2" | median)"
}
echo "First full frame at 1024x768 (median of $runs, alternating)"
echo "| Drillo | first frame | peak memory |"
echo "|---|---|---|"
row "anchor ($anchor), no bus" anchor
row "with the bridge, no bus" off
row "with the bridge, accessibility bus present" on
row "with the bridge, a session bus without accessibility" plain
