# Shared by the tests that run a program in a real X display (Xvfb), drive it only with xdotool and
# read it only through screenshots. Source it once `shots` names the screenshot folder. It makes `work`
# (a temporary folder holding the platform prefix, removed at exit), exports the platform's and SDL's
# settings, and gives:
#   x11_start [WIDTHxHEIGHT]     a display of our own (Xvfb picks a free number), exported as DISPLAY
#   fail TEXT                    prints FAIL and the text (and $work/program.log, if any); ends the test
#   shot NAME                    a screenshot of the whole screen as $shots/NAME.png
#   count NAME COLOUR W H X Y    the number of pixels of one colour in a region of a screenshot
#   settle [SECONDS]             lets the program paint
#   x11_run TITLE PROGRAM [ARGS]  starts the program (its output in $work/program.log, its pid in `pid`),
#                                waits for a visible window whose name matches TITLE and lets it paint
#   x11_end NAME KEY [LABEL]     presses KEY (xdotool's name; LABEL in the messages), then fails unless
#                                the program in `pid`, called NAME, ends within 5 s and with 0
# The program the test starts goes in `pid` (more of them in `pids`); they are ended at exit.

# Screenshots are taken and read with ImageMagick: without it the test is skipped (CTest: code 77).
for tool in import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: ImageMagick's $tool is not installed"; exit 77; }
done

mkdir -p "$shots"
work="$(mktemp -d)"
export WIN16_PREFIX="$work/prefix"
# The desktop's menu folders in the scratch folder too, so no run touches the user's menu.
export XDG_DATA_HOME="$WIN16_PREFIX/xdg/data" XDG_CONFIG_HOME="$WIN16_PREFIX/xdg/config"
export WIN16_DRIVER=sdl
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"  # the X and font libraries keep memory to the end

pid=""
pids=()
x11_server=""
x11_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$x11_server" ] && kill "$x11_server" 2>/dev/null || true
  rm -rf "$work"
}
trap x11_cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -f "$work/program.log" ]; then cat "$work/program.log"; fi
  exit 1
}

x11_start() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  x11_server=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

shot() { import -window root "$shots/$1.png"; }

# The region against a plain one of the colour: pixels with no difference at all are counted, whatever
# the colour (black and white included).
count() {
  convert "$shots/$1.png" -crop "$3x$4+$5+$6" +repage \( +clone -fill "$2" -colorize 100 \) \
    -compose difference -composite -grayscale Rec709Luminance -threshold 0 -negate \
    -format "%[fx:round(mean*w*h)]" info:
}

settle() { sleep "${1:-1}"; }

x11_run() {
  local title="$1"
  shift
  "$@" >"$work/program.log" 2>&1 &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "$title" >/dev/null 2>&1 || true
  settle 2
  kill -0 "$pid" 2>/dev/null || fail "$(basename "$1") did not start"
}

x11_end() {
  xdotool key "$2"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$1 is still running after ${3:-$2}"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "$1 ended with $status"
}
