#!/usr/bin/env bash
# Brevix unattended, as an administrator runs it on a server: the real program with no display at all
# (DISPLAY and WAYLAND_DISPLAY unset). /VERYSILENT installs the demo disk with its log and the exit
# codes 0/1/2/3; a second installation into another folder and its uninstall leave the first as it
# was; the uninstall of the first leaves the prefix and the desktop folders as they were before it,
# but for the user's own file and the file the user changed. Started in the first disk's folder with
# no drive A:, it finds the set there and in the sibling DISK2, DISK3; a read-only destination, a
# failed run with /ROLLBACK and one that fails before any file leave no record behind.
# Usage: brevix_unattended.sh BREVIX DEMO_DISK BREVIX_DISK
set -euo pipefail

brevix="$(realpath "$1")"
demo="$(realpath "$2")"
brevixdisk="$(realpath "$3")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY WIN16_DRIVER
export WIN16_PREFIX="$work/prefix"
# The desktop's menu folders inside the scratch folder too, so the run never touches the user's menu.
export XDG_DATA_HOME="$WIN16_PREFIX/xdg/data" XDG_CONFIG_HOME="$WIN16_PREFIX/xdg/config"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The demo disk, with two more profile entries: one that replaces a value of WIN.INI, one in a
# section of its own.
mkdir -p "$work/disk" "$work/prefix" "$work/empty"
cp "$demo"/* "$work/disk/"
sed -i 's/^2 ; profile entries.*/4 ; profile entries/' "$work/disk/BREVIX.INI"
sed -i 's/^Colors,bottom,BLACK,@@DIR@@\\DRILLO.INI.*/&\r\nDesktop,Wallpaper,quizzle.bmp\r\nQuizzle,Installed,1/' \
    "$work/disk/BREVIX.INI"
printf '[drives]\nA=%s\n' "$work/disk" >"$work/prefix/platform.ini"

run() {  # run EXPECTED_CODE ARGS...: from the disk folder, as a user starts it there
    local expected="$1"
    shift
    local code=0
    (cd "$work/disk" && timeout 60 "$brevix" "$@") >"$work/out.txt" 2>&1 || code=$?
    [ "$code" -eq "$expected" ] || { cat "$work/out.txt"; fail "brevix $* gave $code, not $expected"; }
}

# What the prefix holds, file by file, with a checksum each.
state() { (cd "$work/prefix" && find . -type f ! -name platform.ini -exec md5sum {} + | sort -k2); }

# The platform makes C: on first use; the user's WIN.INI has a wallpaper of its own.
run 1 /VERYSILENT '/UNINSTALL=C:\NOWHERE'
printf '[Desktop]\r\nWallpaper=old.bmp\r\n' >"$work/prefix/drive_c/WINDOWS/WIN.INI"
before="$(state)"

run 0 /VERYSILENT "/LOG=$work/install.log"
q="$work/prefix/drive_c/QUIZZLE"
[ -x "$q/DRILLO.EXE" ] || fail "no DRILLO.EXE installed"
cmp -s "$q/DRILLO.INI" /dev/null && fail "DRILLO.INI is empty"
grep -q 'Wallpaper=quizzle.bmp' "$work/prefix/drive_c/WINDOWS/WIN.INI" || fail "the wallpaper was not written"
ls "$work/prefix/xdg/data/applications/"*.desktop >/dev/null || fail "no desktop entry"
for line in 'destination C:\QUIZZLE' 'directory made C:\QUIZZLE' 'installed A:\DRILLO.EX_ as C:\QUIZZLE\DRILLO.EXE' \
    'group Quizzle made' \
    'profile [Colors] top=DARKBLUE in C:\QUIZZLE\DRILLO.INI' 'profile [Desktop] Wallpaper=quizzle.bmp in WIN.INI' \
    'result: code 0'; do
    tr -d '\r' <"$work/install.log" | grep -qxF "$line" || { cat "$work/install.log"; fail "the log lacks: $line"; }
done
# The record lies in the prefix's state folder, named by the destination, none in the destination.
tr -d '\r' <"$work/install.log" | grep -qx "uninstall record $WIN16_PREFIX/uninstall/C_QUIZZLE-[0-9a-f]*\.rec" ||
    fail "the log does not name the record in the state folder"
[ -e "$q/UNINSTAL.BRX" ] && fail "a record in the destination"
# The item's desktop entry offers to take the installation back.
entry="$(ls "$work/prefix/xdg/data/applications/"*.desktop)"
grep -qx 'Actions=uninstall;' "$entry" && grep -qx 'Name=Uninstall Quizzle' "$entry" &&
    grep -q "^Exec=env WIN16_PREFIX=$WIN16_PREFIX $brevix \"/UNINSTALL=C:.*QUIZZLE\"\$" "$entry" ||
    { cat "$entry"; fail "the desktop entry has no uninstall action"; }
# The desktop entry's name carries the prefix's tag (a hash of its folder).
tr -d '\r' <"$work/install.log" | grep -qx 'item Quizzle, desktop entry win16-[0-9a-f]*-quizzle-quizzle\.desktop' ||
  fail "the log lacks the item's desktop entry"
[ "$(grep -c '^installed ' "$work/install.log")" -eq 21 ] || fail "the log does not name the 21 files"
first="$(state)"

# A second installation into another folder (its item replaces the first's), and its uninstall:
# the first is as it was, its item too.
run 0 /VERYSILENT '/DIR=C:\SECOND'
grep -q 'SECOND' "$work/prefix/drive_c/WINDOWS/QUIZZLE.GRP" || fail "the second installation's item is not in the group"
[ -x "$work/prefix/drive_c/SECOND/DRILLO.EXE" ] || fail "/DIR= did not install into C:\\SECOND"
run 0 /VERYSILENT '/UNINSTALL=C:\SECOND'
[ "$(state)" = "$first" ] || { diff <(echo "$first") <(state); fail "the second uninstall disturbed the first"; }

# The user's own file and a file the user changed stay; everything else goes back.
echo "my notes" >"$q/NOTES.TXT"
echo "changed" >>"$q/COLOURS.CRD"
mine="$(cd "$work/prefix" && md5sum ./drive_c/QUIZZLE/NOTES.TXT ./drive_c/QUIZZLE/COLOURS.CRD)"
run 2 /VERYSILENT '/UNINSTALL=C:\QUIZZLE' "/LOG=$work/uninstall.log"
expected="$(printf '%s\n%s\n' "$before" "$mine" | sed '/^$/d' | sort -k2)"
[ "$(state)" = "$expected" ] || { diff <(echo "$expected") <(state); fail "the uninstall left the prefix otherwise"; }
grep -qF 'left C:\QUIZZLE\COLOURS.CRD: changed since the installation' "$work/uninstall.log" ||
    fail "the changed file is not named"
grep -qF 'not empty (COLOURS.CRD, NOTES.TXT)' "$work/uninstall.log" || fail "the user's file is not named"

# A host that lets a program have few files open: the copied files wait for their places holding
# theirs, so they take their places early, and every one is installed all the same.
(ulimit -n 32 && run 0 /VERYSILENT '/DIR=C:\FEW' "/LOG=$work/few.log")
[ "$(grep -c '^installed ' "$work/few.log")" -eq 21 ] || fail "with few open files, not every file was installed"

# The exit codes: a script that cannot be read, a file missing from the disk (skipped), a source
# that is not there (aborted).
(cd "$work/empty" && timeout 60 "$brevix" /VERYSILENT) && fail "no script, yet exit code 0"
code=0; (cd "$work/empty" && timeout 60 "$brevix" /VERYSILENT) || code=$?
[ "$code" -eq 1 ] || fail "no script gave $code, not 1"
rm "$work/disk/CYAN.BM_"
run 2 /VERYSILENT '/DIR=C:\THIRD' "/LOG=$work/skip.log"
grep -q '^skipped CYAN.BM_' "$work/skip.log" || fail "the missing file is not logged as skipped"
for f in DRILLO.EXE COLOURS.CRD RED.WAV; do
    cmp -s "$work/prefix/drive_c/FEW/$f" "$work/prefix/drive_c/THIRD/$f" || fail "with few open files, $f differs"
done

# A failed run with /ROLLBACK takes back what it did: the prefix is as it was before it.
state_before="$(state)"
run 2 /VERYSILENT /ROLLBACK '/DIR=C:\FIFTH' "/LOG=$work/rollback.log"
[ "$(state)" = "$state_before" ] || { diff <(echo "$state_before") <(state); fail "/ROLLBACK left the prefix otherwise"; }
[ -e "$work/prefix/drive_c/FIFTH" ] && fail "/ROLLBACK left the destination"
grep -q '^removed C:\\FIFTH\\DRILLO.EXE' "$work/rollback.log" || fail "/ROLLBACK did not log what it removed"
cp "$demo/CYAN.BM_" "$work/disk/"

# A read-only destination: code 2, named; no record.
mkdir -p "$work/prefix/drive_c/RO"
chmod a-w "$work/prefix/drive_c/RO"
run 2 /VERYSILENT '/DIR=C:\RO' "/LOG=$work/ro.log"
chmod u+w "$work/prefix/drive_c/RO"
grep -qF 'The destination C:\RO cannot be made or written.' "$work/ro.log" || fail "the read-only destination is not named"
tr -d '\r' <"$work/ro.log" | tail -1 | grep -qx 'result: code 2' || fail "the log does not end with its result"
ls "$work/prefix/uninstall" | grep -q '^C_RO-' && fail "a record of the read-only destination"

# No drive A:, started in the first disk's folder: the files are found there.
printf '[drives]\n' >"$work/prefix/platform.ini"
run 0 /VERYSILENT '/DIR=C:\NOA' "/LOG=$work/noa.log"
cmp -s "$work/prefix/drive_c/NOA/DRILLO.EXE" "$work/prefix/drive_c/THIRD/DRILLO.EXE" || { cat "$work/noa.log"; fail "with no drive A:, DRILLO.EXE was not installed"; }
# ... and a set of three disks in DISK1, DISK2, DISK3 as brevix-disk make lays it out.
mkdir -p "$work/files"
for f in ONE TWO THREE; do head -c 300000 /dev/urandom >"$work/files/$f.DAT"; done
printf 'Set\r\nRED BLACK\r\nA:\\\r\nC:\\SET\r\n3\r\nONE.DAT\r\nTWO.DAT\r\nTHREE.DAT\r\n@@NONE@@\r\n0\r\n' >"$work/set.ini"
"$brevixdisk" make --disk-size 360k "$work/set.ini" "$work/files" "$work/set" >/dev/null
[ -d "$work/set/DISK3" ] || fail "brevix-disk make did not lay out three disks"
code=0; (cd "$work/set/DISK1" && timeout 60 "$brevix" /VERYSILENT "/LOG=$work/set.log") || code=$?
[ "$code" -eq 0 ] || { cat "$work/set.log"; fail "the set of three disks gave $code"; }
for f in ONE TWO THREE; do cmp -s "$work/files/$f.DAT" "$work/prefix/drive_c/SET/$f.DAT" || fail "$f.DAT of the set"; done
printf '[drives]\nA=%s\n' "$work/disk" >"$work/prefix/platform.ini"

# A source that is not there (aborted): no file, so no record.
sed -i 's/^A:\\/C:\\NODISK/' "$work/disk/BREVIX.INI"
run 3 /VERYSILENT '/DIR=C:\FOURTH' "/LOG=$work/fourth.log"
ls "$work/prefix/uninstall" | grep -q '^C_FOURTH-' && fail "an abort before any file left a record"
tr -d '\r' <"$work/fourth.log" | tail -1 | grep -qx 'result: code 7' || fail "the aborted run's log does not end with its result"
tr -d '\r' <"$work/uninstall.log" | tail -1 | grep -qx 'result: code 2' || fail "the uninstall's log does not end with its result"
run 1 /VERYSILENT /BOGUS

# A profile line that names its file without a folder writes into the Windows directory; the
# uninstall, run from a folder that holds the user's file of that name, keeps the user's.
mkdir -p "$work/prof" "$work/prefix/drive_c/MYDIR"
printf '@@VER@@=1.2\r\nProf\r\nRED\r\nA:\\\r\nC:\\PROF\r\n0\r\n@@STOP@@\r\n1\r\nProf,Key,1,PROF.INI\r\n@@NONE@@\r\n' \
    >"$work/prof/BREVIX.INI"
(cd "$work/prof" && timeout 60 "$brevix" /VERYSILENT) || fail "the profile disk failed"
[ -f "$work/prefix/drive_c/WINDOWS/PROF.INI" ] || fail "PROF.INI is not in the Windows directory"
printf '\r\n' >"$work/prefix/drive_c/MYDIR/PROF.INI"  # blank, as the one the uninstall made is at its end
(cd "$work/prefix/drive_c/MYDIR" && timeout 60 "$brevix" /VERYSILENT '/UNINSTALL=C:\PROF') || fail "its uninstall failed"
[ -f "$work/prefix/drive_c/WINDOWS/PROF.INI" ] && fail "the uninstall left the PROF.INI it made"
[ -f "$work/prefix/drive_c/MYDIR/PROF.INI" ] || fail "the uninstall removed the user's PROF.INI"
echo "PASS: unattended install, its log, exit codes and uninstall with no display"
