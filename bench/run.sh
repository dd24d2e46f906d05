#!/usr/bin/env bash
# Install benchmark: our unattended setup against an equivalent NSIS installer
# (solid zlib), both under Wine in fresh prefixes, built from one game-like
# payload; and `setup-package extract` against `tar xzf` natively.
#
#   bash bench/run.sh            # 3 runs of each (VX_BENCH_RUNS=N for more)
#   VX_BENCH_LARGE=0 bash bench/run.sh   # without the 1.1 GB payload
#
# Needs dist/ (bash scripts/build.sh) and the Debian packages nsis, time,
# wine64, xvfb. Works in build/bench (payload, setup files, Wine prefixes).
# Prints a table; the figures of record are in bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

runs=${VX_BENCH_RUNS:-3}
large=${VX_BENCH_LARGE:-1}
work=$repo/build/bench
payload=$work/payload
wine_root=$work/wine
payload_version=1  # bump when make-payload.sh changes

# --- 1. what must already be there ------------------------------------------
for f in dist/Install.exe dist/setup-package; do
  if [ ! -f "$f" ]; then
    echo "$f is missing: run 'bash scripts/build.sh' first." >&2
    exit 1
  fi
done
missing=()
command -v makensis >/dev/null || missing+=(nsis)
[ -x /usr/bin/time ] || missing+=(time)
[ -x /usr/lib/wine/wine64 ] || command -v wine >/dev/null || missing+=(wine64)
[ -n "${DISPLAY:-}" ] || command -v Xvfb >/dev/null || missing+=(xvfb)
if ((${#missing[@]})); then
  echo "Missing Debian packages; install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

mkdir -p "$work"
cleanup() {
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "${poll_pid:-}" ] || kill "$poll_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=${VX_BENCH_DISPLAY:-:77}
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi

# --- 2. the payload ----------------------------------------------------------
listing() {  # "relative-path<TAB>size" of every file under $1, sorted
  (cd "$1" && find . -type f -printf '%P\t%s\n' | LC_ALL=C sort)
}
if [ ! -f "$work/payload.ok" ] || [ "$(head -1 "$work/payload.ok")" != "version $payload_version" ] ||
   [ "$(tail -n +2 "$work/payload.ok")" != "$(listing "$payload" 2>/dev/null | md5sum)" ]; then
  echo "Making the payload in $payload (about a minute) ..."
  rm -rf "$payload" "$work/payload.ok" "$work/Setup.exe" "$work/nsis-setup.exe" "$work/payload.tar.gz"
  bash bench/make-payload.sh "$payload"
  { echo "version $payload_version"; listing "$payload" | md5sum; } >"$work/payload.ok"
fi
listing "$payload" >"$work/payload.list"
file_count=$(wc -l <"$work/payload.list")
total_bytes=$(awk -F'\t' '{ s += $2 } END { print s }' "$work/payload.list")
text_bytes=$(awk -F'\t' '/\.(lua|ini|txt)\t/ { s += $2 } END { print s }' "$work/payload.list")
echo "Payload: $file_count files, $total_bytes bytes ($((100 * (total_bytes - text_bytes) / total_bytes)) % incompressible)"

# --- 3. the two setup programs and the archive -------------------------------
newer() { [ -f "$1" ] && [ "$1" -nt "$work/payload.ok" ] && { [ -z "${2:-}" ] || [ "$1" -nt "$2" ]; }; }
build_ours() {  # from-folder out-file
  echo "Building $(basename "$2") with setup-package ..."
  /usr/bin/time -f "  %e s, %M KiB" dist/setup-package build --stub dist/Install.exe --from "$1" --out "$2" --mode 2
}
build_nsis() {  # from-folder out-file
  echo "Building $(basename "$2") with makensis ..."
  cat >"${2%.exe}.nsi" <<EOF
; Minimal installer equivalent to ours: one solid zlib stream, silent, admin,
; the same folder, no uninstaller.
Unicode true
Target amd64-unicode
SetCompressor /SOLID zlib
Name "ZORozizir"
OutFile "$2"
InstallDir "\$PROGRAMFILES64\\ZORozizir"
RequestExecutionLevel admin
SilentInstall silent
Section
  SetOutPath "\$INSTDIR"
  File /r "$1/*"
SectionEnd
EOF
  /usr/bin/time -f "  %e s, %M KiB" makensis -V1 "${2%.exe}.nsi"
}
newer "$work/Setup.exe" dist/Install.exe || build_ours "$payload" "$work/Setup.exe"
newer "$work/nsis-setup.exe" || build_nsis "$payload" "$work/nsis-setup.exe"

# A one-file payload measures what does not grow with the payload: Wine's
# start-up, our start timer, NSIS's own start-up.
tiny=$work/tiny
if [ ! -f "$tiny/payload/readme.txt" ]; then
  mkdir -p "$tiny/payload"
  echo "one small file" >"$tiny/payload/readme.txt"
  touch -d '2024-06-01 12:00:00 UTC' "$tiny/payload/readme.txt"
fi
listing "$tiny/payload" >"$tiny/payload.list"
newer "$tiny/Setup.exe" dist/Install.exe || build_ours "$tiny/payload" "$tiny/Setup.exe" >/dev/null 2>&1
newer "$tiny/nsis-setup.exe" || build_nsis "$tiny/payload" "$tiny/nsis-setup.exe" >/dev/null 2>&1
if ! newer "$work/payload.tar.gz"; then
  echo "Making payload.tar.gz (gzip -6) ..."
  tar -C "$payload" --sort=name --owner=0 --group=0 --numeric-owner -cf - . | gzip -6 -n >"$work/payload.tar.gz"
fi
ls -l "$work/Setup.exe" "$work/nsis-setup.exe" "$work/payload.tar.gz" | awk '{ print "  " $5 "  " $NF }'

# The large payload (about 1.1 GB): memory must not grow with it.
big=$work/large
if ((large)); then
  if [ ! -f "$big/payload.ok" ] || [ "$(cat "$big/payload.ok")" != "$(listing "$big/payload" 2>/dev/null | md5sum)" ] ||
     [ "$big/payload.ok" -ot "$work/payload.ok" ]; then
    echo "Making the large payload in $big/payload (a few minutes) ..."
    rm -rf "$big"
    mkdir -p "$big"
    bash bench/make-large-payload.sh "$big/payload" "$payload"
    listing "$big/payload" | md5sum >"$big/payload.ok"
  fi
  listing "$big/payload" >"$big/payload.list"
  echo "Large payload: $(wc -l <"$big/payload.list") files, $(awk -F'\t' '{ s += $2 } END { print s }' "$big/payload.list") bytes"
  newer "$big/Setup.exe" dist/Install.exe || build_ours "$big/payload" "$big/Setup.exe"
  [ -f "$big/nsis-setup.exe" ] && [ "$big/nsis-setup.exe" -nt "$big/payload.ok" ] || build_nsis "$big/payload" "$big/nsis-setup.exe"
fi

# --- 4. installs under Wine ---------------------------------------------------
export VX_WINE_ROOT=$wine_root VX_WINE_SETTLE=${VX_WINE_SETTLE:-5}
mkdir -p "$wine_root/runs"
echo "Making the Wine template prefix (not timed) ..."
bash cmake/wine-run.sh cmd /c exit 0 >/dev/null 2>&1 || true

# Watches the installer's Windows process (by its name, only in this bench's
# prefixes): its start (from /proc), the moment it is gone, and its peak
# resident set (VmHWM, the kernel's own high-water mark, read every 50 ms).
watch_process() {  # name result-file
  local name=$1 result=$2 seen="" start="" peak=0 pid key value rest uptime ticks
  local -A ours=()
  ticks=$(getconf CLK_TCK)
  while :; do
    local alive=0
    for pid in $(pgrep -x "$name" || true); do
      if [ -z "${ours[$pid]:-}" ]; then
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -q "^WINEPREFIX=$wine_root/runs/" || continue
        ours[$pid]=1
        if [ -z "$start" ]; then  # start = now - age of the process
          read -r uptime rest </proc/uptime
          local fields
          fields=$(<"/proc/$pid/stat") || continue
          fields=${fields##*) }
          read -r -a stat <<<"$fields"
          start=$(awk -v now="$EPOCHREALTIME" -v up="$uptime" -v st="${stat[19]}" -v hz="$ticks" \
            'BEGIN { printf "%.3f", now - (up - st / hz) }')
        fi
      fi
      alive=1
      while read -r key value rest; do
        [ "$key" = VmHWM: ] && ((value > peak)) && peak=$value
      done <"/proc/$pid/status" 2>/dev/null || true
    done
    if ((alive)); then
      seen=1
    elif [ -n "$seen" ]; then
      echo "$start $EPOCHREALTIME $peak" >"$result"
      return
    fi
    sleep 0.05
  done
}

# One install in a fresh prefix: checks the installed files, prints
# "process-seconds total-seconds peak-KiB".
install_once() {  # setup-file payload-listing
  local exe=$1 list=$2 name before prefix folder start end peak total
  name=$(basename "$exe")
  before=$(ls "$wine_root/runs")
  rm -f "$work/watch.result"
  sync
  watch_process "$name" "$work/watch.result" >/dev/null 2>&1 &
  poll_pid=$!
  VX_KEEP_PREFIX=1 /usr/bin/time -f "%e" -o "$work/time.result" bash cmake/wine-run.sh "$exe" >/dev/null 2>&1 || {
    echo "  $name failed under Wine" >&2
    return 1
  }
  total=$(<"$work/time.result")
  for _ in $(seq 50); do [ -f "$work/watch.result" ] && break; sleep 0.1; done
  kill "$poll_pid" 2>/dev/null || true
  wait "$poll_pid" 2>/dev/null || true
  poll_pid=
  [ -f "$work/watch.result" ] || { echo "  $name: the process was never seen" >&2; return 1; }
  read -r start end peak <"$work/watch.result"

  prefix=$(comm -13 <(echo "$before") <(ls "$wine_root/runs") | head -1)
  folder="$wine_root/runs/$prefix/drive_c/Program Files/ZORozizir"
  local got
  got=$(comm -23 "$list" <(listing "$folder" 2>/dev/null) | wc -l)
  [ -n "$prefix" ] && rm -rf "${wine_root:?}/runs/$prefix"
  if ((got != 0)); then
    echo "  $name: $got of $(wc -l <"$list") files missing or of the wrong size after the install" >&2
    return 1
  fi
  awk -v s="$start" -v e="$end" -v t="$total" -v p="$peak" 'BEGIN { printf "%.2f %.2f %d\n", e - s, t, p }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maxof() { sort -n | tail -1; }

: >"$work/wine.results"
echo "Installing under Wine, $runs runs each, alternating (VX_WINE_SETTLE=$VX_WINE_SETTLE) ..."
for run in $(seq "$runs"); do
  kinds=(ours nsis ours-1file nsis-1file)
  ((large)) && kinds+=(ours-large nsis-large)
  for kind in "${kinds[@]}"; do
    case $kind in
      ours-large) exe=$big/Setup.exe list=$big/payload.list ;;
      nsis-large) exe=$big/nsis-setup.exe list=$big/payload.list ;;
      ours) exe=$work/Setup.exe list=$work/payload.list ;;
      nsis) exe=$work/nsis-setup.exe list=$work/payload.list ;;
      ours-1file) exe=$tiny/Setup.exe list=$tiny/payload.list ;;
      nsis-1file) exe=$tiny/nsis-setup.exe list=$tiny/payload.list ;;
    esac
    result=$(install_once "$exe" "$list")
    echo "$kind $result" >>"$work/wine.results"
    read -r proc total peak <<<"$result"
    printf '  run %d %-10s  process %6.2f s  wine-run.sh %6.2f s  peak %7d KiB  files ok\n' \
      "$run" "$kind" "$proc" "$total" "$peak"
  done
done

# --- 5. native extract against tar -------------------------------------------
: >"$work/extract.results"
echo "Extracting natively, $runs runs each, alternating ..."
for run in $(seq "$runs"); do
  for kind in extract tar; do
    dest=$work/extract-$kind
    rm -rf "$dest"
    sync
    if [ "$kind" = extract ]; then
      /usr/bin/time -f "%e %M" -o "$work/time.result" dist/setup-package extract "$work/Setup.exe" "$dest" >/dev/null
    else
      mkdir -p "$dest"
      /usr/bin/time -f "%e %M" -o "$work/time.result" tar -xzf "$work/payload.tar.gz" -C "$dest"
    fi
    got=$(comm -23 "$work/payload.list" <(listing "$dest") | wc -l)
    ((got == 0)) || { echo "  $kind: $got files missing or of the wrong size" >&2; exit 1; }
    rm -rf "$dest"
    read -r wall peak <"$work/time.result"
    echo "$kind $wall $peak" >>"$work/extract.results"
    printf '  run %d %-7s  %6.2f s  peak %7d KiB  files ok\n' "$run" "$kind" "$wall" "$peak"
  done
done

# --- 6. the table ----------------------------------------------------------
col() { awk -v k="$1" -v c="$2" '$1 == k { print $c }' "$3"; }
ours_proc=$(col ours 2 "$work/wine.results" | median)
nsis_proc=$(col nsis 2 "$work/wine.results" | median)
ours_total=$(col ours 3 "$work/wine.results" | median)
nsis_total=$(col nsis 3 "$work/wine.results" | median)
ours_fixed=$(col ours-1file 2 "$work/wine.results" | median)
nsis_fixed=$(col nsis-1file 2 "$work/wine.results" | median)
ours_peak=$(col ours 4 "$work/wine.results" | maxof)
nsis_peak=$(col nsis 4 "$work/wine.results" | maxof)
ext_wall=$(col extract 2 "$work/extract.results" | median)
tar_wall=$(col tar 2 "$work/extract.results" | median)
ext_peak=$(col extract 3 "$work/extract.results" | maxof)
tar_peak=$(col tar 3 "$work/extract.results" | maxof)
ours_fixed_peak=$(col ours-1file 4 "$work/wine.results" | maxof)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a - b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.0f MiB", k / 1024 }'; }
install_ratio=$(ratio "$ours_proc" "$nsis_proc")

echo
echo "Medians of $runs runs; payload $file_count files, $total_bytes bytes"
printf '%-34s %10s %10s %7s\n' "" ours other ratio
printf '%-34s %9.2fs %9.2fs %7s\n' "install, installer process (NSIS)" "$ours_proc" "$nsis_proc" "$install_ratio"
printf '%-34s %9.2fs %9.2fs %7s\n' "install, whole wine-run.sh (NSIS)" "$ours_total" "$nsis_total" "$(ratio "$ours_total" "$nsis_total")"
printf '%-34s %9.2fs %9.2fs %7s\n' "1-file install, process (NSIS)" "$ours_fixed" "$nsis_fixed" "$(ratio "$ours_fixed" "$nsis_fixed")"
ours_grow=$(minus "$ours_proc" "$ours_fixed")
nsis_grow=$(minus "$nsis_proc" "$nsis_fixed")
printf '%-34s %9.2fs %9.2fs %7s\n' "install minus 1-file install" "$ours_grow" "$nsis_grow" "$(ratio "$ours_grow" "$nsis_grow")"
printf '%-34s %10s %10s\n' "install, peak RSS (NSIS)" "$(mib "$ours_peak")" "$(mib "$nsis_peak")"
printf '%-34s %10s\n' "1-file install, peak RSS" "$(mib "$ours_fixed_peak")"
if ((large)); then
  large_ours=$(col ours-large 2 "$work/wine.results" | median)
  large_nsis=$(col nsis-large 2 "$work/wine.results" | median)
  printf '%-34s %9.2fs %9.2fs %7s\n' "1.1 GB install, process (NSIS)" "$large_ours" "$large_nsis" "$(ratio "$large_ours" "$large_nsis")"
  large_grow_ours=$(minus "$large_ours" "$ours_fixed")
  large_grow_nsis=$(minus "$large_nsis" "$nsis_fixed")
  printf '%-34s %9.2fs %9.2fs %7s\n' "1.1 GB minus 1-file install" "$large_grow_ours" "$large_grow_nsis" "$(ratio "$large_grow_ours" "$large_grow_nsis")"
  printf '%-34s %10s %10s\n' "1.1 GB install, peak RSS (NSIS)" "$(mib "$(col ours-large 4 "$work/wine.results" | maxof)")" \
    "$(mib "$(col nsis-large 4 "$work/wine.results" | maxof)")"
fi
printf '%-34s %9.2fs %9.2fs %7s\n' "native extract (tar xzf)" "$ext_wall" "$tar_wall" "$(ratio "$ext_wall" "$tar_wall")"
printf '%-34s %10s %10s\n' "native extract, peak RSS (tar)" "$(mib "$ext_peak")" "$(mib "$tar_peak")"
grow_ratio=$(ratio "$ours_grow" "$nsis_grow")
if awk -v r="$grow_ratio" 'BEGIN { exit !(r <= 0.5) }'; then
  echo "Target met: the payload-dependent part takes $grow_ratio x NSIS's (target <= 0.5)."
else
  echo "Target missed: the payload-dependent part takes $grow_ratio x NSIS's (target <= 0.5)."
fi
