#!/usr/bin/env bash
# Update setups against the known binary differs, on real Windows x64
# programs of two adjacent releases (fetched from the npm registry by this
# script, never stored in the repository) and on a game-like pair made from
# the bench payload (a tenth of the files changed, some added and removed).
#
#   bash bench/delta.sh            # VX_DELTA_GAME=0 leaves out the game-like pair
#
# Per pair: the new release's full setup payload (zlib, --level 6), the
# update's payload (setup-package build --base), bsdiff, xdelta3 -9 and
# zstd -19 --long --patch-from of the same files; build time of the update
# against bsdiff's; applying the update (extract --base, natively) against
# extracting the full setup; peak memory of building and applying. Needs
# dist/setup-package (bash scripts/build.sh) and npm; installs bsdiff,
# xdelta3 and zstd when missing. Works in build/bench/delta.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
work=$repo/build/bench/delta
tool=$repo/dist/setup-package
[ -x "$tool" ] || { echo "dist/setup-package is missing: run 'bash scripts/build.sh' first." >&2; exit 1; }
command -v npm >/dev/null || { echo "npm is missing (Debian: npm)" >&2; exit 1; }
missing=()
command -v bsdiff >/dev/null || missing+=(bsdiff)
command -v xdelta3 >/dev/null || missing+=(xdelta3)
command -v zstd >/dev/null || missing+=(zstd)
[ -x /usr/bin/time ] || missing+=(time)
if ((${#missing[@]})); then
  echo "Installing ${missing[*]} (only this benchmark needs them) ..."
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
mkdir -p "$work"
stub=$work/Install.exe
if [ -f dist/Install.exe ]; then cp dist/Install.exe "$stub"; else python3 tests/native/builder/write-setup-stub.py "$stub"; fi

# name: npm package, two versions, the program's file name inside the package
pairs=(
  "esbuild @esbuild/win32-x64 0.28.1 0.28.2 esbuild.exe"
  "turbo turbo-windows-64 2.8.16 2.8.17 turbo.exe"
  "biome @biomejs/cli-win32-x64 2.6.10 2.6.11 biome.exe"
)

fetch() {  # package version folder
  [ -d "$3" ] && return
  local tmp=$work/npm-tmp
  rm -rf "$tmp" && mkdir -p "$tmp"
  (cd "$tmp" && npm pack --silent "$1@$2" >/dev/null && mkdir -p "$3" && tar xzf ./*.tgz -C "$3")
  rm -rf "$tmp"
}

timed() {  # out-prefix command...: seconds and peak KiB into $prefix.time
  local prefix=$1
  shift
  /usr/bin/time -f "%e %M" -o "$prefix.time" "$@" >/dev/null 2>"$prefix.err" || { cat "$prefix.err" >&2; return 1; }
}
seconds() { cut -d' ' -f1 "$1.time"; }
peak_mib() { echo $(( $(cut -d' ' -f2 "$1.time") / 1024 )); }
payload_of() { "$tool" verify "$1" | sed -n 's/.*, \([0-9]*\) compressed bytes$/\1/p'; }

rows=()
measure() {  # name oldfolder newfolder [program-old program-new]
  local name=$1 old=$2 new=$3 d=$work/$1
  rm -rf "$d/out" && mkdir -p "$d/out"
  # The pairs' programs need not carry a version resource: name the releases.
  "$tool" build --stub "$stub" --from "$old" --out "$d/out/Old.exe" --version 1.0.0.1 --quiet >/dev/null 2>&1
  "$tool" build --stub "$stub" --from "$new" --out "$d/out/New.exe" --version 1.0.0.2 --quiet >/dev/null 2>&1
  timed "$d/out/build" "$tool" build --stub "$stub" --from "$new" --base "$d/out/Old.exe" --out "$d/out/Update.exe" \
    --version 1.0.0.2 --quiet --jobs 1
  local full update
  full=$(payload_of "$d/out/New.exe")
  update=$(payload_of "$d/out/Update.exe")
  timed "$d/out/apply" "$tool" extract "$d/out/Update.exe" "$d/out/applied" --base "$d/out/Old.exe" --quiet
  timed "$d/out/base" "$tool" extract "$d/out/Old.exe" "$d/out/base-only" --quiet
  timed "$d/out/full" "$tool" extract "$d/out/New.exe" "$d/out/full-only" --quiet
  diff -r "$d/out/full-only" "$d/out/applied" >/dev/null || { echo "$name: the applied update is not the new release" >&2; exit 1; }
  local bs="-" xd="-" zs="-" bst="-"
  if [ $# -ge 5 ]; then
    timed "$d/out/bsdiff" bsdiff "$4" "$5" "$d/out/p.bsdiff"
    bs=$(stat -c %s "$d/out/p.bsdiff")
    bst=$(seconds "$d/out/bsdiff")
    xdelta3 -9 -e -f -s "$4" "$5" "$d/out/p.xd3"
    xd=$(stat -c %s "$d/out/p.xd3")
    zstd -q -19 --long=27 -f --patch-from="$4" "$5" -o "$d/out/p.zst" 2>/dev/null
    zs=$(stat -c %s "$d/out/p.zst")
  fi
  # The apply time counts the base's extraction too: subtract it.
  local apply
  apply=$(echo "$(seconds "$d/out/apply") - $(seconds "$d/out/base")" | bc)
  rows+=("$(printf '%-8s %12s %12s %10s %10s %10s %10s %8s %8s %8s %8s %6s %6s' "$name" \
    "$(stat -c %s "$d/out/New.exe")" "$full" "$update" "$bs" "$xd" "$zs" \
    "$(seconds "$d/out/build")" "$bst" "$apply" "$(seconds "$d/out/full")" \
    "$(peak_mib "$d/out/build")" "$(peak_mib "$d/out/apply")")")
  echo "${rows[-1]}"
}

for pair in "${pairs[@]}"; do
  read -r name package v1 v2 program <<<"$pair"
  fetch "$package" "$v1" "$work/$name/$v1"
  fetch "$package" "$v2" "$work/$name/$v2"
  for v in "$v1" "$v2"; do
    mkdir -p "$work/$name/release-$v"
    found=$(find "$work/$name/$v" -type f -name "$program" | head -1)
    [ -n "$found" ] || { echo "$package $v holds no $program" >&2; exit 1; }
    cp "$found" "$work/$name/release-$v/VazErevor.exe"
  done
  echo "measuring $name ($package $v1 -> $v2) ..."
  measure "$name" "$work/$name/release-$v1" "$work/$name/release-$v2" \
    "$work/$name/release-$v1/VazErevor.exe" "$work/$name/release-$v2/VazErevor.exe"
done

if [ "${VX_DELTA_GAME:-1}" = 1 ]; then
  game=$work/game
  if [ ! -f "$game/ok" ]; then
    rm -rf "$game" && mkdir -p "$game"
    bash bench/make-payload.sh "$game/old" >/dev/null
    cp -a "$game/old" "$game/new"
    # A tenth of the files patched in a few places, one in fifty dropped, a few new.
    i=0
    while IFS= read -r f; do
      i=$((i + 1))
      if ((i % 50 == 0)); then rm "$game/new/$f"; continue; fi
      ((i % 10 == 0)) || continue
      size=$(stat -c %s "$game/new/$f")
      for at in $((size / 3)) $((size * 2 / 3)); do
        printf 'patched %08d' "$i" | dd of="$game/new/$f" bs=1 seek="$at" conv=notrunc status=none
      done
    done < <(cd "$game/old" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    for n in 1 2 3 4 5; do head -c $((n * 100000)) /dev/urandom >"$game/new/added-$n.dat"; done
    touch "$game/ok"
  fi
  echo "measuring the game-like pair ..."
  measure game "$game/old" "$game/new"
fi

echo
echo "Bytes; seconds (build: the update, --jobs 1; bsdiff; apply: extract --base minus the base's own"
echo "extraction, full: extracting the new release's full setup); peak MiB of building and applying."
printf '%-8s %12s %12s %10s %10s %10s %10s %8s %8s %8s %8s %6s %6s\n' pair "full setup" "full payld" update bsdiff \
  xdelta3 zstd build bsdiff apply full "bMiB" "aMiB"
for row in "${rows[@]}"; do echo "$row"; done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
