#!/usr/bin/env bash
# A/B of silent installs with a warm wineserver: for each round and each
# setup file given, a fresh copy of the bench's template prefix, wineserver
# started and warmed by one program, the page cache synced, then the install
# timed (wall clock of wine64). Wine's start-up in a fresh prefix, which is
# most of bench/run.sh's 1-file figures, is left out, so small differences
# between two builds show. Needs build/bench/wine/template (bench/run.sh makes
# it).
# usage: bash bench/warm-ab.sh ROUNDS SETUP.exe [SETUP.exe ...]
set -u
cd "$(dirname "$0")/.."
rounds=$1; shift
wine_root=$PWD/build/bench/wine
[ -f "$wine_root/template/.ready" ] || { echo "no template prefix: run bench/run.sh once" >&2; exit 1; }
source bench/wine-watch.sh
prefix=$PWD/build/bench/warm-prefix
for round in $(seq "$rounds"); do
  for setup in "$@"; do
    warm_prefix "$prefix"
    sleep 1
    start=$EPOCHREALTIME
    WINEPREFIX=$prefix bench_wine "$setup" >/dev/null 2>&1
    rc=$?
    end=$EPOCHREALTIME
    files=$(find "$prefix/drive_c" -path '*ZORozizir*' -type f | wc -l)
    printf 'round %d  %-40s exit %d  files %5d  %6.2f s  load %s\n' "$round" "$setup" "$rc" "$files" \
      "$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" "$(cut -d' ' -f1 /proc/loadavg)"
    end_prefix "$prefix"
  done
done
rm -rf "$prefix"
