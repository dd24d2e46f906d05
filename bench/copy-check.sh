#!/usr/bin/env bash
# The cost of the whole-copy check: a setup started over a copy of its own
# release checks every file of its package (presence, size, time stamp)
# before it calls the copy current. Measured on the bench payload with the
# product's programs (1,226 files), from the setup's own log: the time from
# the version comparison to the check's result. Side by side in one run: a
# silent one-file install (what every setup start costs at least). Warm
# wineserver, fresh copies of one template prefix.
# usage: bash bench/copy-check.sh [ROUNDS]   (default 5; needs dist/ built)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
work=$PWD/build/bench/copy-check
mkdir -p "$work"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TZ=UTC
wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver

payload=$PWD/build/bench/payload
[ -d "$payload" ] || bash bench/make-payload.sh "$payload"
if [ ! -f "$work/Setup.exe" ] || [ "$work/Setup.exe" -ot dist/Install.exe ]; then
  rm -rf "$work/payload" && cp -a "$payload" "$work/payload" && cp dist/product/*.exe "$work/payload/"
  dist/setup-package build --stub dist/Install.exe --from "$work/payload" --out "$work/Setup.exe" --mode 2 --quiet
  mkdir -p "$work/tiny" && echo "one small file" >"$work/tiny/readme.txt"
  dist/setup-package build --stub dist/Install.exe --from "$work/tiny" --out "$work/Tiny.exe" --mode 2 \
    --version 1.0.0.0 --quiet 2>/dev/null
fi

template=$work/template
if [ ! -f "$template/.ready" ]; then
  rm -rf "$template"
  WINEPREFIX=$template $wine wineboot -i >/dev/null 2>&1
  WINEPREFIX=$template $server -w
  touch "$template/.ready"
fi

# Milliseconds between two log lines' times ("YYYY-MM-DD HH:MM:SS.mmm | ...").
ms_between() {  # log first-pattern second-pattern
  awk -v a="$2" -v b="$3" -F' [|] ' '
    function ms(t) { split(substr(t, 12), p, ":"); return (p[1] * 3600 + p[2] * 60 + p[3]) * 1000 }
    index($0, a) && !s { s = ms($1) } index($0, b) && s { print ms($1) - s; exit }' "$1"
}

prefix=$work/prefix
fresh() {
  rm -rf "$prefix"; cp -a "$template" "$prefix"
  export WINEPREFIX=$prefix
  $server -p; $wine cmd /c exit 0 >/dev/null 2>&1
}
finish() { $server -k; $server -w; }

printf '%-6s %-16s %-16s %-10s %s\n' round "check (ms)" "1-file (ms)" ratio load
checks=() tinies=()
for round in $(seq "$rounds"); do
  fresh
  $wine "$work/Setup.exe" /S >/dev/null 2>&1
  $wine "$work/Setup.exe" /S "/LOG=C:\\check.log" >/dev/null 2>&1
  log=$prefix/drive_c/check.log
  grep -q "1226 files checked, 0 not as installed" "$log" || { echo "the copy was not found whole" >&2; cat "$log" >&2; exit 1; }
  check=$(ms_between "$log" ": the same release" "files checked")
  finish
  fresh
  start=$EPOCHREALTIME
  $wine "$work/Tiny.exe" /S >/dev/null 2>&1
  end=$EPOCHREALTIME
  tiny=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%d", (e - s) * 1000 }')
  finish
  checks+=("$check") tinies+=("$tiny")
  printf '%-6s %-16s %-16s %-10s %s\n' "$round" "$check" "$tiny" \
    "$(awk -v c="$check" -v t="$tiny" 'BEGIN { printf "%.3f", c / t }')" "$(cut -d' ' -f1 /proc/loadavg)"
done
rm -rf "$prefix"
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
c=$(median "${checks[@]}") t=$(median "${tinies[@]}")
printf 'median %-16s %-16s %.3f\n' "$c" "$t" "$(awk -v c="$c" -v t="$t" 'BEGIN { print c / t }')"
