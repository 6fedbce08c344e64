#!/usr/bin/env bash
# A disk that installs C:\APP\RUN.EXE (a shell script) and names it as a program line: the program
# Brevix starts writes outside the prefix. Confined (the default), the kernel's ruleset binds the
# program too: nothing outside changes, while drive C: and the temporary folder stay writable. With
# confine=0 the disk is trusted and the program writes where it likes. Where the kernel has no
# Landlock (WIN16_LANDLOCK_ABI=0 pretends so) the debug output says so once, and only Brevix's own
# check is left, which a program it starts does not pass through. The /LOG file lies outside the
# prefix and is opened before the confinement: it gets every line, the last one too.
# Usage: brevix_confined_program.sh BREVIX
set -euo pipefail

brevix="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY WIN16_DRIVER
export WIN16_PREFIX="$work/prefix" TMPDIR="$work/tmp" WIN16_DEBUG=1
export XDG_DATA_HOME="$WIN16_PREFIX/xdg/data" XDG_CONFIG_HOME="$WIN16_PREFIX/xdg/config"
mkdir -p "$work/disk" "$work/outside" "$TMPDIR" "$WIN16_PREFIX"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cat >"$work/disk/RUN.EXE" <<SCRIPT
#!/bin/sh
echo escaped 2>/dev/null >"$work/outside/ESCAPED"
mkdir "$work/outside/MADE" 2>/dev/null
echo temporary >"$TMPDIR/RUN.TMP"
echo done >"\$WIN16_PREFIX/drive_c/APP/DONE"
SCRIPT
chmod +x "$work/disk/RUN.EXE"
printf '@@VER@@=1.2\r\nConfined program\r\nRED\r\nA:\\\r\nC:\\APP\r\n1\r\nRUN.EXE\r\n@@STOP@@\r\n@@NONE@@\r\n1\r\n@@DIR@@\\RUN.EXE\r\n' \
    >"$work/disk/BREVIX.INI"

# case: confine setting, WIN16_LANDLOCK_ABI (empty: the kernel's own), whether the program gets out.
while read -r confine abi escapes; do
    rm -rf "$WIN16_PREFIX/drive_c/APP" "$work/outside"/* "$TMPDIR"/*
    printf '[drives]\nA=%s\n[brevix]\nconfine=%s\n' "$work/disk" "$confine" >"$WIN16_PREFIX/platform.ini"
    [ "$abi" = "-" ] && unset WIN16_LANDLOCK_ABI || export WIN16_LANDLOCK_ABI="$abi"
    code=0
    (cd "$work/disk" && timeout 60 "$brevix" /VERYSILENT "/LOG=$work/install.log") >"$work/out.txt" 2>&1 || code=$?
    [ "$code" -eq 0 ] || { cat "$work/out.txt"; fail "confine=$confine abi=$abi: brevix gave $code"; }
    grep -q 'program C:\\APP\\RUN.EXE started' "$work/install.log" || fail "confine=$confine: RUN.EXE was not started"
    tr -d '\r' <"$work/install.log" | tail -n1 | grep -qx 'result: code 0' || fail "confine=$confine: the log lacks its last line"
    for _ in $(seq 100); do [ -e "$WIN16_PREFIX/drive_c/APP/DONE" ] && break; sleep 0.05; done
    [ -e "$WIN16_PREFIX/drive_c/APP/DONE" ] || fail "confine=$confine abi=$abi: the program could not write drive C:"
    [ -e "$TMPDIR/RUN.TMP" ] || fail "confine=$confine abi=$abi: the program could not write the temporary folder"
    outside="$(ls -A "$work/outside")"
    if [ "$escapes" = yes ]; then
        [ "$outside" = "$(printf 'ESCAPED\nMADE')" ] || fail "confine=$confine abi=$abi: outside holds '$outside'"
    else
        [ -z "$outside" ] || fail "confine=$confine abi=$abi: the program wrote outside the prefix: $outside"
    fi
    said="$(grep -c "confined by the platform's own check only" "$work/out.txt" || true)"
    expected_said=0
    [ "$abi" = 0 ] && [ "$confine" = 1 ] && expected_said=1
    [ "$said" -eq "$expected_said" ] || { cat "$work/out.txt"; fail "confine=$confine abi=$abi: the fallback said $said times"; }
done <<'CASES'
1 - no
0 - yes
1 0 yes
CASES
echo "PASS: a program Brevix starts is confined with it; trusted, it is not; without Landlock the debug output says so"
