#!/usr/bin/env bash
# Whole-program figures of the sdl driver under Xvfb: the first full frame (wall time from the start
# to the frame on the X server; and to the process's end, which adds how long it takes to end) and
# peak memory at 1024x768 and 1920x1080 of Drillo through the window frame buffer beside a bare SDL window through
# its window surface, and of Drillo's renderer fallback beside a bare SDL window through a renderer;
# each program alternates with its anchor run by run, and each figure is the median of RUNS runs. A
# bare Xlib window is measured too. Then Drillo's idle CPU over 10 s and the CPU of 40 resizes.
# Usage: bench/first_frame/run_first_frame.sh BUILD_DIR [RUNS] [DRILLO_TO_COMPARE]
#   BUILD_DIR          a release build (build/release)
#   RUNS               runs of each program and of its anchor (default 11, at least 11)
#   DRILLO_TO_COMPARE  another drillo binary (an older build) whose idle and resize costs are measured too
set -uo pipefail
build="$1"
runs="${2:-11}"
[ "$runs" -lt 11 ] && runs=11
other="${3:-}"
work="$(mktemp -d /tmp/firstframe.XXXXXX)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy WIN16_PREFIX="$work/prefix" WIN16_DRIVER=sdl
# Started in C:\DRILLO, as scripts/drillo.sh starts it: the folders on the way to the working directory
# are listed at start, and a crowded /tmp or build folder would be timed instead of the program.
build="$(cd "$build" && pwd)"
bin="$build/bench/first_frame"
[ -n "$other" ] && other="$(cd "$(dirname "$other")" && pwd)/$(basename "$other")"
mkdir -p "$WIN16_PREFIX/drive_c/DRILLO"
cd "$WIN16_PREFIX/drive_c/DRILLO"

start_x() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -f "$work/display"
  # -noreset: an X server left by its last client resets itself, and the next program would wait for
  # that (30 ms here); a desktop's server has other clients and never does.
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
  printf '[platform]\nwidth=%s\nheight=%s\n' "$1" "$2" >"$WIN16_PREFIX/platform.ini"
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# One run of a command, appended to a file: the microseconds to its first frame (it says "shown"
# once the frame is on the X server) and to its end, and its peak KiB. time_run starts it and waits
# for it, so no other process's start (a `date`, /usr/bin/time) is in the figures.
one_run() {
  local out="$1"
  shift
  "$bin/time_run" "$@" >>"$out" 2>/dev/null
}

ms_of() { awk '{printf "%.1f\n", $1 / 1000}' "$1" | median; }
end_ms_of() { awk '{printf "%.1f\n", $2 / 1000}' "$1" | median; }
mib_of() { awk '{printf "%.1f\n", $3 / 1024}' "$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2fx", a / b}'; }

# A program and its anchor, run by turns (the order turning at every round) after one warm-up each:
# two rows of medians, and the program's ratios to its anchor.
#   pair NAME ANCHOR_NAME PROGRAM... -- ANCHOR...
pair() {
  local name="$1" anchor_name="$2"
  shift 2
  local -a program=() anchor=()
  while [ "$1" != "--" ]; do program+=("$1"); shift; done
  shift
  anchor=("$@")
  "${program[@]}" >/dev/null 2>&1
  "${anchor[@]}" >/dev/null 2>&1
  : >"$work/program"
  : >"$work/anchor"
  for i in $(seq 1 "$runs"); do
    if (( i % 2 )); then
      one_run "$work/program" "${program[@]}"
      one_run "$work/anchor" "${anchor[@]}"
    else
      one_run "$work/anchor" "${anchor[@]}"
      one_run "$work/program" "${program[@]}"
    fi
  done
  local ms end mib ams aend amib
  ms="$(ms_of "$work/program")" end="$(end_ms_of "$work/program")" mib="$(mib_of "$work/program")"
  ams="$(ms_of "$work/anchor")" aend="$(end_ms_of "$work/anchor")" amib="$(mib_of "$work/anchor")"
  printf '| %s | %s ms | %s ms | %s MiB | %s | %s | %s |\n' "$name" "$ms" "$end" "$mib" "$(ratio "$ms" "$ams")" \
    "$(ratio "$end" "$aend")" "$(ratio "$mib" "$amib")"
  printf '| %s | %s ms | %s ms | %s MiB | anchor | anchor | anchor |\n' "$anchor_name" "$ams" "$aend" "$amib"
}

for size in "1024 768" "1920 1080"; do
  set -- $size
  start_x "$1" "$2"
  echo
  echo "First full frame at $1x$2 (medians of $runs runs, each program alternating with its anchor)"
  echo "| program | first frame | process ended | peak memory | frame vs anchor | end vs anchor | memory vs anchor |"
  echo "|---|---|---|---|---|---|---|"
  pair "Drillo, window frame buffer" "bare SDL window, window surface" "$bin/first_frame_drillo" -- \
    "$bin/first_frame_sdl" surface "$1" "$2"
  WIN16_PRESENT=renderer pair "Drillo, renderer fallback" "bare SDL window, renderer" "$bin/first_frame_drillo" -- \
    "$bin/first_frame_sdl" renderer "$1" "$2"
  if [ -x "$bin/first_frame_xlib" ]; then
    : >"$work/xlib"
    for _ in $(seq 1 "$runs"); do one_run "$work/xlib" "$bin/first_frame_xlib" "$1" "$2"; done
    printf '| bare Xlib window | %s ms | %s ms | %s MiB | | | |\n' "$(ms_of "$work/xlib")" "$(end_ms_of "$work/xlib")" \
      "$(mib_of "$work/xlib")"
  fi
done

# CPU ticks (1/100 s) a process has used.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Idle CPU over 10 s and the CPU of 40 resizes of the host window, for one drillo binary.
idle_and_resize() {
  local name="$1" program="$2" pid window before after
  "$program" >/dev/null 2>&1 &
  pid=$!
  window="$(xdotool search --sync --onlyvisible --name '^Quizzle$' 2>/dev/null | head -1)"
  sleep 2
  before="$(ticks "$pid")"
  sleep 10
  after="$(ticks "$pid")"
  printf '| %s | idle: %s ms CPU in 10 s' "$name" "$(( (after - before) * 10 ))"
  before="$(ticks "$pid")"
  for i in $(seq 1 40); do
    xdotool windowsize "$window" $((800 + (i % 2) * 200)) $((600 + (i % 2) * 150)) >/dev/null 2>&1
    sleep 0.05
  done
  sleep 1
  after="$(ticks "$pid")"
  printf ' | 40 resizes: %s ms CPU | threads: %s |\n' "$(( (after - before) * 10 ))" "$(ls /proc/$pid/task | wc -l)"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

start_x 1024 768
rm -f "$WIN16_PREFIX/platform.ini"
echo
echo "Idle and resizing (1024x768, SDL_AUDIODRIVER=dummy)"
idle_and_resize "Drillo, window frame buffer" "$build/drillo/drillo"
WIN16_PRESENT=renderer idle_and_resize "Drillo, renderer fallback" "$build/drillo/drillo"
[ -n "$other" ] && idle_and_resize "Drillo to compare ($other)" "$other"
exit 0
