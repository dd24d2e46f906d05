#!/usr/bin/env bash
# Where the time of one install goes: runs a setup file under Wine (as
# bench/run.sh does, in a fresh prefix) and samples the installer process
# every 100 ms: CPU time (user, system), resident memory, and the bytes it has
# read and written (/proc/PID/io). Phases show as changes of slope.
#
#   bash bench/phases.sh build/bench/Setup.exe
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "$1")
name=$(basename "$exe")
work=$PWD/build/bench
export VX_WINE_ROOT=$work/wine VX_WINE_SETTLE=${VX_WINE_SETTLE:-5}
mkdir -p "$VX_WINE_ROOT/runs"
bash cmake/wine-run.sh cmd /c exit 0 >/dev/null 2>&1 || true

bash cmake/wine-run.sh "$exe" >/dev/null 2>&1 &
runner=$!
ticks=$(getconf CLK_TCK)
t0=$EPOCHREALTIME
pid=
printf '%7s %7s %7s %8s %9s %9s\n' t/s user/s sys/s rss/MiB read/MiB write/MiB
while kill -0 "$runner" 2>/dev/null; do
  if [ -z "$pid" ]; then
    for p in $(pgrep -x "$name" || true); do
      tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -q "^WINEPREFIX=$VX_WINE_ROOT/runs/" && pid=$p
    done
  fi
  if [ -n "$pid" ] && [ -r "/proc/$pid/stat" ]; then
    stat=$(<"/proc/$pid/stat") || true
    stat=${stat##*) }
    read -r -a f <<<"$stat"
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    io=$(awk '/^rchar|^wchar/ { printf "%s ", $2 }' "/proc/$pid/io" 2>/dev/null || echo "0 0")
    read -r rchar wchar <<<"$io"
    awk -v t="$EPOCHREALTIME" -v t0="$t0" -v u="${f[11]}" -v s="${f[12]}" -v hz="$ticks" -v r="${rss:-0}" \
      -v rc="${rchar:-0}" -v wc="${wchar:-0}" \
      'BEGIN { printf "%7.2f %7.2f %7.2f %8.0f %9.0f %9.0f\n", t - t0, u / hz, s / hz, r / 1024, rc / 1048576, wc / 1048576 }'
  fi
  sleep 0.1
done
wait "$runner" || true
