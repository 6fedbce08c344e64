#!/usr/bin/env bash
# Whole-program figures of the sdl driver under Xvfb, started as on a desktop: one session bus up
# (started here, as a desktop session has one) and no accessibility bus on it (a desktop without a
# screen reader), for Drillo and its anchors alike. At 1024x768 and 1920x1080, Drillo through the
# window frame buffer beside a bare SDL window through its window surface, and Drillo's renderer
# fallback beside a bare SDL window through a renderer; each program alternates with its anchor run by
# run (the order turning each round). Per run (time_run): the first full frame (wall time from the
# start to the frame on the X server) and the process's end, the CPU (user + system) of the whole
# process tree, the peak memory the tree was charged (a memory control group of its own; where none can
# be made, the largest process's peak resident set) and that largest resident set. Per pair: the
# medians, and the ratio of each round's program to the same round's anchor, median (min-max). Both
# programs leave the same way, through exit() right after their first frame. A bare Xlib window is
# measured too. Then Drillo's idle CPU over 10 s and the CPU of 40 resizes. Processes left behind by
# any run are counted (time_run kills them), and the script checks that no dbus-daemon, dbus-launch
# or AT-SPI process is running after it that was not before.
# With --switches, Drillo through the window frame buffer also runs with each speed feature named
# switched (platform.ini's [debug] NAME=0 for NAME, NAME=1 for NAME=1, a feature off by default; "a+b"
# switches both at once) in the same rounds, the order turning, and each feature's share is printed:
# switched over the default, per round, and switched over the anchor.
# Usage: bench/first_frame/run_first_frame.sh BUILD_DIR [RUNS] [--switches A,B,...] [DRILLO_TO_COMPARE]
#   BUILD_DIR          a release build (build/release)
#   RUNS               runs of each program and of its anchor (default 11, at least 11)
#   --switches         speed features to switch one at a time: font_child, glyph_rows_store,
#                      folder_notices, font_answers_store (on by default) off; frame_pages=1 on
#   DRILLO_TO_COMPARE  another drillo binary (an older build) whose idle and resize costs are measured too
set -uo pipefail
build="$1"
shift
runs=11
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then runs="$1"; shift; fi
[ "$runs" -lt 11 ] && runs=11
switches=()
if [ $# -gt 1 ] && [ "$1" = "--switches" ]; then
  IFS=',' read -r -a switches <<<"$2"
  shift 2
fi
for s in "${switches[@]}"; do
  [[ "$s" =~ ^[a-z_]+(=[01])?(\+[a-z_]+(=[01])?)*$ ]] || { echo "not a switch: $s" >&2; exit 2; }
done
other="${1:-}"
work="$(mktemp -d /tmp/firstframe.XXXXXX)"
xvfb_pid=""
bus_pid=""
# The processes a start could leave behind (a bus started for a program that found none, the AT-SPI
# bus and registry) that were started from this script's runs: they carry its WIN16_PREFIX.
bus_processes() {
  local pid
  # By /proc and not pgrep: pgrep matches nothing at all with a pattern longer than 15 characters.
  for pid in $(grep -lEx 'dbus-daemon|dbus-launch|at-spi-bus-laun|at-spi2-registr' /proc/[0-9]*/comm 2>/dev/null |
    cut -d/ -f3); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WIN16_PREFIX=$WIN16_PREFIX" && echo "$pid"
  done
}
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy WIN16_PREFIX="$work/prefix" WIN16_DRIVER=sdl
# One session bus for every run, as a desktop has: without one SDL_Init forks dbus-launch, which
# leaves a dbus-daemon behind for each program started. No accessibility bus on it (nothing here
# asks for org.a11y.Bus to be started, and none is given directly): Drillo asks the bus whether there
# is one, finds none, and loads no bridge; SDL does not look for one.
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_PID
DBUS_SESSION_BUS_ADDRESS="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")"
bus_pid="$(cat "$work/bus.pid")"
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] && [ -n "$bus_pid" ] || { echo "cannot start a session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS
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

# One run of a command, appended to a file: time_run's line (see time_run.cpp). time_run starts it and
# waits for it and its tree, so no other process's start (a `date`, /usr/bin/time) is in the figures.
left_behind=0
one_run() {
  local out="$1"
  shift
  "$bin/time_run" "$@" >>"$out" 2>/dev/null
  left_behind=$((left_behind + $(tail -1 "$out" | awk '{print $6 + 0}')))
}

# The median of a column of a run file, scaled: column DIVISOR.
col() { awk -v c="$2" -v d="$3" '{printf "%.1f\n", $c / d}' "$1" | median; }
# The tree's memory (column 5), or the largest resident set (column 3) where no group could be made.
mem_col() { awk '$5 < 0 {none = 1} END {print none ? 3 : 5}' "$1"; }
# "median (min-max)" of the ratios of each round's program run to the same round's anchor run.
pair_ratio() {
  paste -d' ' "$1" "$2" | awk -v c="$3" -v n="$4" '{print $c / $(c + n)}' | sort -g |
    awk '{a[NR]=$1} END {printf "%.2fx (%.2f-%.2f)", a[int((NR+1)/2)], a[1], a[NR]}'
}

# Runs a command with the speed features named ("a+b=1") switched, a bare name off: platform.ini
# gains a [debug] section for that run only.
with_off() {
  local names="$1" ini="$WIN16_PREFIX/platform.ini"
  shift
  cp "$ini" "$work/platform.ini.on"
  { printf '[debug]\n'; tr '+' '\n' <<<"$names" | sed '/=/!s/$/=0/'; } >>"$ini"
  "$@"
  mv "$work/platform.ini.on" "$ini"
}
pair_switches=()

# A program and its anchor, run by turns (the order turning at every round) after one warm-up each:
# two rows of medians, then the program's ratios to its anchor.
#   pair NAME ANCHOR_NAME PROGRAM... -- ANCHOR...
pair() {
  local name="$1" anchor_name="$2"
  shift 2
  local -a program=() anchor=()
  while [ "$1" != "--" ]; do program+=("$1"); shift; done
  shift
  anchor=("$@")
  "$bin/time_run" "${program[@]}" >/dev/null 2>&1
  "$bin/time_run" "${anchor[@]}" >/dev/null 2>&1
  : >"$work/program"
  : >"$work/anchor"
  # The slots of a round: the program, its anchor and the program with each switch off; each round
  # starts one slot further on.
  local -a slots=(program anchor)
  local s k
  for k in "${!pair_switches[@]}"; do
    slots+=("off$k")
    : >"$work/off$k"
    with_off "${pair_switches[$k]}" "$bin/time_run" "${program[@]}" >/dev/null 2>&1
  done
  for i in $(seq 1 "$runs"); do
    for j in $(seq 0 $(( ${#slots[@]} - 1 ))); do
      s="${slots[$(( (i + j) % ${#slots[@]} ))]}"
      case "$s" in
        program) one_run "$work/program" "${program[@]}" ;;
        anchor) one_run "$work/anchor" "${anchor[@]}" ;;
        *) with_off "${pair_switches[${s#off}]}" one_run "$work/$s" "${program[@]}" ;;
      esac
    done
  done
  local m
  m="$(mem_col "$work/program")"
  [ "$(mem_col "$work/anchor")" = 3 ] && m=3
  for row in "$name:program" "$anchor_name:anchor"; do
    local file="$work/${row##*:}"
    printf '| %s | %s ms | %s ms | %s ms | %s MiB | %s MiB |\n' "${row%:*}" "$(col "$file" 1 1000)" \
      "$(col "$file" 2 1000)" "$(col "$file" 4 1000)" "$(col "$file" "$m" 1024)" "$(col "$file" 3 1024)"
  done
  # The columns of a pasted line: the program's 1-6, the anchor's 7-12.
  printf '| %s vs anchor | %s | %s | %s | %s | %s |\n' "$name" "$(pair_ratio "$work/program" "$work/anchor" 1 6)" \
    "$(pair_ratio "$work/program" "$work/anchor" 2 6)" "$(pair_ratio "$work/program" "$work/anchor" 4 6)" \
    "$(pair_ratio "$work/program" "$work/anchor" "$m" 6)" "$(pair_ratio "$work/program" "$work/anchor" 3 6)"
  for k in "${!pair_switches[@]}"; do
    local off="$work/off$k" what
    what="$(tr '+' '\n' <<<"${pair_switches[$k]}" | sed -e 's/=1$/ on/' -e 's/=0$//' -e '/ on$/!s/$/ off/' | paste -sd,)"
    printf '| %s, %s | %s ms | %s ms | %s ms | %s MiB | %s MiB |\n' "$name" "$what" "$(col "$off" 1 1000)" \
      "$(col "$off" 2 1000)" "$(col "$off" 4 1000)" "$(col "$off" "$m" 1024)" "$(col "$off" 3 1024)"
    printf '| %s: vs default (its share) | %s | %s | %s | %s | %s |\n' "$what" "$(pair_ratio "$off" "$work/program" 1 6)" \
      "$(pair_ratio "$off" "$work/program" 2 6)" "$(pair_ratio "$off" "$work/program" 4 6)" \
      "$(pair_ratio "$off" "$work/program" "$m" 6)" "$(pair_ratio "$off" "$work/program" 3 6)"
    printf '| %s: vs anchor | %s | %s | %s | %s | %s |\n' "$what" "$(pair_ratio "$off" "$work/anchor" 1 6)" \
      "$(pair_ratio "$off" "$work/anchor" 2 6)" "$(pair_ratio "$off" "$work/anchor" 4 6)" \
      "$(pair_ratio "$off" "$work/anchor" "$m" 6)" "$(pair_ratio "$off" "$work/anchor" 3 6)"
  done
}

for size in "1024 768" "1920 1080"; do
  set -- $size
  start_x "$1" "$2"
  echo
  echo "First full frame at $1x$2 (medians of $runs runs, each program alternating with its anchor; ratios per round)"
  echo "| program | first frame | process ended | CPU of the tree | memory of the tree | largest resident set |"
  echo "|---|---|---|---|---|---|"
  pair_switches=("${switches[@]}")
  pair "Drillo, window frame buffer" "bare SDL window, window surface" "$bin/first_frame_drillo" -- \
    "$bin/first_frame_sdl" surface "$1" "$2"
  pair_switches=()
  WIN16_PRESENT=renderer pair "Drillo, renderer fallback" "bare SDL window, renderer" "$bin/first_frame_drillo" -- \
    "$bin/first_frame_sdl" renderer "$1" "$2"
  if [ -x "$bin/first_frame_xlib" ]; then
    : >"$work/xlib"
    for _ in $(seq 1 "$runs"); do one_run "$work/xlib" "$bin/first_frame_xlib" "$1" "$2"; done
    m="$(mem_col "$work/xlib")"
    printf '| bare Xlib window | %s ms | %s ms | %s ms | %s MiB | %s MiB |\n' "$(col "$work/xlib" 1 1000)" \
      "$(col "$work/xlib" 2 1000)" "$(col "$work/xlib" 4 1000)" "$(col "$work/xlib" "$m" 1024)" "$(col "$work/xlib" 3 1024)"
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
kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
kill "$bus_pid" 2>/dev/null
for _ in $(seq 1 100); do kill -0 "$bus_pid" 2>/dev/null || break; sleep 0.02; done
bus_pid=""
echo
echo "Processes left behind by the timed runs (killed by time_run): $left_behind"
left="$(bus_processes)"
if [ -n "$left" ]; then
  echo "Bus processes started from here still running: $(echo $left)"
  exit 1
fi
echo "No bus process started from here is left running."
exit 0
