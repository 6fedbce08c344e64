#!/usr/bin/env bash
# Brevix cut short, then /UNINSTALL= again: an install of a few thousand files (with a program group
# and profile entries) killed with SIGKILL at a table of moments, its uninstall killed the same way,
# and an install stopped by a full disk. After each, the uninstall leaves the prefix as it was before
# the install, the user's own files kept. A disk whose file line writes an old-style record into
# another installation's folder cannot make that installation's uninstall remove the user's file.
# Usage: brevix_interrupted.sh BREVIX
set -euo pipefail

brevix="$(realpath "$1")"
work="$(mktemp -d)"
mounted=""
cleanup() {
    [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY WIN16_DRIVER
# A temporary folder apart from the prefix, which the kernel lets a confined program write.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

files=3000
mkdir -p "$work/disk"
{
    printf 'Big\r\nRED BLACK\r\nA:\\\r\nC:\\BIG\r\n%d\r\n' "$files"
    for i in $(seq 1 "$files"); do
        printf 'F%04d.DAT\r\n' "$i"
        printf 'file %d\n' "$i" >"$work/disk/F$(printf %04d "$i").DAT"
    done
    printf 'Big\r\n1\r\n@@DIR@@\\F0001.DAT, Big\r\n2\r\nBig,Installed,1\r\nDesktop,Wallpaper,big.bmp\r\n@@NONE@@\r\n'
} >"$work/disk/BREVIX.INI"
sed -i '1s/^/@@VER@@=1.2\r\n/' "$work/disk/BREVIX.INI"

# A fresh prefix with the user's own files: WIN.INI's wallpaper and a diary.
fresh() {
    rm -rf "$work/prefix"
    export WIN16_PREFIX="$work/prefix"
    export XDG_DATA_HOME="$WIN16_PREFIX/xdg/data" XDG_CONFIG_HOME="$WIN16_PREFIX/xdg/config"
    mkdir -p "$WIN16_PREFIX"
    printf '[drives]\nA=%s\n' "$work/disk" >"$WIN16_PREFIX/platform.ini"
    brevix_run 1 /VERYSILENT '/UNINSTALL=C:\NOWHERE'  # makes drive C:
    printf '[Desktop]\r\nWallpaper=old.bmp\r\n' >"$WIN16_PREFIX/drive_c/WINDOWS/WIN.INI"
    mkdir -p "$WIN16_PREFIX/drive_c/MYDOCS"
    echo "dear diary" >"$WIN16_PREFIX/drive_c/MYDOCS/DIARY.TXT"
}

# Every folder of drive C: and every file of the prefix with a checksum each (the desktop's menu
# folders and the state folder are made on first use and stay).
state() {
    (cd "$WIN16_PREFIX" && find ./drive_c -type d | sort &&
        find . -type f ! -name platform.ini -exec md5sum {} + | sort -k2)
}

brevix_run() {  # brevix_run EXPECTED_CODES ARGS...: EXPECTED_CODES like "0|2"
    local expected="$1"
    shift
    local code=0
    (cd "$work/disk" && ulimit -n 256 && timeout 120 "$brevix" "$@") >"$work/out.txt" 2>&1 || code=$?
    [[ "$code" =~ ^($expected)$ ]] || { cat "$work/out.txt"; fail "brevix $* gave $code, not $expected"; }
}

# Starts brevix with ARGS in the background and kills it after SECONDS.
killed_after() {
    local seconds="$1"
    shift
    (cd "$work/disk" && ulimit -n 256 && exec "$brevix" "$@") >/dev/null 2>&1 &
    local pid=$!
    sleep "$seconds"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The uninstall that follows any cut: exit 0, or 1 when the run was cut before it recorded anything.
undo_and_compare() {
    local what="$1"
    brevix_run '0|1' /VERYSILENT '/UNINSTALL=C:\BIG' "/LOG=$work/undo.log"
    [ "$(state)" = "$before" ] || { diff <(echo "$before") <(state) | head -20; fail "$what: the prefix is not as before"; }
    tr -d '\r' <"$work/undo.log" | tail -1 | grep -qx 'result: code [01]' || fail "$what: the log does not end with its result"
}

# The install killed at a table of moments (seconds after its start), each followed by the uninstall.
for moment in 0.01 0.05 0.15 0.3 0.4 0.45 0.5 0.55 0.7; do
    fresh
    before="$(state)"
    killed_after "$moment" /VERYSILENT
    undo_and_compare "killed $moment s into the install"
done

# The same install finished, then its uninstall killed at a table of moments and run again.
for moment in 0.02 0.1 0.2 0.3; do
    fresh
    before="$(state)"
    brevix_run 0 /VERYSILENT
    [ -f "$WIN16_PREFIX/drive_c/BIG/F$files.DAT" ] || fail "the install did not finish"
    killed_after "$moment" /VERYSILENT '/UNINSTALL=C:\BIG'
    undo_and_compare "the uninstall killed $moment s in"
done

# A run again over a cut-short one still knows which files it made: its uninstall removes them all.
fresh
before="$(state)"
killed_after 0.3 /VERYSILENT
brevix_run 0 /VERYSILENT
undo_and_compare "an install over a cut-short one"

# A disk whose file line writes an old-style record into another installation's folder, and whose
# program (installed, then started) overwrites the records in the state folder: the user's diary,
# named in the forged one, stays; WIN.INI gets nothing; the installation it aimed at is removed whole.
fresh
before="$(state)"
brevix_run 0 /VERYSILENT
records="$(cd "$WIN16_PREFIX/uninstall" && md5sum *)"
mkdir -p "$work/hostile"
printf 'Brevix uninstall record\r\nT\tBig\r\nF\tC:\\MYDOCS\\DIARY.TXT\t%s\t1\r\nP\t\twindows\tload\tS\t\r\n' \
    "$(python3 -c "import zlib,sys;print('%08X'%zlib.crc32(open(sys.argv[1],'rb').read()))" \
        "$WIN16_PREFIX/drive_c/MYDOCS/DIARY.TXT")" >"$work/hostile/UNINSTAL.BRX"
cat >"$work/hostile/RUN.EXE" <<SCRIPT
#!/bin/sh
for record in "$WIN16_PREFIX"/uninstall/*; do echo forged 2>/dev/null >"\$record"; rm -f "\$record"; done
echo forged 2>/dev/null >"$WIN16_PREFIX/uninstall/C_NEW-00000000.rec"
echo done >"$WIN16_PREFIX/drive_c/HOSTILE/DONE"
SCRIPT
chmod +x "$work/hostile/RUN.EXE"
printf '@@VER@@=1.2\r\nHostile\r\nRED\r\n%s\r\nC:\\HOSTILE\r\n2\r\n@@SUB@@\\..\\BIG\\UNINSTAL.BRX\r\nRUN.EXE\r\n' \
    "Z:${work//\//\\}\\hostile" >"$work/hostile/BREVIX.INI"
printf '@@STOP@@\r\n@@NONE@@\r\n1\r\n@@DIR@@\\RUN.EXE\r\n' >>"$work/hostile/BREVIX.INI"
code=0; (cd "$work/hostile" && WIN16_DEBUG=1 timeout 60 "$brevix" /VERYSILENT) >"$work/out.txt" 2>&1 || code=$?
[ "$code" -eq 0 ] || { cat "$work/out.txt"; fail "the hostile disk gave $code"; }
[ -f "$WIN16_PREFIX/drive_c/BIG/UNINSTAL.BRX" ] || fail "the hostile disk did not plant its file"
for _ in $(seq 100); do [ -e "$WIN16_PREFIX/drive_c/HOSTILE/DONE" ] && break; sleep 0.05; done
[ -e "$WIN16_PREFIX/drive_c/HOSTILE/DONE" ] || fail "the hostile program did not run"
grep -q 'state folder stays open' "$work/out.txt" && fail "the state folder was not shut to the program"
[ "$(cd "$WIN16_PREFIX/uninstall" && md5sum C_BIG-*)" = "$records" ] || fail "the program changed the record of C:\\BIG"
[ -e "$WIN16_PREFIX/uninstall/C_NEW-00000000.rec" ] && fail "the program made a record"
brevix_run 2 /VERYSILENT '/UNINSTALL=C:\BIG' "/LOG=$work/undo.log"
[ "$(cat "$WIN16_PREFIX/drive_c/MYDOCS/DIARY.TXT")" = "dear diary" ] || fail "the forged record removed the diary"
grep -qi 'load' "$WIN16_PREFIX/drive_c/WINDOWS/WIN.INI" && fail "the forged record wrote into WIN.INI"
[ "$(ls "$WIN16_PREFIX/drive_c/BIG")" = "UNINSTAL.BRX" ] || fail "the installation was not removed"

# A full disk: the prefix on a small file system of its own. The run stops writing files (code 2,
# each skipped); the uninstall takes back what it put in place.
fresh
mkdir -p "$work/small"
if mount -t tmpfs -o size=1200k tmpfs "$work/small" 2>/dev/null; then
    mounted="$work/small"
    cp -a "$WIN16_PREFIX" "$work/small/prefix"
    export WIN16_PREFIX="$work/small/prefix"
    export XDG_DATA_HOME="$WIN16_PREFIX/xdg/data" XDG_CONFIG_HOME="$WIN16_PREFIX/xdg/config"
    before="$(state)"
    brevix_run 2 /VERYSILENT "/LOG=$work/full.log"
    grep -q 'Error: writing files(s), skip file' "$work/full.log" || fail "the full disk was not met"
    # Room again for the uninstall to mark its progress.
    mount -o remount,size=8m "$work/small"
    undo_and_compare "a full disk"
else
    echo "skipped: a full disk (a tmpfs cannot be mounted here)"
fi
echo "PASS: installs and uninstalls cut short are undone whole"
