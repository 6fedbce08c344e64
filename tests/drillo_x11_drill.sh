# Shared by the Xvfb tests that drill a card list of their own; source it after x11_test_lib.sh. It gives:
#   write_cards FILE CODE    a card list file: the perl CODE prints it, with text(string, width) and
#                            side(colour, text[, bitmap, wave]) at hand for the fields of a card's side
#   open_cards NAME          with Drillo just started: Escape closes its About box, and NAME typed into
#                            File, Open opens the card list (the dialog's screenshot is open_dialog)
#   results_close KEY        the Results dialog is on the screen (screenshot results), and KEY closes it

write_cards() {
  perl -e 'sub text { my ($s, $n) = @_; return pack("a$n", $s); }
           sub side { my ($color, $text, $bmp, $wav) = @_;
                      return pack("CC", $color, 0) . text($text, 21) . text($bmp // "", 13) . text($wav // "", 13); }' \
    -e "$2" >"$1"
}

open_cards() {
  xdotool key Escape
  settle
  xdotool key alt+f
  settle 0.5
  xdotool key o
  settle
  shot open_dialog
  xdotool type --delay 30 "$1"
  xdotool key Return
  settle
}

# The Results dialog is told by its dark blue caption in the middle of the screen.
results_close() {
  shot results
  [ "$(count results "#000080" 600 400 212 200)" -gt 500 ] || fail "no Results dialog after the drill"
  xdotool key "$1"
  settle
  shot after_results
  [ "$(count after_results "#000080" 600 400 212 200)" -lt 100 ] || fail "the Results dialog did not close"
}
