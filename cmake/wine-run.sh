#!/usr/bin/env bash
# Runs a Windows program under Wine in a throwaway prefix of its own.
#
# A template prefix is made once per build folder (wineboot takes ~10 s); each
# run gets a copy of it. The big system32 folder is hard-linked (Wine never
# writes there), everything else is copied, so runs cannot see each other.
#
# Environment: VX_WINE_ROOT (folder for the template and the run prefixes,
# default: ./wine next to this build), VX_KEEP_PREFIX=1 keeps the run prefix.
set -uo pipefail

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
root=${VX_WINE_ROOT:-$PWD/wine}
template=$root/template
mkdir -p "$root/runs"

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
# Stamps are local times: every run sees the same zone, whatever the host's.
export TZ=UTC

(
  flock 9
  if [ ! -f "$template/.ready" ]; then
    rm -rf "$template"
    WINEPREFIX=$template "$wine" wineboot -i >/dev/null 2>&1
    WINEPREFIX=$template "$wineserver" -w
    # Wine links Desktop, Documents ... to the Linux home folder; give each
    # prefix folders of its own so runs never write outside their prefix.
    for link in "$template"/drive_c/users/*/*; do
      if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
    done
    touch "$template/.ready"
  fi
) 9>"$root/template.lock"

prefix=
xvfb_pid=
small_drive=
other_drive=
# On every way out (the end, an error, a signal): end what still runs in this
# run's prefix, its display, and remove the prefix copy.
cleanup() {
  trap - EXIT INT TERM HUP
  if [ -n "$prefix" ]; then
    WINEPREFIX=$prefix timeout 30 "$wineserver" -k >/dev/null 2>&1 8>&-
    WINEPREFIX=$prefix timeout 30 "$wineserver" -w >/dev/null 2>&1 8>&-
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  if [ -n "$small_drive" ]; then umount "$small_drive" 2>/dev/null; fi
  if [ -n "$other_drive" ]; then rm -rf "$other_drive"; fi
  if [ -n "$prefix" ]; then
    rm -f "$prefix.xvfb" "$prefix.display" "$prefix.lock"
    [ "${VX_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$prefix"
  fi
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# CTest ends a run that takes too long with SIGKILL, which no trap sees: each
# run holds a lock on its prefix while it lives, and the next run clears the
# prefixes whose run is gone (their Wine processes, display and files).
# Sweeping and taking a new prefix happen under one lock, so a new prefix is
# never taken for a left-over.
sweep_and_take_prefix() {
  local lock old pid
  for lock in "$root"/runs/prefix.*.lock; do
    [ -e "$lock" ] || continue
    old=${lock%.lock}
    exec 7>>"$lock"
    if flock -n 7; then
      WINEPREFIX=$old timeout 30 "$wineserver" -k >/dev/null 2>&1 7>&- 9>&-
      if mountpoint -q "$old/drive_e" 2>/dev/null; then umount "$old/drive_e" 2>/dev/null; fi
      case $(readlink "$old/dosdevices/f:" 2>/dev/null) in /dev/shm/vx-drive-f.*) rm -rf "$(readlink "$old/dosdevices/f:")" ;; esac
      pid=$(cat "$old.xvfb" 2>/dev/null)
      if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then kill "$pid" 2>/dev/null; fi
      rm -rf "$old" "$old.xvfb" "$old.display" "$lock"
    fi
    exec 7>&-
  done
  prefix=$(mktemp -d "$root/runs/prefix.XXXXXX")
  exec 8>"$prefix.lock"
  flock 8
}
{
  flock 9
  sweep_and_take_prefix
} 9>"$root/runs.lock"

(cd "$template" && tar cf - --exclude=./drive_c/windows/system32 .) | (cd "$prefix" && tar xf -)
cp -al "$template/drive_c/windows/system32" "$prefix/drive_c/windows/"
# A second drive, D:, for installs off the system drive.
mkdir -p "$prefix/drive_d" && ln -sfn ../drive_d "$prefix/dosdevices/d:"
# A drive on a file system of its own, F:, where the machine has a RAM file
# system: nothing can be renamed between it and C: (the uninstaller's own
# file on another drive). Without it, those tests say they were skipped.
if other_drive=$(mktemp -d /dev/shm/vx-drive-f.XXXXXX 2>/dev/null); then
  ln -sfn "$other_drive" "$prefix/dosdevices/f:"
else
  other_drive=
fi

# Full-disk tests get a small drive E: (VX_SMALL_DRIVE_KB) on a size-limited
# file system, where this machine lets the run mount one (as root); without
# it there is no E: and those tests say they were skipped.
if [ -n "${VX_SMALL_DRIVE_KB:-}" ]; then
  mkdir -p "$prefix/drive_e"
  if mount -t tmpfs -o "size=${VX_SMALL_DRIVE_KB}k" tmpfs "$prefix/drive_e" 2>/dev/null; then
    small_drive=$prefix/drive_e
    ln -sfn ../drive_e "$prefix/dosdevices/e:"
  fi
fi

# Tests that move the mouse get a display of their own, so they can run in
# parallel with other tests.
if [ "${VX_OWN_DISPLAY:-0}" = 1 ]; then
  # Xvfb picks a free display number itself and reports it (-displayfd), so
  # runs started at the same moment can never share one.
  display_file=$prefix.display
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 8>&- &
  xvfb_pid=$!
  echo "$xvfb_pid" >"$prefix.xvfb"
  for _ in $(seq 300); do [ -s "$display_file" ] && break; sleep 0.1; done
  [ -s "$display_file" ] || { echo "wine-run.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(tr -dc 0-9 <"$display_file")"
  rm -f "$display_file"
fi

export WINEPREFIX=$prefix
# In the background and waited for, so that a signal from CTest is handled
# at once (bash runs traps only between commands).
"$wine" "$@" 8>&- &
wine_pid=$!
wait "$wine_pid"
rc=$?
# Let programs the run started finish their work; the trap ends what is left.
timeout "${VX_WINE_SETTLE:-20}" "$wineserver" -w >/dev/null 2>&1 8>&-
exit $rc
