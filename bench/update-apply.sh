#!/usr/bin/env bash
# Applying an update setup under Wine against the full install of the same
# release, side by side in each round: per pair and round, two fresh copies
# of the bench's template prefix (Wine already running), the base release's
# full setup installed in each with /S (not timed), then in one the update
# (/S) and in the other the new release's full setup (/S), timed. Figures:
# the life of the setup's Windows process (bench/wine-watch.sh) and its peak
# resident memory (VmHWM). After each run the install folder must hold the
# new release, byte for byte, or the bench stops.
#
#   bash bench/update-apply.sh RESULTS ROUNDS PAIR-FOLDER:RELEASE-FOLDER ...
#
# PAIR-FOLDER holds out/Base.exe, out/Update.exe and out/New.exe (bench/delta.sh
# makes them); RELEASE-FOLDER is the new release's files. Appends
# "pair kind seconds peak-KiB" per run to RESULTS. Needs
# build/bench/wine/template (made here through cmake/wine-run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
results=$1 rounds=$2
shift 2
wine_root=$PWD/build/bench/wine
export VX_WINE_ROOT=$wine_root
[ -f "$wine_root/template/.ready" ] || bash cmake/wine-run.sh cmd /c exit 0 >/dev/null 2>&1 || true
source bench/wine-watch.sh
prefix=$wine_root/runs/update-apply
watch=$wine_root/update-apply.watch
load() { cut -d' ' -f1-3 /proc/loadavg; }
trap 'end_prefix "$prefix"; rm -rf "$prefix"' EXIT

# Installs $2 over the base in a fresh prefix and times it: "seconds KiB".
apply_once() {  # base-setup timed-setup release-folder
  local name start end peak how rest bad
  name=$(basename "$2")
  warm_prefix "$prefix"
  WINEPREFIX=$prefix bench_wine "$1" /S >/dev/null 2>&1 || { echo "  $(basename "$1") failed (base install)" >&2; return 1; }
  sync
  rm -f "$watch"
  watch_process "$name" "$prefix" "$watch" "" 1200 &
  local poll=$!
  WINEPREFIX=$prefix bench_wine "$2" /S >/dev/null 2>&1 || { echo "  $name failed (exit $?)" >&2; kill "$poll"; return 1; }
  wait "$poll" || { echo "  $name: the process was never seen" >&2; return 1; }
  read -r start end peak how rest <"$watch"
  bad=$(diff -rq --exclude=Install.log --exclude=config.ini "$prefix/drive_c/Program Files/ZORozizir" "$3" | wc -l)
  end_prefix "$prefix"
  rm -rf "$prefix"
  ((bad == 0)) || { echo "  $name: $bad files differ from the new release after the install" >&2; return 1; }
  awk -v s="$start" -v e="$end" -v p="$peak" 'BEGIN { printf "%.2f %d\n", e - s, p }'
}

for round in $(seq "$rounds"); do
  for pair in "$@"; do
    folder=${pair%%:*} release=${pair#*:}
    for kind in update full; do
      exe=$folder/out/Update.exe
      [ "$kind" = full ] && exe=$folder/out/New.exe
      result=$(apply_once "$folder/out/Base.exe" "$exe" "$release")
      echo "$(basename "$folder") $kind $result" >>"$results"
      read -r seconds peak <<<"$result"
      printf '  round %d %-8s %-6s process %6.2f s  peak %6d KiB  release ok  load %s\n' \
        "$round" "$(basename "$folder")" "$kind" "$seconds" "$peak" "$(load)"
    done
  done
done
