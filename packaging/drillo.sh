#!/bin/sh
# Starts the installed Drillo as scripts/drillo.sh starts it from a source tree: the first time, the
# sample card lists go into C:\DRILLO\SAMPLES; Drillo then starts in C:\DRILLO, where File Open finds
# them. Everything is found beside this file (bin/ -> ../lib/drillo, ../share/drillo), so an unpacked
# package runs where it lies. A home where the samples cannot be put still gets Drillo, started here.
set -eu
prefix="$(dirname "$(readlink -f "$0")")/.."
if home="$("$prefix/lib/drillo/install-samples" "$prefix/share/drillo/samples")"; then
  cd "$home"
else
  echo "drillo: the sample card lists could not be put into drive C:" >&2
fi
exec "$prefix/lib/drillo/drillo" "$@"
