# Orca's story of Drillo (sourced by orca_session.sh): the About box at start and "where am I", a
# card list opened, a drill front with four answers and its back, a word typed in the card editor,
# a help link chosen with Tab. Usage: orca_session.sh OUT drill_story.sh PATH_TO_DRILLO
drillo="$(realpath "$1")"
cd "$work"
perl -e 'sub side { my ($color, $text) = @_; return pack("CCa21a13a13", $color, 0, $text, "", ""); }
  print pack("v12", 0x0A1D, 100, 4, 1, 0, 12, 0, 4, 0, 0, 4, 4);
  print side(12, "Norway") . side(4, "Oslo");
  print side(12, "Finland") . side(4, "Helsinki");
  print side(12, "Czechia") . side(4, "Prague");
  print side(12, "Poland") . side(4, "Warsaw");' >capitals.crd
export WIN16_PREFIX="$work/prefix" WIN16_DRIVER=sdl SDL_AUDIODRIVER=dummy
mark() { echo "=== $* $(date +%H:%M:%S.%N)" >>"$work/marks.txt"; }
k() { xdotool key --delay 60 "$@"; sleep "${pause:-1.5}"; }
"$drillo" >"$work/drillo.log" 2>&1 &
pids+=($!)
timeout 20 xdotool search --sync --onlyvisible --name Quizzle >/dev/null 2>&1 || true
sleep 4
mark where-am-i; k KP_Enter
mark about-close; k Escape
mark open; k alt+f; k o; xdotool type --delay 60 capitals.crd; k Return
mark drill; pause=3 k ctrl+r
mark where-am-i-drill; pause=3 k KP_Enter
mark title; pause=2 k Insert+KP_Enter
mark flat-review; pause=2 k KP_Up; pause=2 k KP_Right
mark answer; pause=3 k 1
mark back-end; k Escape
mark results-close; k Return
mark editor; k alt+c; k e; k Tab; pause=2.5 k Return
mark type; xdotool type --delay 150 "bonjour"; sleep 1.5; k Left; k Home; k shift+End
mark editor-close; k Escape; k Escape
mark setup; k alt+c; pause=2 k s; k Tab; k Tab; k Tab; k Tab; k Tab; k Tab; k Tab; k Tab; k Down
mark setup-close; k Escape
mark folder; mkdir -p "$work/decks"; k alt+f; pause=2 k o; pause=2 k n; k Tab; k Tab; k Down; xdotool key shift+Tab shift+Tab; sleep 1; xdotool type --delay 80 "decks"; pause=2 k Return
mark folder-close; k Escape
mark help; pause=3 k F1; k Tab; k Tab; pause=3 k Return
mark end; k alt+F4
