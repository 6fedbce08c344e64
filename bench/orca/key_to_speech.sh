# Key press to Orca's speech, Drillo's drill against a GTK 3 dialog (zenity) in the same session,
# alternating (sourced by orca_session.sh): each round activates one window, presses KP_Enter (Orca's
# "where am I", which Orca takes and answers by asking the program) and times the first speech line
# after the press. Prints the medians of ROUNDS rounds.
# Usage: orca_session.sh OUT key_to_speech.sh PATH_TO_DRILLO [ROUNDS]
drillo="$(realpath "$1")"
rounds="${2:-20}"
command -v zenity >/dev/null || { echo "skipped: zenity is not installed"; exit 77; }
cd "$work"
perl -e 'sub side { my ($color, $text) = @_; return pack("CCa21a13a13", $color, 0, $text, "", ""); }
  print pack("v12", 0x0A1D, 100, 4, 1, 0, 12, 0, 4, 0, 0, 4, 4);
  print side(12, "Norway") . side(4, "Oslo") . side(12, "Finland") . side(4, "Helsinki");
  print side(12, "Czechia") . side(4, "Prague") . side(12, "Poland") . side(4, "Warsaw");' >capitals.crd
export WIN16_PREFIX="$work/prefix" WIN16_DRIVER=sdl SDL_AUDIODRIVER=dummy
"$drillo" >"$work/drillo.log" 2>&1 &
pids+=($!)
drillo_window=$(timeout 20 xdotool search --sync --onlyvisible --name Quizzle | head -n1)
sleep 3
for keys in Escape alt+f o; do xdotool key "$keys"; sleep 1; done
xdotool type --delay 60 capitals.crd
for keys in Return ctrl+r; do xdotool key "$keys"; sleep 1.5; done
zenity --question --text "Is Oslo the capital of Norway?" >/dev/null 2>&1 &
pids+=($!)
gtk_window=$(timeout 20 xdotool search --sync --onlyvisible --name Question | head -n1)
sleep 2
: >"$work/presses.txt"
for round in $(seq "$rounds"); do
  for target in drillo gtk; do
    window=$drillo_window
    [ "$target" = gtk ] && window=$gtk_window
    # A key Orca lets through first: Orca takes a window switch right after a key it consumed for a
    # side effect of that key and would not follow it.
    xdotool key shift
    xdotool windowactivate --sync "$window"
    sleep 2
    echo "$target $(date +%H:%M:%S.%N)" >>"$work/presses.txt"
    xdotool key KP_Enter
    sleep 1.5
  done
done
sleep 3
python3 - "$work/presses.txt" "$work/orca.log" <<'PY'
import re, statistics, sys

def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)

presses = [(t, seconds(s[:15])) for t, s in (line.split() for line in open(sys.argv[1]))]
spoken = [seconds(m.group(1)) for m in
          re.finditer(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT", open(sys.argv[2], errors="replace").read(), re.M)]
delays = {"drillo": [], "gtk": []}
for i, (target, at) in enumerate(presses):
    until = presses[i + 1][1] if i + 1 < len(presses) else at + 10
    after = [s for s in spoken if at <= s < until]
    if after:
        delays[target].append((after[0] - at) * 1000)
for target, found in delays.items():
    if found:
        print("%-7s median %6.1f ms  (%d of %d presses spoken; min %.1f, max %.1f)" % (
            target, statistics.median(found), len(found), len(presses) // 2, min(found), max(found)))
    else:
        print("%-7s no speech after any press" % target)
PY
