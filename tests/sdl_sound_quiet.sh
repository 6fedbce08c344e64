#!/usr/bin/env bash
# A sound in a real X display (Xvfb) on SDL's disk audio device, which writes what it plays to a file:
# the whole sound is played, then the device is closed — the file stops growing and the program has no
# audio thread left — while the program sits idle.
# Usage: tests/sdl_sound_quiet.sh CHIME_PROGRAM
set -uo pipefail
program="$1"
work="$(mktemp -d /tmp/sdlsound.XXXXXX)"
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "sdl_sound_quiet: FAIL: $*" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
export WIN16_PREFIX="$work/prefix" WIN16_DRIVER=sdl SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# 0.3 s of a 440 Hz tone, 16-bit mono at 22050 Hz, in the prefix's drive C:.
mkdir -p "$WIN16_PREFIX/drive_c"
python3 - "$WIN16_PREFIX/drive_c/TONE.WAV" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
    w.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 22050))) for i in range(6615)))
PY

"$program" 'C:\TONE.WAV' >"$work/log" 2>&1 &
pid=$!
xdotool search --sync --onlyvisible --name '^Chime$' >/dev/null 2>&1 || fail "no window"

# The device plays 44100 Hz stereo 16-bit: 0.3 s is 52,920 bytes, in buffers of 4096.
size() { stat -c %s "$work/played.raw" 2>/dev/null || echo 0; }
last=-1
for _ in $(seq 1 60); do
  now="$(size)"
  [ "$now" -gt 52000 ] && [ "$now" = "$last" ] && break
  last="$now"
  sleep 0.1
done
played="$(size)"
[ "$played" -ge 52920 ] || fail "only $played bytes were played"
[ "$played" -le $((52920 + 8 * 4096)) ] || fail "$played bytes: the device went on after the sound"
sleep 1
[ "$(size)" = "$played" ] || fail "the device still writes while nothing sounds"
threads="$(ls /proc/$pid/task | wc -l)"
[ "$threads" = 1 ] || fail "$threads threads: the audio device is still open"
kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/log")"
echo "sdl_sound_quiet: ok: $played bytes played, then quiet"
