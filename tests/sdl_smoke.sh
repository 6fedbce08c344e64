#!/usr/bin/env bash
# Smoke test of a program on the sdl display driver under a virtual X server (Xvfb, no window manager):
# start it, wait for its window, take a screenshot and check that it is not blank, send keys, run an
# optional check, then ask it to close (Alt+F4) and check that it ends cleanly (exit code 0).
#
# Usage: tests/sdl_smoke.sh [--title PATTERN] [--key KEYS]... [--check COMMAND] [--out DIR] PROGRAM [ARGS...]
#   --title   the host window's title to wait for (a regular expression; default: any window)
#   --key     keys to send once the window is up, in xdotool's names ("Escape", "ctrl+r", "alt+f");
#             may be given more than once
#   --check   a shell command run after the keys, with SMOKE_WINDOW (the X window id), SMOKE_SHOT (the
#             first screenshot), SMOKE_AFTER (one taken after the keys), SMOKE_LOG (the program's output)
#             and DISPLAY set; a non-zero exit fails the smoke test
#   --out     where the screenshots and the log are kept (default: a new temporary folder)
# Needs Xvfb, xdotool and ImageMagick (import, convert).
set -uo pipefail

title=""
keys=()
check=""
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --title) title="$2"; shift 2 ;;
    --key) keys+=("$2"); shift 2 ;;
    --check) check="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --) shift; break ;;
    -*) echo "sdl_smoke: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  sed -n '2,16p' "$0" >&2
  exit 2
fi
program="$1"
shift
if [ ! -x "$program" ]; then
  echo "sdl_smoke: $program is not an executable program" >&2
  exit 2
fi
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "sdl_smoke: $tool is not installed" >&2; exit 2; }
done
for tool in import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: ImageMagick's $tool is not installed"; exit 77; }
done

[ -n "$out" ] || out="$(mktemp -d /tmp/sdlsmoke.XXXXXX)"
mkdir -p "$out"
prefix="$(mktemp -d /tmp/wsXXXXXX)"
log="$out/program.log"
failures=0
fail() { echo "sdl_smoke: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "sdl_smoke: ok: $*"; }

xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$prefix"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the descriptor we give it.
displayfile="$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
if [ ! -s "$displayfile" ]; then
  echo "sdl_smoke: Xvfb did not start (see $out/xvfb.log)" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$displayfile")"

# The program in a fresh platform prefix, on the sdl driver, with no sound server to find.
WIN16_PREFIX="$prefix" WIN16_DRIVER=sdl "$program" "$@" >"$log" 2>&1 &
program_pid=$!

window=""
for _ in $(seq 200); do
  if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
  window="$(xdotool search --onlyvisible --name "${title:-.}" 2>/dev/null | head -n1)"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  fail "no window${title:+ titled \"$title\"} appeared (program output in $log)"
  cat "$log" >&2
  exit 1
fi
pass "window $window \"$(xdotool getwindowname "$window")\" appeared"
# The first picture: a loaded machine may take a while to paint it.
shot="$out/shot.png"
for _ in $(seq 50); do
  sleep 0.2
  import -window root "$shot"
  colours="$(convert "$shot" -format '%k' info: 2>/dev/null)"
  [ "${colours:-0}" -gt 1 ] && break
done
sleep 0.5  # and the rest of it
import -window root "$shot"
colours="$(convert "$shot" -format '%k' info: 2>/dev/null)"
if [ "${colours:-0}" -gt 1 ]; then
  pass "the screenshot $shot is not blank ($colours colours)"
else
  fail "the screenshot $shot is blank"
fi

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
for k in "${keys[@]}"; do
  xdotool key --delay 50 $k
  sleep 0.3
done
after="$out/after.png"
import -window root "$after"

if [ -n "$check" ]; then
  if SMOKE_WINDOW="$window" SMOKE_SHOT="$shot" SMOKE_AFTER="$after" SMOKE_LOG="$log" bash -c "$check"; then
    pass "check: $check"
  else
    fail "check: $check"
  fi
fi

# Asked to close as a user would: Alt+F4, again for each dialog that may be open in front.
for _ in 1 2 3 4 5; do
  kill -0 "$program_pid" 2>/dev/null || break
  current="$(xdotool search --onlyvisible --name . 2>/dev/null | head -n1)"
  [ -n "$current" ] && xdotool windowfocus "$current" 2>/dev/null
  xdotool key alt+F4
  for _ in $(seq 20); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
done
if kill -0 "$program_pid" 2>/dev/null; then
  fail "the program did not end when asked to close"
else
  wait "$program_pid"
  status=$?
  program_pid=""
  if [ "$status" -eq 0 ]; then pass "the program ended cleanly"; else fail "the program ended with status $status"; fi
fi

echo "sdl_smoke: screenshots and log in $out"
if [ "$failures" -eq 0 ]; then echo "sdl_smoke: passed"; else echo "sdl_smoke: $failures failed"; fi
[ "$failures" -eq 0 ]
