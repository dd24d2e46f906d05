#!/usr/bin/env bash
# Builds everything and fills dist/: the native tree (core, builder, native
# tests) in build/native and the Windows tree (setup program, stand-ins,
# Windows tests) in build/win.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j"$jobs"

cmake -S . -B build/win -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
cmake --build build/win -j"$jobs"

echo "Deliverables in $PWD/dist:"
(cd dist && find . -type f | sort | sed 's|^\./|  |')
