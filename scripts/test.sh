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
# Xvfb picks a free display number itself and reports it (-displayfd).
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 300); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$display_file")"
ctest --test-dir build/win --output-on-failure -j2 --timeout 600 || status=1

echo "== all tests took $((SECONDS / 60)) min $((SECONDS % 60)) s (status $status)"
exit $status
