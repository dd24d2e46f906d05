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
template=$PWD/build/bench/wine/template
[ -f "$template/.ready" ] || { echo "no template prefix: run bench/run.sh once" >&2; exit 1; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TZ=UTC
prefix=$PWD/build/bench/warm-prefix
for round in $(seq "$rounds"); do
  for setup in "$@"; do
    rm -rf "$prefix"; cp -a "$template" "$prefix"
    export WINEPREFIX=$prefix
    /usr/lib/wine/wineserver -p; /usr/lib/wine/wine64 cmd /c exit 0 >/dev/null 2>&1
    sync; sleep 1
    start=$EPOCHREALTIME
    /usr/lib/wine/wine64 "$setup" >/dev/null 2>&1
    rc=$?
    end=$EPOCHREALTIME
    files=$(find "$prefix/drive_c" -path '*ZORozizir*' -type f | wc -l)
    printf 'round %d  %-40s exit %d  files %5d  %6.2f s  load %s\n' "$round" "$setup" "$rc" "$files" \
      "$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" "$(cut -d' ' -f1 /proc/loadavg)"
    /usr/lib/wine/wineserver -k; /usr/lib/wine/wineserver -w
  done
done
rm -rf "$prefix"
