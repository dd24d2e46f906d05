# Sourced by the bench scripts: timing a setup program's Windows process in
# the bench's Wine prefixes, and warm prefixes (Wine already running, as on
# a Windows machine that has started). Needs `wine_root` (the bench's Wine
# folder, with template/ made by cmake/wine-run.sh).

# Runs wine64 as cmake/wine-run.sh does, in the prefix $WINEPREFIX.
bench_wine() { WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TZ=UTC /usr/lib/wine/wine64 "$@"; }

# A fresh copy of the template prefix in $1, with its wineserver started and
# warmed by one program; the page cache synced.
warm_prefix() {  # folder
  rm -rf "$1"
  cp -a "$wine_root/template" "$1"
  WINEPREFIX=$1 /usr/lib/wine/wineserver -p
  WINEPREFIX=$1 bench_wine cmd /c exit 0 >/dev/null 2>&1
  sync
}

# Ends every process of the prefix $1 and waits for them.
end_prefix() {  # folder
  WINEPREFIX=$1 /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$1 /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
}

# When process $1 started, in seconds since the epoch: now minus its age.
process_start() {  # pid
  local uptime rest fields
  read -r uptime rest </proc/uptime
  fields=$(<"/proc/$1/stat") || return 1
  fields=${fields##*) }
  read -r -a stat <<<"$fields"
  awk -v now="$EPOCHREALTIME" -v up="$uptime" -v st="${stat[19]}" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.3f", now - (up - st / hz) }'
}

# Watches the Windows process named $1 (the kernel keeps 15 characters of a
# name) whose WINEPREFIX begins with $2: its start, its peak resident set
# (VmHWM, the kernel's own high-water mark) and the moment it is gone or,
# with a window title $4, its window of that title is mapped on the display
# (X's _NET_WM_PID, which Wine sets). Writes "start end peak-KiB how prefix"
# to $3, `how` being "gone" or "window"; gives up after $5 seconds.
watch_process() {  # name prefix-pattern result-file [window-title [seconds]]
  local name=$1 pattern=$2 result=$3 title=${4:-} limit=${5:-3600}
  local first="" start="" prefix="" peak=0 seen="" pid key value rest interval=0.05
  local -A ours=()
  [ -z "$title" ] || interval=0.02
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    local alive=0
    for pid in $(pgrep -x "$name" || true); do
      if [ -z "${ours[$pid]:-}" ]; then
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -q "^WINEPREFIX=$pattern" || continue
        if [ -z "$first" ]; then
          start=$(process_start "$pid") || continue
          first=$pid
          prefix=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^WINEPREFIX=//p')
        fi
        ours[$pid]=1
      fi
      alive=1
      while read -r key value rest; do
        [ "$key" = VmHWM: ] && ((value > peak)) && peak=$value
      done 2>/dev/null <"/proc/$pid/status" || true
    done
    if [ -n "$title" ] && [ -n "$first" ] &&
       xdotool search --all --onlyvisible --pid "$first" --name "$title" >/dev/null 2>&1; then
      echo "$start $EPOCHREALTIME $peak window $prefix" >"$result"
      return 0
    fi
    if ((alive)); then
      seen=1
    elif [ -n "$seen" ]; then
      echo "$start $EPOCHREALTIME $peak gone $prefix" >"$result"
      return 0
    fi
    sleep "$interval"
  done
  return 1
}

# The first window of setup file $2, in milliseconds after its process
# started, in a fresh prefix ($1 = fresh: Wine's own start-up falls on the
# program) or a warm one ($1 = warm: only the program's own start); the
# prefix is ended afterwards.
first_window_once() {  # fresh|warm setup-file window-title result-folder
  local how=$1 exe=$2 title=$3 work=$4 pattern=$wine_root/runs/ warm=$wine_root/runs/warm-window runner
  local start end peak seen prefix
  rm -f "$work/window.watch"
  if [ "$how" = warm ]; then
    warm_prefix "$warm"
    WINEPREFIX=$warm bench_wine "$exe" >/dev/null 2>&1 &
    pattern=$warm
  else
    bash cmake/wine-run.sh "$exe" >/dev/null 2>&1 &
  fi
  runner=$!
  watch_process "$(basename "$exe")" "$pattern" "$work/window.watch" "$title" 120 || true
  prefix=
  [ -f "$work/window.watch" ] && read -r start end peak seen prefix <"$work/window.watch"
  [ -z "$prefix" ] || end_prefix "$prefix"
  wait "$runner" 2>/dev/null || true
  if [ "$how" = warm ]; then
    end_prefix "$warm"
    rm -rf "$warm"
  fi
  [ "${seen:-}" = window ] || { echo "  $(basename "$exe"): no window seen" >&2; return 1; }
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f\n", (e - s) * 1000 }'
}
