#!/usr/bin/env bash
# A screen reader's session for a program under test: one D-Bus session with the AT-SPI bus, speech
# through speech-dispatcher's espeak-ng module into a null sound device, Xvfb with openbox, and Orca
# writing its debug log. Then STORY runs (sourced, with DISPLAY, $work and helpers set) and the speech
# Orca gave is left in $work/speech.txt (copied to OUT).
# Usage: orca_session.sh OUT STORY [ARGS for the story]   (exit 77 when Orca or its helpers are missing)
set -euo pipefail
out="$1"
story="$(realpath "$2")"
shift 2
for tool in orca speech-dispatcher openbox Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${ORCA_SESSION:-}" ]; then
  exec env -u DBUS_SESSION_BUS_ADDRESS ORCA_SESSION=1 dbus-run-session -- "$0" "$out" "$story" "$@"
fi

work="$(mktemp -d)"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher" "$work/orca"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done
speech-dispatcher -d -t 0 >"$work/speechd.log" 2>&1 || true
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1
orca -u "$work/orca" --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
orca_pid=$!
pids+=($orca_pid)
sleep 4

# Orca writes its log late: the speech so far, once it has stopped growing.
speech() {
  local size=-1
  for _ in $(seq 20); do
    local now
    now=$(stat -c %s "$work/orca.log" 2>/dev/null || echo 0)
    [ "$now" = "$size" ] && break
    size=$now
    sleep 0.5
  done
  grep -a "SPEECH OUTPUT" "$work/orca.log" | sed "s/^.*SPEECH OUTPUT: //" || true
}

status=0
source "$story" "$@" || status=$?
sleep 2
speech >"$work/speech.txt"
cp "$work/speech.txt" "$out"
cp "$work/orca.log" "$out.orca.log" 2>/dev/null || true
exit "$status"
