#!/usr/bin/env bash
# Build benchmark: `setup-package build` by --jobs against makensis (solid
# zlib), `gzip -6` and `pigz -6` (on one core and on all) of a tar of the same
# files, in one run; and the compressed size against one single zlib stream
# of the same payload at the same level.
#
#   bash bench/build.sh          # 3 rounds (VX_BENCH_RUNS=N for more)
#   VX_BENCH_JOBS="1 2 4" bash bench/build.sh
#
# Needs dist/setup-package and dist/Install.exe (bash scripts/build.sh) and the
# Debian packages nsis, time, python3; installs pigz when it is missing. Works
# in build/bench (the payload of bench/run.sh). Figures of record: bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

runs=${VX_BENCH_RUNS:-3}
jobs_list=${VX_BENCH_JOBS:-"1 2"}
level=6
work=$repo/build/bench
payload=$work/payload
out=$work/build-bench
payload_version=1  # as in bench/run.sh

for f in dist/Install.exe dist/setup-package; do
  [ -f "$f" ] || { echo "$f is missing: run 'bash scripts/build.sh' first." >&2; exit 1; }
done
if ! command -v pigz >/dev/null; then
  echo "Installing pigz (only this benchmark needs it) ..."
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends pigz >/dev/null
fi
for tool in makensis python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/deps.sh" >&2; exit 1; }
done

# The payload of bench/run.sh (made the same way when missing).
listing() { (cd "$1" && find . -type f -printf '%P\t%s\n' | LC_ALL=C sort); }
if [ ! -f "$work/payload.ok" ] || [ "$(head -1 "$work/payload.ok")" != "version $payload_version" ] ||
   [ "$(tail -n +2 "$work/payload.ok")" != "$(listing "$payload" 2>/dev/null | md5sum)" ]; then
  echo "Making the payload in $payload (about a minute) ..."
  rm -rf "$payload" "$work/payload.ok"
  mkdir -p "$work"
  bash bench/make-payload.sh "$payload"
  { echo "version $payload_version"; listing "$payload" | md5sum; } >"$work/payload.ok"
fi
total_bytes=$(listing "$payload" | awk -F'\t' '{ s += $2 } END { print s }')
file_count=$(listing "$payload" | wc -l)
mkdir -p "$out"

cat >"$out/nsis.nsi" <<NSI
Unicode true
Target amd64-unicode
SetCompressor /SOLID zlib
Name "ZORozizir"
OutFile "$out/nsis-setup.exe"
InstallDir "\$PROGRAMFILES64\\ZORozizir"
RequestExecutionLevel admin
SilentInstall silent
Section
  SetOutPath "\$INSTDIR"
  File /r "$payload/*"
SectionEnd
NSI

# One timed command: "wall-seconds peak-KiB cpu-seconds" into $out/time.result.
# CPU seconds (user + system, all threads) say what the work costs even when
# other jobs share the cores; the wall time says what a user waits.
timed() { /usr/bin/time -f "%e %M %U %S" -o "$out/time.result" "$@"; }
tar_payload() { tar -C "$payload" --sort=name --owner=0 --group=0 --numeric-owner -cf - .; }

: >"$out/results"
echo "Payload: $file_count files, $total_bytes bytes; $(nproc) cores; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  kinds=()
  for j in $jobs_list; do kinds+=("jobs$j"); done
  kinds+=(makensis gzip pigz1 pigz)
  for kind in "${kinds[@]}"; do
    sync
    case $kind in
      jobs*)
        timed dist/setup-package build --stub dist/Install.exe --from "$payload" --out "$out/Setup-$kind.exe" \
          --mode 2 --version 1.0.0.0 --jobs "${kind#jobs}" --level "$level" >/dev/null
        file=$out/Setup-$kind.exe ;;
      makensis) timed makensis -V1 "$out/nsis.nsi"; file=$out/nsis-setup.exe ;;
      gzip) timed bash -c "$(declare -f tar_payload); payload='$payload'; tar_payload | gzip -$level -n >'$out/payload.tar.gz'"
        file=$out/payload.tar.gz ;;
      pigz) timed bash -c "$(declare -f tar_payload); payload='$payload'; tar_payload | pigz -$level -n -p $(nproc) >'$out/payload.tar.pigz.gz'"
        file=$out/payload.tar.pigz.gz ;;
      # pigz on one core: pigz / pigz1 is how far this machine lets a
      # compressor scale, the yardstick for our jobs2 / jobs1.
      pigz1) timed bash -c "$(declare -f tar_payload); payload='$payload'; tar_payload | pigz -$level -n -p 1 >'$out/payload.tar.pigz1.gz'"
        file=$out/payload.tar.pigz1.gz ;;
    esac
    read -r wall peak user system <"$out/time.result"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    size=$(stat -c %s "$file")
    echo "$kind $wall $peak $size $cpu" >>"$out/results"
    printf '  run %d %-9s %7.2f s  cpu %7.2f s  peak %7d KiB  %11d bytes  (load %s)\n' "$run" "$kind" "$wall" "$cpu" \
      "$peak" "$size" "$(cut -d' ' -f1 /proc/loadavg)"
  done
done

# Every --jobs gave the same file; the stream reads back with Python's zlib and
# zlib-flate; and its size against one single zlib stream at the same level.
first=
for j in $jobs_list; do
  if [ -z "$first" ]; then first=$out/Setup-jobs$j.exe
  else cmp -s "$first" "$out/Setup-jobs$j.exe" || { echo "--jobs $j gave a different file" >&2; exit 1; }
  fi
done
python3 - "$first" "$level" "$out/stream.z" <<'PY'
import sys, zlib
data = open(sys.argv[1], "rb").read()
level = int(sys.argv[2])
end = len(data) - 10                      # the "YXZQAZFS:2" marker of --mode 2
a, b = int(data[end - 20:end - 10]), int(data[end - 10:end])
start = end - a
stream = data[start + b + 4:end - 20]
open(sys.argv[3], "wb").write(stream)
payload = zlib.decompress(stream)
assert len(payload) == int.from_bytes(data[start + b:start + b + 4], "little")
single = len(zlib.compress(payload, level))
print(f"stream {len(stream)} bytes; one single zlib stream at level {level}: {single} bytes; "
      f"difference {100 * (len(stream) - single) / single:+.3f} %")
PY
if command -v zlib-flate >/dev/null; then
  zlib-flate -uncompress <"$out/stream.z" | cmp -s - <(python3 -c "import sys,zlib; sys.stdout.buffer.write(zlib.decompress(open('$out/stream.z','rb').read()))") \
    && echo "zlib-flate reads the stream: same bytes as Python's zlib"
fi
rm -f "$out/stream.z"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v k="$1" -v c="$2" '$1 == k { print $c }' "$out/results"; }
echo
echo "Medians of $runs runs; payload $file_count files, $total_bytes bytes"
base=$(col "jobs$(echo $jobs_list | cut -d' ' -f1)" 2 | median)
for kind in $(awk '{ print $1 }' "$out/results" | awk '!seen[$0]++'); do
  wall=$(col "$kind" 2 | median)
  printf '  %-9s %7.2f s  %5.2fx of %-6s  cpu %7.2f s  peak %7d KiB  %11d bytes\n' "$kind" "$wall" \
    "$(awk -v a="$base" -v b="$wall" 'BEGIN { print a / b }')" "jobs$(echo $jobs_list | cut -d' ' -f1)" \
    "$(col "$kind" 5 | median)" "$(col "$kind" 3 | sort -n | tail -1)" "$(col "$kind" 4 | tail -1)"
done
