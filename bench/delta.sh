#!/usr/bin/env bash
# Update setups against the known binary differs, on real Windows x64
# programs of two adjacent releases (fetched from the npm registry by this
# script, never stored in the repository) and on a game-like pair made from
# the bench payload (bench/make-next-release.py: a tenth of the files changed,
# some added and removed, the main program's version raised).
#
#   bash bench/delta.sh                  # everything, 3 rounds of the Wine apply
#   VX_DELTA_PAIRS="" bash bench/delta.sh              # no real pairs (no network)
#   VX_DELTA_PAIRS="esbuild turbo" bash bench/delta.sh # some of esbuild turbo biome
#   VX_DELTA_GAME=0        leaves out the game-like pair
#   VX_DELTA_X86=""        real pairs measured again through xz's x86 branch
#                          filter (default "esbuild turbo"; "" none)
#   VX_DELTA_WINE=""       pairs applied under Wine (default "game esbuild")
#   VX_DELTA_ROUNDS=3      rounds of the Wine apply; VX_DELTA_BUILD_ROUNDS=1
#                          rounds of building the update and of bsdiff
#
# Per pair: the new release's full setup (file and payload), the update setup
# (file and payload; setup-package build --base, --jobs 1, stub
# dist/Update.exe where it exists, else dist/Install.exe), and bsdiff, xdelta3
# -9 and zstd -19 --long=27 --patch-from of each changed file, summed, plus
# the added files deflated (zlib level 6, the same for every peer); the
# update's build time against bsdiff's over the same files; applying natively
# (extract --base, less the base's own extraction) against extracting the
# full setup; under Wine (bench/update-apply.sh) the update over an installed
# base against the full install of the new release over the same base:
# process time and peak memory. Ends with the targets, met or missed. Needs
# dist/ (bash scripts/build.sh), npm for the real pairs, wine64; installs
# bsdiff, xdelta3, zstd, time when missing. Works in build/bench/delta.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
work=$repo/build/bench/delta
tool=$repo/dist/setup-package
real_pairs=${VX_DELTA_PAIRS-esbuild turbo biome}
x86_pairs=${VX_DELTA_X86-esbuild turbo}
wine_pairs=${VX_DELTA_WINE-game esbuild}
rounds=${VX_DELTA_ROUNDS:-3}
build_rounds=${VX_DELTA_BUILD_ROUNDS:-1}
[ -x "$tool" ] && [ -f dist/Install.exe ] || { echo "dist/ is missing: run 'bash scripts/build.sh' first." >&2; exit 1; }
[ -z "$real_pairs" ] || command -v npm >/dev/null || { echo "npm is missing (Debian: npm)" >&2; exit 1; }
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
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "Start: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(load)"
mkdir -p "$work"
stub=$work/Install.exe
cp dist/Install.exe "$stub"
update_stub=$stub
if [ -f dist/Update.exe ]; then update_stub=$work/Update-stub.exe && cp dist/Update.exe "$update_stub"; fi
echo "Update setups on $(basename "$update_stub" | sed 's/-stub//') ($(stat -c %s "$update_stub") bytes)"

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

source bench/figures.sh
# Runs a command $build_rounds times: median seconds and the largest peak KiB into $prefix.time.
timed() {  # out-prefix command...
  local prefix=$1
  shift
  : >"$prefix.times"
  for _ in $(seq "$build_rounds"); do
    /usr/bin/time -f "%e %M" -o "$prefix.time" "$@" >/dev/null 2>"$prefix.err" || { cat "$prefix.err" >&2; return 1; }
    cat "$prefix.time" >>"$prefix.times"
  done
  echo "$(cut -d' ' -f1 "$prefix.times" | median) $(cut -d' ' -f2 "$prefix.times" | sort -n | tail -1)" >"$prefix.time"
}
seconds() { cut -d' ' -f1 "$1.time"; }
peak_mib() { echo $(($(cut -d' ' -f2 "$1.time") / 1024)); }
payload_of() { "$tool" verify "$1" | sed -n 's/.*, \([0-9]*\) compressed bytes$/\1/p'; }

# The peers over the files that differ between two release folders: each
# changed file differenced alone, the sizes summed; added files deflated.
changed_files() {  # old new
  (cd "$2" && find . -type f -printf '%P\n' | LC_ALL=C sort) | while IFS= read -r f; do
    if [ -f "$1/$f" ] && ! cmp -s "$1/$f" "$2/$f"; then echo "$f"; fi
  done
}
added_bytes() {  # old new: the added files deflated at zlib level 6, summed
  python3 - "$1" "$2" <<'EOF'
import os, sys, zlib
old, new = sys.argv[1:]
total = 0
for d, _, files in os.walk(new):
    for f in files:
        path = os.path.join(d, f)
        if not os.path.exists(os.path.join(old, os.path.relpath(path, new))):
            total += len(zlib.compress(open(path, "rb").read(), 6))
print(total)
EOF
}
differ_all() {  # tool old new list out-folder: one delta per listed file
  local f
  while IFS= read -r f; do
    local out=$5/${f//\//_}
    case $1 in
      bsdiff) bsdiff "$2/$f" "$3/$f" "$out.bsdiff" ;;
      xdelta3) xdelta3 -9 -e -f -s "$2/$f" "$3/$f" "$out.xd3" ;;
      zstd) zstd -q -19 --long=27 -f --patch-from="$2/$f" "$3/$f" -o "$out.zst" 2>/dev/null ;;
    esac
  done <"$4"
}
sum_sizes() { find "$1" -type f -name "*.$2" -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }

rows=()
results=$work/results
: >"$results"
measure() {  # name oldfolder newfolder (each with a versioned VazErevor.exe)
  local name=$1 old=$2 new=$3 d=$work/$1
  rm -rf "$d/out" && mkdir -p "$d/out/peers"
  "$tool" build --stub "$stub" --from "$old" --out "$d/out/Base.exe" --quiet >/dev/null 2>&1
  "$tool" build --stub "$stub" --from "$new" --out "$d/out/New.exe" --quiet >/dev/null 2>&1
  timed "$d/out/build" "$tool" build --stub "$update_stub" --from "$new" --base "$d/out/Base.exe" \
    --out "$d/out/Update.exe" --quiet --jobs 1
  local full update
  full=$(payload_of "$d/out/New.exe")
  update=$(payload_of "$d/out/Update.exe")
  /usr/bin/time -f "%e %M" -o "$d/out/apply.time" "$tool" extract "$d/out/Update.exe" "$d/out/applied" \
    --base "$d/out/Base.exe" --quiet >/dev/null
  /usr/bin/time -f "%e %M" -o "$d/out/base.time" "$tool" extract "$d/out/Base.exe" "$d/out/base-only" --quiet >/dev/null
  /usr/bin/time -f "%e %M" -o "$d/out/full.time" "$tool" extract "$d/out/New.exe" "$d/out/full-only" --quiet >/dev/null
  diff -r "$d/out/full-only" "$d/out/applied" >/dev/null || { echo "$name: the applied update is not the new release" >&2; exit 1; }
  rm -rf "$d/out/full-only" "$d/out/applied" "$d/out/base-only"

  changed_files "$old" "$new" >"$d/out/changed.list"
  local added
  added=$(added_bytes "$old" "$new")
  timed "$d/out/bsdiff" bash -c "$(declare -f differ_all); differ_all bsdiff \"\$@\"" _ "$old" "$new" \
    "$d/out/changed.list" "$d/out/peers"
  differ_all xdelta3 "$old" "$new" "$d/out/changed.list" "$d/out/peers"
  differ_all zstd "$old" "$new" "$d/out/changed.list" "$d/out/peers"
  local bs xd zs
  bs=$(($(sum_sizes "$d/out/peers" bsdiff) + added))
  xd=$(($(sum_sizes "$d/out/peers" xd3) + added))
  zs=$(($(sum_sizes "$d/out/peers" zst) + added))
  rm -rf "$d/out/peers"
  # Applying natively counts the base's extraction too: subtract it.
  local apply
  apply=$(awk -v a="$(seconds "$d/out/apply")" -v b="$(seconds "$d/out/base")" 'BEGIN { printf "%.2f", a - b }')
  echo "$name $update $bs $(seconds "$d/out/build") $(seconds "$d/out/bsdiff")" >>"$results"
  rows+=("$(printf '%-12s %11s %11s %10s %10s %10s %10s %10s %8s %8s %7s %7s %5s %5s' "$name" \
    "$(stat -c %s "$d/out/New.exe")" "$full" "$(stat -c %s "$d/out/Update.exe")" "$update" "$bs" "$xd" "$zs" \
    "$(seconds "$d/out/build")" "$(seconds "$d/out/bsdiff")" "$apply" "$(seconds "$d/out/full")" \
    "$(peak_mib "$d/out/build")" "$(peak_mib "$d/out/apply")")")
  echo "${rows[-1]}  ($(wc -l <"$d/out/changed.list") changed files, added $added bytes deflated; load $(load))"
}

for pair in "${pairs[@]}"; do
  read -r name package v1 v2 program <<<"$pair"
  [[ " $real_pairs " == *" $name "* ]] || continue
  fetch "$package" "$v1" "$work/$name/$v1"
  fetch "$package" "$v2" "$work/$name/$v2"
  # A release: the program under its own name beside the product's main
  # program, whose version (1.0.0.1, 1.0.0.2) names the release, so that the
  # setups can install and update it.
  n=0
  for v in "$v1" "$v2"; do
    n=$((n + 1))
    rm -rf "$work/$name/release-$v" "$work/$name/x86-$v"
    mkdir -p "$work/$name/release-$v" "$work/$name/x86-$v"
    found=$(find "$work/$name/$v" -type f -name "$program" | head -1)
    [ -n "$found" ] || { echo "$package $v holds no $program" >&2; exit 1; }
    cp "$found" "$work/$name/release-$v/$program"
    python3 bench/pe_version.py dist/product/VazErevor.exe "$work/$name/release-$v/VazErevor.exe" "1.0.0.$n"
    cp "$work/$name/release-$v/VazErevor.exe" "$work/$name/x86-$v/"
  done
  echo "measuring $name ($package $v1 -> $v2) ..."
  measure "$name" "$work/$name/release-$v1" "$work/$name/release-$v2"
  if [[ " $x86_pairs " == *" $name "* ]]; then
    echo "measuring $name through the x86 branch filter ..."
    for v in "$v1" "$v2"; do
      python3 bench/x86-filter.py "$work/$name/release-$v/$program" "$work/$name/x86-$v/$program"
    done
    measure "$name-x86" "$work/$name/x86-$v1" "$work/$name/x86-$v2"
  fi
done

game=$work/game
game_version=2  # raise when make-payload.sh, make-next-release.py or the product's programs change
if [ "${VX_DELTA_GAME:-1}" = 1 ]; then
  if [ "$(cat "$game/ok" 2>/dev/null)" != "$game_version" ]; then
    echo "making the game-like pair ..."
    rm -rf "$game" && mkdir -p "$game"
    bash bench/make-payload.sh "$game/base" >/dev/null
    cp dist/product/*.exe "$game/base/"
    touch -d '2024-06-01 12:00:00 UTC' "$game/base/"*.exe
    python3 bench/make-next-release.py "$game/base" "$game/new"
    echo "$game_version" >"$game/ok"
  fi
  echo "measuring the game-like pair ..."
  measure game "$game/base" "$game/new"
fi

echo
echo "Bytes; seconds (build: the update, --jobs 1, and bsdiff over the same files; native apply: extract"
echo "--base minus the base's own extraction, against extracting the full setup); peak MiB of building and"
echo "applying natively. Peers: each changed file differenced alone, summed, plus the added files deflated."
printf '%-12s %11s %11s %10s %10s %10s %10s %10s %8s %8s %7s %7s %5s %5s\n' pair "full setup" "full payld" \
  "update" "upd payld" bsdiff "xdelta3 -9" "zstd -19" build bsdiff apply full bMiB aMiB
for row in "${rows[@]}"; do echo "$row"; done
echo "load $(load)"

wine_args=()
for name in $wine_pairs; do
  case $name in
    game) [ "${VX_DELTA_GAME:-1}" = 1 ] && wine_args+=("$game:$game/new") ;;
    *) [ -f "$work/$name/out/Update.exe" ] && [[ " $real_pairs " == *" $name "* ]] &&
         wine_args+=("$work/$name:$(ls -d "$work/$name"/release-* | LC_ALL=C sort -V | tail -1)") ;;
  esac
done
: >"$work/wine.results"
if ((${#wine_args[@]})); then
  echo
  echo "Applying under Wine, $rounds rounds (the base installed first, not timed) ..."
  started_xvfb=
  if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    started_xvfb=$!
    trap 'kill "$started_xvfb" 2>/dev/null' EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
  fi
  bash bench/update-apply.sh "$work/wine.results" "$rounds" "${wine_args[@]}"
  [ -z "$started_xvfb" ] || kill "$started_xvfb"
  echo
  printf '%-12s %10s %10s %7s %12s %12s\n' pair "update s" "full s" ratio "update peak" "full peak"
  for name in $(cut -d' ' -f1 "$work/wine.results" | sort -u); do
    u=$(awk -v n="$name" '$1 == n && $2 == "update" { print $3 }' "$work/wine.results" | median)
    f=$(awk -v n="$name" '$1 == n && $2 == "full" { print $3 }' "$work/wine.results" | median)
    up=$(awk -v n="$name" '$1 == n && $2 == "update" { print $4 }' "$work/wine.results" | sort -n | tail -1)
    fp=$(awk -v n="$name" '$1 == n && $2 == "full" { print $4 }' "$work/wine.results" | sort -n | tail -1)
    printf '%-12s %10.2f %10.2f %7.2f %8d MiB %8d MiB\n' "$name" "$u" "$f" "$(awk -v a="$u" -v b="$f" 'BEGIN { print a / b }')" \
      $((up / 1024)) $((fp / 1024))
    echo "wine $name $u $f $up" >>"$results"
  done
fi

echo
echo "Targets (medians):"
while read -r name update bs build bst; do
  [ "$name" = wine ] && continue
  case $name in game | *-x86) ;; *) target "$name: update payload, bytes, against bsdiff's" "$update" "$bs" ;; esac
  target "$name: build, x bsdiff's time" "$(awk -v a="$build" -v b="$bst" 'BEGIN { printf "%.2f", a / b }')" 1
done <"$results"
while read -r _ name u f up; do
  target "$name: apply under Wine, x the full install's time" "$(awk -v a="$u" -v b="$f" 'BEGIN { printf "%.2f", a / b }')" 1
  target "$name: peak memory of the update's process, MiB" "$((up / 1024))" 64
done < <(grep '^wine ' "$results")
echo "End: $(date -u '+%H:%M UTC'), load $(load)"
