#!/usr/bin/env bash
# Makes the text-heavy bench payload in $1 from the bench payload in $2: the
# same files plus four rewritten copies of its scripts, settings and string
# tables (Mods/setN/...), so that about 43 % of its bytes are compressible
# text (the bench payload: 13 %). Same bytes on every run.
set -euo pipefail

out=$1 base=$2
rm -rf "$out"
mkdir -p "$out"
cp -a "$base/." "$out/"

# Each set swaps words and digits its own way: the copies read like more
# scripts of the same kind, not like repeats a compressor could find.
rewrites=(
  's/\([a-z]\)\([a-z]*\)/\2\1/g'
  'y/abcdefghij0123456789/jihgfedcba9876543210/'
  's/\([a-z]*\)_\([a-z]*\)/\2_\1/g; y/klmnopqrst/tsrqponmlk/'
  's/\([a-z]\)\([a-z]\)/\2\1/g; y/0123456789/5678901234/'
)
for n in "${!rewrites[@]}"; do
  (cd "$base" && find Scripts Config Locale -type f | LC_ALL=C sort) | while read -r file; do
    mkdir -p "$out/Mods/set$n/$(dirname "$file")"
    sed "${rewrites[$n]}" "$base/$file" >"$out/Mods/set$n/$file"
  done
done
find "$out/Mods" -exec touch -h -d '2024-06-01 12:00:00 UTC' {} +
