#!/usr/bin/env bash
# Whole-process timings, each against its anchors in the same run, ROUNDS rounds (default 11), the
# order within a round turning every round, the median of each printed with the ratio of the medians:
#   1. brevix /VERYSILENT installing 1,000 small files (2 to 6 KB of text each, compressed) against
#      lzcopy_files expanding the same files with LZCopy alone (the same start without a display), and
#      against lzcopy_files --sync, which then puts them on the disk as Brevix does (one syncfs of the
#      file system and an fsync of the folder);
#   2. brevix-disk make of the demo disk's files into one folder (--disk-size 0: the demo's program
#      alone is larger than a floppy) against brevix-disk compress of the same files.
# Usage: run_unattended.sh BUILD_DIR [ROUNDS]   (a release build)
set -euo pipefail

build="$(realpath "$1")"
rounds="${2:-11}"
brevix="$build/brevix/brevix"
lzcopy="$build/bench/unattended/lzcopy_files"
disk_tool="$build/tools/brevix-disk/brevix-disk"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY WIN16_DRIVER
export WIN16_PREFIX="$work/prefix"
export XDG_DATA_HOME="$WIN16_PREFIX/xdg/data" XDG_CONFIG_HOME="$WIN16_PREFIX/xdg/config"  # the menu stays inside too

# Wall time of one command in milliseconds (its output dropped, its failure fatal).
ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# report WHAT TIMES ANCHOR TIMES [GOAL]: the medians of a run and its anchor, and their ratio.
report() {
    local run base
    run=$(echo "$2" | median)
    base=$(echo "$4" | median)
    echo "$1: median $run ms   (runs:$2)"
    echo "$3 (anchor), same files: median $base ms   (runs:$4)"
    awk -v a="$run" -v b="$base" -v goal="${5:-}" 'BEGIN {printf "ratio %.2f%s\n", a / b, goal}'
}

# 1. The disk of 1,000 files and its script.
mkdir -p "$work/src" "$work/disk" "$work/prefix"
python3 - "$work/src" <<'PY'
import random, sys
r = random.Random(18)
words = "alpha beta gamma delta card drill quiz answer question colour".split()
for i in range(1000):
    with open(f"{sys.argv[1]}/F{i:04d}.TXT", "w") as f:
        f.write(" ".join(r.choice(words) for _ in range(r.randint(400, 1200))))
PY
(cd "$work/src" && "$disk_tool" compress -o "$work/disk" ./*.TXT >/dev/null)
{
    printf 'Bench\r\nBLUE BLACK\r\nA:\\\r\nC:\\BENCH\r\n1000\r\n'
    for i in $(seq -f '%04g' 0 999); do printf 'F%s.TX_\r\n' "$i"; done
    printf '@@NONE@@\r\n0\r\n'
} >"$work/disk/BREVIX.INI"
printf '[drives]\nA=%s\n' "$work/disk" >"$work/prefix/platform.ini"
# Each timed run starts from a clean slate: the folders gone and nothing left for the disk to write
# (the installer syncs its file system, which would otherwise write out the anchor's files too).
fresh() {
    rm -rf "$work/prefix/drive_c/BENCH" "$work/prefix/drive_c/ANCHOR" "$work/prefix/uninstall"
    sync
}

install_times="" anchor_times="" synced_times=""
install() {
    fresh
    install_times+=" $(ms "$brevix" /VERYSILENT)"
    [ "$(ls "$work/prefix/drive_c/BENCH" | wc -l)" -eq 1000 ] || { echo "the install is not whole" >&2; exit 1; }
}
anchor() {
    fresh
    anchor_times+=" $(ms "$lzcopy")"
}
synced_anchor() {
    fresh
    synced_times+=" $(ms "$lzcopy" --sync)"  # the 1,000 files and BREVIX.INI, as the install
    [ "$(ls "$work/prefix/drive_c/ANCHOR" | wc -l)" -eq 1001 ] || { echo "the anchor's copy is not whole" >&2; exit 1; }
}
cd "$work/disk"
install && anchor && synced_anchor  # a warm-up of each, not counted
install_times="" anchor_times="" synced_times=""
for round in $(seq "$rounds"); do
    case $((round % 3)) in
        0) install; anchor; synced_anchor ;;
        1) anchor; synced_anchor; install ;;
        2) synced_anchor; install; anchor ;;
    esac
done
report "brevix /VERYSILENT, 1,000 files" "$install_times" lzcopy_files "$anchor_times" " (goal <= 1.5)"
report "brevix /VERYSILENT, 1,000 files" "$install_times" "lzcopy_files --sync" "$synced_times" " (goal <= 1.2)"

# 2. The demo disk's files: make against compress.
mkdir -p "$work/demo"
cp "$build/drillo/drillo" "$work/demo/DRILLO.EXE"
inputs=("$work/demo/DRILLO.EXE=DRILLO.EXE")
lines="DRILLO.EXE"
[ -f "$source_dir/drillo/drillo.hlp" ] && cp "$source_dir/drillo/drillo.hlp" "$work/demo/DRILLO.HLP" &&
    inputs+=("$work/demo/DRILLO.HLP=DRILLO.HLP") && lines+=$'\n'"DRILLO.HLP"
for f in "$source_dir"/samples/*; do
    name="$(basename "$f" | tr a-z A-Z)"
    [[ "$name" =~ ^[A-Z0-9_-]{1,8}\.(CRD|BMP|WAV)$ ]] || continue
    cp "$f" "$work/demo/$name"
    inputs+=("$work/demo/$name=$name")
    lines+=$'\n'"$name"
done
{
    printf '@@VER@@=1.2\r\nQuizzle Setup\r\nDARKBLUE BLACK @@ITA@@\r\nA:\\\r\nC:\\QUIZZLE\r\n0 ; files\r\n'
    printf '%s\n' "$lines" | sed 's/$/\r/'
    printf 'Quizzle\r\n1\r\n@@DIR@@\\DRILLO.EXE, Quizzle\r\n@@NONE@@\r\n@@NONE@@\r\n'
} >"$work/demo.ini"
make_times="" compress_times=""
make_disk() {
    rm -rf "$work/made"
    make_times+=" $(ms "$disk_tool" make --disk-size 0 "$work/demo.ini" "$work/demo" "$work/made")"
}
compress() {
    rm -rf "$work/compressed"
    mkdir -p "$work/compressed"
    compress_times+=" $(ms "$disk_tool" compress -o "$work/compressed" "${inputs[@]}")"
}
for round in $(seq "$rounds"); do
    if ((round % 2)); then make_disk; compress; else compress; make_disk; fi
done
report "brevix-disk make, demo (${#inputs[@]} files)" "$make_times" "brevix-disk compress" "$compress_times"
