#!/usr/bin/env bash
# Runs the built setup-package: build, list, verify and extract a tiny
# folder, and checks the exit codes of a refused build and a usage error.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/src/sub"
printf 'hello\r\n' > "$work/src/readme.txt"
head -c 4096 /dev/zero > "$work/src/sub/zeros.bin"
python3 "$(dirname "$0")/write-setup-stub.py" "$work/Install.exe"

"$tool" build --stub "$work/Install.exe" --from "$work/src" --out "$work/Setup.exe" --mode 1 --tag t01:9 \
  --version 1.2.1122.0 || fail "build exited $?"
"$tool" list "$work/Setup.exe" > "$work/list.txt" || fail "list exited $?"
grep -q '^release: 1.2.1122.0$' "$work/list.txt" || fail "list shows no release"
grep -q '^marker: YXZQAZFS:1$' "$work/list.txt" || fail "list shows no marker"
grep -q '^tag: t01:9$' "$work/list.txt" || fail "list shows no tag"
grep -q 'sub\\zeros.bin$' "$work/list.txt" || fail "list shows no sub\\zeros.bin"
"$tool" verify "$work/Setup.exe" | grep -q '^ok: 2 files, 4103 payload bytes' || fail "verify"
"$tool" extract "$work/Setup.exe" "$work/out" || fail "extract exited $?"

# A payload of several compression chunks, cut on two threads: the stream is
# read unchanged by Python's zlib and by zlib-flate.
mkdir -p "$work/big"
head -c 2000000 /dev/urandom | od -An -tx1 | head -c 5000000 > "$work/big/log.txt"
"$tool" build --stub "$work/Install.exe" --from "$work/big" --out "$work/Big.exe" --jobs 2 --version 1.0.0.0 || fail "big build exited $?"
python3 - "$work/Big.exe" "$work/stream.z" "$work/big/log.txt" <<'PY' || fail "Python's zlib does not read the stream"
import sys, zlib
data = open(sys.argv[1], "rb").read()
a, b = int(data[-20:-10]), int(data[-10:])
start = len(data) - a
stream = data[start + b + 4:len(data) - 20]
open(sys.argv[2], "wb").write(stream)
assert zlib.decompress(stream) == open(sys.argv[3], "rb").read()
PY
zlib-flate -uncompress < "$work/stream.z" | cmp -s - "$work/big/log.txt" || fail "zlib-flate does not read the stream"
diff -r "$work/src" "$work/out" || fail "extracted files differ"

printf 'x' > "$work/src/bad|name"
"$tool" build --stub "$work/Install.exe" --from "$work/src" --out "$work/Bad.exe" --version 1.0.0.0 2>/dev/null
[ $? = 1 ] || fail "refused build should exit 1"
[ ! -e "$work/Bad.exe" ] || fail "refused build left an output"
"$tool" build --stub "$work/Install.exe" 2>/dev/null
[ $? = 2 ] || fail "usage error should exit 2"
"$tool" --help | grep -q 'unsigned byte order' || fail "help does not describe the order"
echo "end-to-end ok"
