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
export TZ=${TZ:-UTC}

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

prefix=$(mktemp -d "$root/runs/prefix.XXXXXX")
(cd "$template" && tar cf - --exclude=./drive_c/windows/system32 .) | (cd "$prefix" && tar xf -)
cp -al "$template/drive_c/windows/system32" "$prefix/drive_c/windows/"
# A second drive, D:, for installs off the system drive.
mkdir -p "$prefix/drive_d" && ln -sfn ../drive_d "$prefix/dosdevices/d:"

# Tests that move the mouse get a display of their own, so they can run in
# parallel with other tests.
xvfb_pid=
if [ "${VX_OWN_DISPLAY:-0}" = 1 ]; then
  # Xvfb picks a free display number itself and reports it (-displayfd), so
  # runs started at the same moment can never share one.
  display_file=$prefix.display
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc 0-9 <"$display_file")"
  rm -f "$display_file"
fi

export WINEPREFIX=$prefix
"$wine" "$@"
rc=$?
# Let programs the run started finish their work, then end what is left.
timeout "${VX_WINE_SETTLE:-20}" "$wineserver" -w >/dev/null 2>&1 || "$wineserver" -k >/dev/null 2>&1
"$wineserver" -w >/dev/null 2>&1
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
[ "${VX_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$prefix"
exit $rc
