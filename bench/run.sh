#!/usr/bin/env bash
# Install benchmark: our unattended setup against equivalent NSIS installers
# (NSIS's default, non-solid zlib, and /SOLID zlib; the faster is the
# yardstick), all under Wine in fresh prefixes, built from the same game-like
# payloads; the first wizard window against a Modern UI installer's first
# page; `setup-package extract` against `tar xzf` natively. Ends with every
# target of the install work and "met" or "missed".
#
#   bash bench/run.sh            # 3 runs of each (VX_BENCH_RUNS=N for more)
#   VX_BENCH_LARGE=0 bash bench/run.sh   # without the 1.1 GB payload
#   VX_BENCH_TEXT=0 bash bench/run.sh    # without the text-heavy payload
#
# Needs dist/ (bash scripts/build.sh) and the Debian packages nsis, time,
# wine64, xvfb, xdotool. Works in build/bench (payloads, setup files, Wine
# prefixes). Prints a table; the figures of record are in bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

runs=${VX_BENCH_RUNS:-3}
large=${VX_BENCH_LARGE:-1}
text=${VX_BENCH_TEXT:-1}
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
command -v xdotool >/dev/null || missing+=(xdotool)
if ((${#missing[@]})); then
  echo "Missing Debian packages; install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

mkdir -p "$work"
# The machine's load, printed with the figures: times from a busy machine
# are not comparable with a quiet one's, ratios side by side a little more.
load() { uptime | sed 's/.*load average/load average/'; }
echo "Start: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(load)"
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
  /usr/bin/time -f "  %e s, %M KiB" dist/setup-package build --stub dist/Install.exe --from "$1" --out "$2" --mode 2 --version 1.0.0.0
}
nsi_text() {  # from-folder out-file default|solid|mui
  local compressor="SetCompressor zlib" silent="SilentInstall silent" pages=""
  [ "$3" = solid ] && compressor="SetCompressor /SOLID zlib"
  if [ "$3" = mui ]; then
    silent=""
    pages='!include "MUI2.nsh"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"'
  fi
  cat <<EOF
; An installer doing what ours does: zlib ($3), admin, the same folder, the
; same three links, uninstall entry, product key and settings file, and the
; program started when the payload has it; no uninstaller of its own; silent
; except the Modern UI one (welcome, folder, progress).
Unicode true
Target amd64-unicode
$compressor
Name "ZORozizir"
OutFile "$2"
InstallDir "\$PROGRAMFILES64\\ZORozizir"
RequestExecutionLevel admin
$silent
$pages
!define UNINST "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir"
Section
  SetOutPath "\$INSTDIR"
  File /r "$1/*"
  CreateDirectory "\$SMPROGRAMS\\VEvored"
  CreateShortCut "\$SMPROGRAMS\\VEvored\\VEvored.lnk" "\$INSTDIR\\VazErevor.exe"
  CreateShortCut "\$SMPROGRAMS\\VEvored\\Uninstall.lnk" "\$INSTDIR\\UnInstall.exe"
  CreateShortCut "\$DESKTOP\\VEvored.lnk" "\$INSTDIR\\VazErevor.exe"
  SetRegView 32
  WriteRegStr HKLM "\${UNINST}" "DisplayName" "VEvored"
  WriteRegStr HKLM "\${UNINST}" "UninstallString" '"\$INSTDIR\\UnInstall.exe"'
  WriteRegStr HKLM "\${UNINST}" "DisplayIcon" "\$INSTDIR\\VazErevor.exe"
  WriteRegStr HKLM "\${UNINST}" "Publisher" "Lorvane"
  WriteRegStr HKLM "\${UNINST}" "DisplayVersion" "1.2.1121.0"
  WriteRegStr HKLM "\${UNINST}" "QuietUninstallString" '"\$INSTDIR\\UnInstall.exe" /S'
  WriteRegStr HKLM "\${UNINST}" "InstallLocation" "\$INSTDIR"
  WriteRegDWORD HKLM "\${UNINST}" "CreatedFolderLevels" 1
  WriteRegDWORD HKLM "\${UNINST}" "EstimatedSize" 1
  WriteRegDWORD HKLM "\${UNINST}" "NoModify" 1
  WriteRegDWORD HKLM "\${UNINST}" "NoRepair" 1
  WriteRegStr HKLM "SOFTWARE\\ZORozizir" "path" "\$INSTDIR"
  WriteRegStr HKLM "SOFTWARE\\ZORozizir" "version" "1.2.1121.0"
  IfFileExists "\$INSTDIR\\VazErevor.exe" 0 +2
    Exec '"\$INSTDIR\\VazErevor.exe" start'
  WriteINIStr "\$INSTDIR\\config.ini" "zqwebuserInfo" "areaID" "1"
SectionEnd
EOF
}
build_nsis() {  # from-folder out-file default|solid|mui
  echo "Building $(basename "$2") with makensis ($3) ..."
  nsi_text "$@" >"${2%.exe}.nsi"
  /usr/bin/time -f "  %e s, %M KiB" makensis -V1 "${2%.exe}.nsi"
}
# An NSIS installer made from this script's current .nsi after its payload.
nsis_current() {  # from-folder out-file default|solid|mui payload-stamp
  [ -f "$2" ] && [ "$2" -nt "$4" ] && cmp -s <(nsi_text "$1" "$2" "$3") "${2%.exe}.nsi"
}
newer "$work/Setup.exe" dist/Install.exe || build_ours "$payload" "$work/Setup.exe"
nsis_current "$payload" "$work/nsis-setup.exe" default "$work/payload.ok" || build_nsis "$payload" "$work/nsis-setup.exe" default
nsis_current "$payload" "$work/nsis-solid.exe" solid "$work/payload.ok" || build_nsis "$payload" "$work/nsis-solid.exe" solid
# The wizard's first window: ours without the unattended marker, NSIS with
# Modern UI pages; NSIS checks its whole file before its first page shows.
if ! newer "$work/Wizard.exe" dist/Install.exe; then
  echo "Building Wizard.exe with setup-package ..."
  dist/setup-package build --stub dist/Install.exe --from "$payload" --out "$work/Wizard.exe" --quiet --version 1.0.0.0
fi
nsis_current "$payload" "$work/nsis-mui.exe" mui "$work/payload.ok" || build_nsis "$payload" "$work/nsis-mui.exe" mui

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
nsis_current "$tiny/payload" "$tiny/nsis-setup.exe" default "$work/payload.ok" ||
  build_nsis "$tiny/payload" "$tiny/nsis-setup.exe" default >/dev/null 2>&1
if ! newer "$work/payload.tar.gz"; then
  echo "Making payload.tar.gz (gzip -6) ..."
  tar -C "$payload" --sort=name --owner=0 --group=0 --numeric-owner -cf - . | gzip -6 -n >"$work/payload.tar.gz"
fi
ls -l "$work/Setup.exe" "$work/nsis-setup.exe" "$work/payload.tar.gz" | awk '{ print "  " $5 "  " $NF }'

# The text-heavy payload (about 43 % compressible text), where inflating
# weighs more than on the bench payload.
# A payload made by a script from the bench payload, in $1/payload, made
# again when its files changed or the bench payload is newer; its listing in
# $1/payload.list.
derived_payload() {  # folder make-script what
  local folder=$1
  if [ ! -f "$folder/payload.ok" ] || [ "$(cat "$folder/payload.ok")" != "$(listing "$folder/payload" 2>/dev/null | md5sum)" ] ||
     [ "$folder/payload.ok" -ot "$work/payload.ok" ]; then
    echo "Making the $3 in $folder/payload ..."
    rm -rf "$folder"
    mkdir -p "$folder"
    bash "$2" "$folder/payload" "$payload"
    listing "$folder/payload" | md5sum >"$folder/payload.ok"
  fi
  listing "$folder/payload" >"$folder/payload.list"
}

textp=$work/text
if ((text)); then
  derived_payload "$textp" bench/make-text-payload.sh "text-heavy payload"
  text_total=$(awk -F'\t' '{ s += $2 } END { print s }' "$textp/payload.list")
  text_text=$(awk -F'\t' '/\.(lua|ini|txt)\t/ { s += $2 } END { print s }' "$textp/payload.list")
  echo "Text-heavy payload: $(wc -l <"$textp/payload.list") files, $text_total bytes ($((100 * text_text / text_total)) % text)"
  newer "$textp/Setup.exe" dist/Install.exe || build_ours "$textp/payload" "$textp/Setup.exe"
  nsis_current "$textp/payload" "$textp/nsis-setup.exe" default "$textp/payload.ok" ||
    build_nsis "$textp/payload" "$textp/nsis-setup.exe" default
  nsis_current "$textp/payload" "$textp/nsis-solid.exe" solid "$textp/payload.ok" ||
    build_nsis "$textp/payload" "$textp/nsis-solid.exe" solid
fi

# The large payload (about 1.1 GB): memory must not grow with it.
big=$work/large
if ((large)); then
  derived_payload "$big" bench/make-large-payload.sh "large payload (a few minutes)"
  echo "Large payload: $(wc -l <"$big/payload.list") files, $(awk -F'\t' '{ s += $2 } END { print s }' "$big/payload.list") bytes"
  newer "$big/Setup.exe" dist/Install.exe || build_ours "$big/payload" "$big/Setup.exe"
  nsis_current "$big/payload" "$big/nsis-setup.exe" default "$big/payload.ok" ||
    build_nsis "$big/payload" "$big/nsis-setup.exe" default
fi

# --- 4. installs under Wine ---------------------------------------------------
export VX_WINE_ROOT=$wine_root VX_WINE_SETTLE=${VX_WINE_SETTLE:-5}
mkdir -p "$wine_root/runs"
echo "Making the Wine template prefix (not timed) ..."
bash cmake/wine-run.sh cmd /c exit 0 >/dev/null 2>&1 || true

# The setup files' names stay within 15 characters: the kernel keeps no more
# of a process's name, and the watches find the process by its name.
source bench/wine-watch.sh

# One install in a fresh prefix: checks the installed files, prints
# "process-seconds total-seconds peak-KiB".
install_once() {  # setup-file payload-listing
  local exe=$1 list=$2 name before prefix folder start end peak total
  name=$(basename "$exe")
  before=$(ls "$wine_root/runs")
  rm -f "$work/watch.result"
  sync
  watch_process "$name" "$wine_root/runs/" "$work/watch.result" >/dev/null 2>&1 &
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
  read -r start end peak _ <"$work/watch.result"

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

# The durable floor of this disk for the large payload, in the same rounds:
# Wine's own start (a program that only logs its start, timed like the
# installers) plus the payload's bytes written in one stream and flushed
# (dd conv=fsync) where the prefixes live. Prints "seconds 0 0".
floor_once() {
  local start end dd_start dd_end
  rm -f "$work/watch.result"
  watch_process zqtip.exe "$wine_root/runs/" "$work/watch.result" >/dev/null 2>&1 &
  poll_pid=$!
  bash cmake/wine-run.sh dist/product/zqtip.exe >/dev/null 2>&1 || true
  for _ in $(seq 50); do [ -f "$work/watch.result" ] && break; sleep 0.1; done
  kill "$poll_pid" 2>/dev/null || true
  wait "$poll_pid" 2>/dev/null || true
  poll_pid=
  [ -f "$work/watch.result" ] || { echo "  floor: zqtip.exe was never seen" >&2; return 1; }
  read -r start end _ <"$work/watch.result"
  sync
  dd_start=$EPOCHREALTIME
  (cd "$big/payload" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 cat) |
    dd of="$wine_root/floor.bin" bs=1M iflag=fullblock conv=fsync status=none
  dd_end=$EPOCHREALTIME
  rm -f "$wine_root/floor.bin"
  awk -v s="$start" -v e="$end" -v a="$dd_start" -v b="$dd_end" 'BEGIN { printf "%.2f 0 0\n", (e - s) + (b - a) }'
}

source bench/figures.sh
maxof() { sort -n | tail -1; }

: >"$work/wine.results"
echo "Installing under Wine, $runs runs each, alternating (VX_WINE_SETTLE=$VX_WINE_SETTLE) ..."
for run in $(seq "$runs"); do
  kinds=(ours nsis nsis-solid ours-1file nsis-1file)
  ((text)) && kinds+=(ours-text nsis-text nsis-solid-text)
  ((large)) && kinds+=(ours-large nsis-large floor-large)
  for kind in "${kinds[@]}"; do
    case $kind in
      ours-large) exe=$big/Setup.exe list=$big/payload.list ;;
      nsis-large) exe=$big/nsis-setup.exe list=$big/payload.list ;;
      ours-text) exe=$textp/Setup.exe list=$textp/payload.list ;;
      nsis-text) exe=$textp/nsis-setup.exe list=$textp/payload.list ;;
      nsis-solid-text) exe=$textp/nsis-solid.exe list=$textp/payload.list ;;
      ours) exe=$work/Setup.exe list=$work/payload.list ;;
      nsis) exe=$work/nsis-setup.exe list=$work/payload.list ;;
      nsis-solid) exe=$work/nsis-solid.exe list=$work/payload.list ;;
      ours-1file) exe=$tiny/Setup.exe list=$tiny/payload.list ;;
      nsis-1file) exe=$tiny/nsis-setup.exe list=$tiny/payload.list ;;
    esac
    if [ "$kind" = floor-large ]; then
      result=$(floor_once) || continue  # a round without it still counts for the rest
    else
      result=$(install_once "$exe" "$list")
    fi
    echo "$kind $result" >>"$work/wine.results"
    read -r proc total peak <<<"$result"
    printf '  run %d %-15s  process %6.2f s  wine-run.sh %6.2f s  peak %7d KiB  files ok\n' \
      "$run" "$kind" "$proc" "$total" "$peak"
  done
  echo "  after run $run: $(load)"
done

# The first window: from the process's start until its window of that title
# is mapped (the title leaves out NSIS's "verifying" box of a slow check),
# fresh and with Wine running (first_window_once, bench/wine-watch.sh).
: >"$work/window.results"
echo "First window under Wine, $runs runs each, alternating ..."
for run in $(seq "$runs"); do
  for how in fresh warm; do
    for kind in ours-wizard nsis-mui; do
      case $kind in
        ours-wizard) exe=$work/Wizard.exe title=VEvored ;;
        nsis-mui) exe=$work/nsis-mui.exe title=ZORozizir ;;
      esac
      ms=$(first_window_once "$how" "$exe" "$title" "$work")
      echo "$kind-$how $ms" >>"$work/window.results"
      printf '  run %d %-12s %-5s Wine  first window %6d ms after the process started\n' "$run" "$kind" "$how" "$ms"
    done
  done
done
echo "  $(load)"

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
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a - b }'; }
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? a : b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.0f MiB", k / 1024 }'; }
proc() { col "$1" 2 "$work/wine.results" | median; }
row() { printf '%-40s %9.2fs %9.2fs %7s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"; }

ours_proc=$(proc ours)
nsis_proc=$(proc nsis)
solid_proc=$(proc nsis-solid)
ours_fixed=$(proc ours-1file)
nsis_fixed=$(proc nsis-1file)
ours_peak=$(cat <(col ours 4 "$work/wine.results") <(col ours-1file 4 "$work/wine.results") \
  <(col ours-text 4 "$work/wine.results") <(col ours-large 4 "$work/wine.results") | maxof)
ext_wall=$(col extract 2 "$work/extract.results" | median)
tar_wall=$(col tar 2 "$work/extract.results" | median)
ext_peak=$(col extract 3 "$work/extract.results" | maxof)
tar_peak=$(col tar 3 "$work/extract.results" | maxof)

echo
echo "Medians of $runs runs; installer process times (its start to its end) under Wine; $(load)"
printf '%-40s %10s %10s %7s\n' "" ours NSIS ratio
row "install, bench payload (NSIS default)" "$ours_proc" "$nsis_proc"
row "install, bench payload (NSIS /SOLID)" "$ours_proc" "$solid_proc"
row "1-file install (NSIS default)" "$ours_fixed" "$nsis_fixed"
ours_grow=$(minus "$ours_proc" "$ours_fixed")
nsis_grow=$(minus "$(smaller "$nsis_proc" "$solid_proc")" "$nsis_fixed")
row "payload part, bench (fastest NSIS)" "$ours_grow" "$nsis_grow"
if ((text)); then
  ours_text=$(proc ours-text)
  nsis_text=$(proc nsis-text)
  solid_text=$(proc nsis-solid-text)
  row "install, text-heavy (NSIS default)" "$ours_text" "$nsis_text"
  row "install, text-heavy (NSIS /SOLID)" "$ours_text" "$solid_text"
  text_grow_ours=$(minus "$ours_text" "$ours_fixed")
  text_grow_nsis=$(minus "$(smaller "$nsis_text" "$solid_text")" "$nsis_fixed")
  row "payload part, text-heavy (fastest NSIS)" "$text_grow_ours" "$text_grow_nsis"
fi
if ((large)); then
  large_ours=$(proc ours-large)
  large_nsis=$(proc nsis-large)
  row "install, 1.1 GB (NSIS default)" "$large_ours" "$large_nsis"
  large_floor=$(proc floor-large)
  row "install, 1.1 GB (durable floor)" "$large_ours" "$large_floor"
fi
ours_window=$(col ours-wizard-fresh 2 "$work/window.results" | median)
nsis_window=$(col nsis-mui-fresh 2 "$work/window.results" | median)
ours_window_warm=$(col ours-wizard-warm 2 "$work/window.results" | median)
nsis_window_warm=$(col nsis-mui-warm 2 "$work/window.results" | median)
printf '%-40s %8.0fms %8.0fms %7s\n' "first window, fresh Wine (NSIS MUI)" "$ours_window" "$nsis_window" \
  "$(ratio "$ours_window" "$nsis_window")"
printf '%-40s %8.0fms %8.0fms %7s\n' "first window, Wine running (NSIS MUI)" "$ours_window_warm" "$nsis_window_warm" \
  "$(ratio "$ours_window_warm" "$nsis_window_warm")"
printf '%-40s %10s %10s\n' "peak RSS, any of our installs (NSIS)" "$(mib "$ours_peak")" \
  "$(mib "$(col nsis 4 "$work/wine.results" | maxof)")"
printf '%-40s %9.2fs %9.2fs %7s\n' "native extract (tar xzf)" "$ext_wall" "$tar_wall" "$(ratio "$ext_wall" "$tar_wall")"
printf '%-40s %10s %10s\n' "native extract, peak RSS (tar)" "$(mib "$ext_peak")" "$(mib "$tar_peak")"

# The targets, each "met" or "missed".
echo
echo "Targets:"
target "payload part, bench payload, x the fastest NSIS" "$(ratio "$ours_grow" "$nsis_grow")" 0.5
if ((text)); then
  target "payload part, text-heavy payload, x the fastest NSIS" "$(ratio "$text_grow_ours" "$text_grow_nsis")" 0.5
else
  echo "  (not run) payload part, text-heavy payload (VX_BENCH_TEXT=0)"
fi
if ((large)); then
  target "whole install of the 1.1 GB payload, x NSIS default" "$(ratio "$large_ours" "$large_nsis")" 0.6
  target "whole install of the 1.1 GB payload, x the durable floor" "$(ratio "$large_ours" "$large_floor")" 1.15
else
  echo "  (not run) whole install of the 1.1 GB payload (VX_BENCH_LARGE=0)"
fi
target "fixed cost (1-file install minus the 1 s start timer), s" "$(minus "$ours_fixed" 1.0)" "$nsis_fixed"
target "Install.exe, bytes" "$(stat -c %s dist/Install.exe)" 1500000
target "first wizard window, Wine running, x NSIS Modern UI's first page" \
  "$(ratio "$ours_window_warm" "$nsis_window_warm")" 0.5
echo "          (in a fresh Wine, whose own start-up falls on the program: $(ratio "$ours_window" "$nsis_window"))"
target "peak memory of any install, MiB" "$(awk -v k="$ours_peak" 'BEGIN { printf "%.0f", k / 1024 }')" 64
echo "End: $(date -u '+%H:%M UTC'), $(load)"
