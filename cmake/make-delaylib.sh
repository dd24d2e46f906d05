#!/usr/bin/env bash
# Makes a delay-load import library for a system DLL from the toolchain's own
# import library: its exports become a .def file, dlltool makes the library.
# Usage: make-delaylib.sh <dll base name> <output.a>
set -euo pipefail
name=$1 out=$2
def=${out%.a}.def
{
  echo "LIBRARY $name.dll"
  echo "EXPORTS"
  x86_64-w64-mingw32-nm --defined-only "/usr/x86_64-w64-mingw32/lib/lib$name.a" 2>/dev/null |
    awk '$3 ~ /^__imp_/ { sub("^__imp_", "", $3); print $3 }' | sort -u
} >"$def"
x86_64-w64-mingw32-dlltool --input-def "$def" --output-delaylib "$out" --dllname "$name.dll"
