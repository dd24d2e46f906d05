#!/usr/bin/env bash
# Builds dist/ and runs every test: native unit tests, then the Windows tests
# under Wine (GUI tests on a private Xvfb display). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

status=0
echo "== native tests"
ctest --test-dir build/native --output-on-failure -j"$(nproc)" || status=1

echo "== Windows tests under Wine"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display
ctest --test-dir build/win --output-on-failure -j2 --timeout 600 || status=1

exit $status
