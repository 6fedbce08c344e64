#!/bin/sh
# Starts the installed Drillo as scripts/drillo.sh starts it from a source tree: the first time, the
# sample card lists go into C:\DRILLO\SAMPLES; Drillo then starts in C:\DRILLO, where File Open finds
# them, and opens the card list named on its command line. Everything is found beside this file
# (bin/ -> ../lib/drillo, ../share/drillo), so an unpacked package runs where it lies. A home where
# the samples cannot be put still gets Drillo, started here.
set -eu
prefix="$(dirname "$(readlink -f "$0")")/.."
# A card list named by a host path that exists here: made absolute, as Drillo starts elsewhere. Any
# other name is a DOS path, for Drillo to find from C:\DRILLO.
if [ $# -ge 1 ] && [ -e "$1" ]; then
  list="$(readlink -f -- "$1")"
  shift
  set -- "$list" "$@"
fi
if home="$("$prefix/lib/drillo/install-samples" "$prefix/share/drillo/samples")"; then
  cd "$home"
else
  echo "drillo: the sample card lists could not be put into drive C:" >&2
fi
exec "$prefix/lib/drillo/drillo" "$@"
