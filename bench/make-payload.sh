#!/usr/bin/env bash
# Makes the game-like bench payload in the folder $1, the same bytes on every
# run: ~1,220 files in nested folders, ~210 MB, ~85 % incompressible assets
# (a seeded AES-CTR stream) and ~15 % generated text (scripts, settings,
# strings). Sizes and text come from a fixed-seed Park-Miller generator.
set -euo pipefail

out=$1
mkdir -p "$out"

seed=20240611
next() {  # next pseudo-random number into $rnd (exact in 64-bit integers)
  seed=$(((seed * 16807) % 2147483647))
  rnd=$seed
}
between() {  # $1..$2 inclusive, into $rnd
  next
  rnd=$(($1 + rnd % ($2 - $1 + 1)))
}

# Incompressible bytes: each file is the start of its own seeded key stream.
noise() {  # relative path, size
  mkdir -p "$(dirname "$out/$1")"
  # CTR mode adds no padding: exactly $2 bytes come out.
  head -c "$2" /dev/zero | openssl enc -aes-128-ctr -md sha256 -nosalt -pass "pass:vx-bench:$1" 2>/dev/null >"$out/$1"
}

KiB=1024
MiB=$((1024 * 1024))

for i in $(seq -w 1 12); do
  between $((5 * MiB)) $((9 * MiB))
  noise "Data/Packs/pack$i.pak" "$rnd"
done

areas=(world chars ui fx terrain props sky water)
for i in $(seq -w 1 520); do
  area=${areas[$((10#$i % ${#areas[@]}))]}
  sub=$(printf '%02d' $((10#$i % 7)))
  between $((32 * KiB)) $((256 * KiB))
  noise "Data/Textures/$area/set$sub/tex$i.dds" "$rnd"
done

banks=(music voice ambient effects)
for i in $(seq -w 1 150); do
  bank=${banks[$((10#$i % ${#banks[@]}))]}
  between $((32 * KiB)) $((224 * KiB))
  noise "Data/Sounds/$bank/snd$i.ogg" "$rnd"
done

# Text: one awk run writes 540 files (Lua scripts, ini settings, string
# tables), each up to its drawn size. The generator is integer-exact in awk's
# doubles, so mawk and gawk give the same bytes.
awk -v out="$out" -v seed="$seed" '
function rnd(n) { seed = (seed * 16807) % 2147483647; return seed % n }
function word() { return words[rnd(nwords) + 1] }
function phrase(n,   s, k) { s = word(); for (k = 1; k < n; k++) s = s " " word(); return s }
function line(kind, i) {
  if (kind == "lua") {
    if (i % 9 == 0) return "function " word() "_" word() "(" word() ", " word() ")"
    if (i % 9 == 8) return "end"
    return "  local " word() "_" i " = " word() "." word() "(" rnd(1000) ", \"" phrase(3) "\")"
  }
  if (kind == "ini") {
    if (i % 12 == 0) return "[" word() "_" rnd(100) "]"
    return word() "_" word() "=" rnd(100000)
  }
  return "STR_" sprintf("%06d", i) "\t" phrase(4 + rnd(10))
}
BEGIN {
  nwords = split("actor alpha anchor arena armor arrow asset audio banner battle blade border bounce cache camera " \
    "canvas castle chain channel chest city cloud color combo config cursor damage delay dragon effect enemy " \
    "event field flame focus forest frame gate glow guard guild health height hero icon input item jump " \
    "karma knight label layer level light limit loader magic map menu mesh mirror mode motion mount music " \
    "night node offset orbit panel path player portal potion power quest queue radius range rank realm " \
    "render reward river rune scale scene score script shadow shield skill sound speed spell stage state " \
    "storm sword target texture tile timer token tower trail trigger unit value vector village voice wall " \
    "water wave weapon width wind world zone", words, " ")
  n = 0
  for (i = 1; i <= 250; i++) { kinds[++n] = "lua"; dirs[n] = "Scripts/" sprintf("mod%02d", i % 11); names[n] = sprintf("script%03d.lua", i); low[n] = 8192;  high[n] = 122880 }
  for (i = 1; i <= 110; i++) { kinds[++n] = "ini"; dirs[n] = "Config/" sprintf("group%02d", i % 5);  names[n] = sprintf("settings%03d.ini", i); low[n] = 2048; high[n] = 40960 }
  for (i = 1; i <= 180; i++) { kinds[++n] = "str"; dirs[n] = "Locale/" sprintf("lang%02d", i % 6);   names[n] = sprintf("strings%03d.txt", i); low[n] = 4096; high[n] = 90112 }
  for (f = 1; f <= n; f++) {
    path = out "/" dirs[f] "/" names[f]
    system("mkdir -p \"" out "/" dirs[f] "\"")
    want = low[f] + rnd(high[f] - low[f] + 1)
    size = 0
    for (i = 0; size < want; i++) { s = line(kinds[f], i); printf "%s\r\n", s > path; size += length(s) + 2 }
    close(path)
  }
}'

# Fixed time stamps, so the packages are the same bytes on every run.
find "$out" -exec touch -h -d '2024-06-01 12:00:00 UTC' {} +
