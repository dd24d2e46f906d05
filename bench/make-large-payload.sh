#!/usr/bin/env bash
# Makes the large bench payload in $1 from the bench payload in $2: the same
# files plus 100 incompressible packs of 8-10 MiB, about 1.1 GB in all, the
# size of a whole game client. Same bytes on every run.
set -euo pipefail

out=$1 base=$2
rm -rf "$out"
mkdir -p "$out"
cp -a "$base/." "$out/"

MiB=$((1024 * 1024))
seed=20241216
for i in $(seq -w 1 100); do
  seed=$(((seed * 16807) % 2147483647))
  size=$((8 * MiB + seed % (2 * MiB)))
  mkdir -p "$out/Data/Maps/region$((10#$i % 10))"
  head -c "$size" /dev/zero | openssl enc -aes-128-ctr -md sha256 -nosalt -pass "pass:vx-large:$i" 2>/dev/null \
    >"$out/Data/Maps/region$((10#$i % 10))/map$i.pak"
done
find "$out" -exec touch -h -d '2024-06-01 12:00:00 UTC' {} +
