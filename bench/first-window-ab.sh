#!/usr/bin/env bash
# A/B of the wizard's first window: for each round and each setup file given
# (built without the unattended marker), the time from its process's start
# until its window shows, in a fresh prefix and with Wine already running,
# alternating. Needs build/bench/wine/template (bench/run.sh makes it), an X
# display (DISPLAY, or Xvfb) and xdotool. Setup files' names: 15 characters
# at most (the kernel keeps no more of a process's name).
# usage: bash bench/first-window-ab.sh ROUNDS SETUP.exe [SETUP.exe ...]
set -u
cd "$(dirname "$0")/.."
rounds=$1; shift
wine_root=$PWD/build/bench/wine
[ -f "$wine_root/template/.ready" ] || { echo "no template prefix: run bench/run.sh once" >&2; exit 1; }
export VX_WINE_ROOT=$wine_root
mkdir -p "$wine_root/runs"
source bench/wine-watch.sh
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :78 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid"' EXIT
  export DISPLAY=:78
  sleep 1
fi
for round in $(seq "$rounds"); do
  for how in fresh warm; do
    for setup in "$@"; do
      ms=$(first_window_once "$how" "$setup" VEvored "$wine_root")
      printf 'round %d  %-5s %-40s first window %6s ms  load %s\n' "$round" "$how" "$setup" "$ms" \
        "$(cut -d' ' -f1 /proc/loadavg)"
    done
  done
done
