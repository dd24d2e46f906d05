#!/usr/bin/env bash
# Links a Windows program so that --gc-sections really drops the functions
# nothing calls (the link step's launcher: gc-link.sh COMPILER ARGS...).
#
# The linker's default script keeps every unwind entry (.pdata, .xdata),
# and each names its function, so every function of every object linked is
# kept. A first link without that rule lists the functions no code reaches;
# the real link then discards them with their unwind entries, and keeps
# everything else as before. A function wrongly listed would make the real
# link fail (a kept section referring to a discarded one), never the program.
set -euo pipefail

# The launcher also prefixes the step's other commands (rm, ar).
case "$1" in
  *g++*|*gcc*|*clang*) ;;
  *) exec "$@" ;;
esac

out=
previous=
for arg in "$@"; do
  [ "$previous" = "-o" ] && out=$arg
  previous=$arg
done
[ -n "$out" ] || exec "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ld=$("$1" -print-prog-name=ld)
"$ld" --verbose | sed -n '/^=====/,/^=====/p' | sed '1d;$d' > "$work/default.ld"
grep -q 'KEEP(\*(\.pdata\*))' "$work/default.ld" || exec "$@"  # another linker: link as it is
sed -e 's/KEEP(\*(\.pdata\*))/*(.pdata*)/' -e 's/KEEP(\*(\.xdata\*))/*(.xdata*)/' "$work/default.ld" > "$work/first.ld"

# The first link: only what code and data reach. The exception handlers
# are reached through unwind entries alone, so they are named as roots.
args=()
previous=
for arg in "$@"; do
  if [ "$previous" = "-o" ]; then args+=("$work/first.exe"); else args+=("$arg"); fi
  previous=$arg
done
"${args[@]}" -Wl,-T,"$work/first.ld" -Wl,--print-gc-sections -Wl,--noinhibit-exec \
  -Wl,-u,__gxx_personality_seh0 -Wl,-u,__C_specific_handler > "$work/first.txt" 2>&1 || true

# "removing unused section '.text$NAME[COMDAT]' in file 'DIR/lib.a(m.obj)'"
# becomes "*lib.a:m.obj(.text$NAME)", and the same for .pdata$NAME and
# .xdata$NAME, the function's unwind entries ([COMDAT]: the symbol of a
# section the linker keeps one copy of, not part of the name).
sed -n "s/^.*removing unused section '\\.text\\(\\\$[^'[]*\\)\\(\\[[^']*\\]\\)\\{0,1\\}' in file '\\([^']*\\)'\$/\\3 \\1/p" "$work/first.txt" |
  sed -e 's|^.*/||' -e 's|^\([^ (]*\)(\([^)]*\)) |\1:\2 |' |
  while read -r file name; do
    for kind in text pdata xdata; do printf '    *%s(.%s%s)\n' "$file" "$kind" "$name"; done
  done > "$work/discard.txt"

{
  sed -n '1,/^SECTIONS/p' "$work/default.ld"
  sed -n '/^SECTIONS/{n;p;q}' "$work/default.ld"
  printf '  /DISCARD/ :\n  {\n'
  cat "$work/discard.txt"
  printf '  }\n'
  sed -n '/^SECTIONS/,$p' "$work/default.ld" | sed '1,2d'
} > "$work/final.ld"
status=0
"$@" -Wl,-T,"$work/final.ld" || status=$?
exit $status
